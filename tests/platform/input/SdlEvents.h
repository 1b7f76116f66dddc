/*
 * Builds single SDL events with the fields that the input tests need, so that a test can pass them
 * straight to the translation code. The functions share no state and do not touch SDL's event
 * queue. Each sets the type first, and that decides which member of the SDL_Event union holds the
 * rest.
 */
#pragma once
// SDL events built by hand, as the window would poll them; no window needed.

#include <SDL.h>

namespace testing_support {

// A repeat is an ordinary key-down with the repeat field set, which is how SDL reports a held key.
inline SDL_Event KeyEvent(SDL_Scancode code, bool down, bool repeat = false) {
  SDL_Event e{};
  e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
  e.key.repeat = repeat ? 1 : 0;
  e.key.keysym.scancode = code;
  return e;
}

// Passing SDL_TOUCH_MOUSEID as which marks a press that SDL derived from a touch.
inline SDL_Event MouseButton(int x, int y, bool down, Uint32 which = 0,
                             Uint8 button = SDL_BUTTON_LEFT) {
  SDL_Event e{};
  e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
  e.button.which = which;
  e.button.button = button;
  e.button.x = x;
  e.button.y = y;
  return e;
}

// For motion, state is a mask of the buttons held, not a single button number.
inline SDL_Event MouseMotion(int x, int y, bool leftHeld) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.x = x;
  e.motion.y = y;
  e.motion.state = leftHeld ? SDL_BUTTON_LMASK : 0;
  return e;
}

// SDL gives finger positions as fractions of the window, 0 to 1, so the receiver has to scale them
// to pixels.
inline SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.fingerId = id;
  e.tfinger.x = x;
  e.tfinger.y = y;
  return e;
}

inline SDL_Event ControllerButton(SDL_JoystickID which, SDL_GameControllerButton button,
                                  bool down) {
  SDL_Event e{};
  e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
  e.cbutton.which = which;
  e.cbutton.button = static_cast<Uint8>(button);
  e.cbutton.state = down ? SDL_PRESSED : SDL_RELEASED;
  return e;
}

inline SDL_Event ControllerAxis(SDL_JoystickID which, SDL_GameControllerAxis axis, Sint16 value) {
  SDL_Event e{};
  e.type = SDL_CONTROLLERAXISMOTION;
  e.caxis.which = which;
  e.caxis.axis = static_cast<Uint8>(axis);
  e.caxis.value = value;
  return e;
}

// The meaning of which depends on type: a device index for an added controller, an instance id for
// a removed one.
inline SDL_Event ControllerDevice(Uint32 type, Sint32 which) {
  SDL_Event e{};
  e.type = type;
  e.cdevice.which = which;
  return e;
}

inline SDL_Event TextTyped(const char* utf8) {
  SDL_Event e{};
  e.type = SDL_TEXTINPUT;
  // The event holds the text in a small fixed array; the copy is cut to fit and stays terminated.
  SDL_strlcpy(e.text.text, utf8, sizeof(e.text.text));
  return e;
}

inline SDL_Event FocusLost() {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  return e;
}

}  // namespace testing_support
