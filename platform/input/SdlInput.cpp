/*
 * Sorts SDL events by type and turns them into calls on Input, keeping no state of its own.
 * TranslateSdlEvent deals with keys, text and focus itself, then offers the event to PointerEvent
 * and, if that declines, to ControllerEvent. Both return true for the event types they own even
 * when they drop the event, as with the right mouse button, so true means that the event was
 * input, not that it changed anything.
 */
#include "platform/input/SdlInput.h"

#include <SDL.h>

#include <algorithm>
#include <optional>
#include <string>
#include <utility>

#include "platform/input/Input.h"
#include "platform/log/Log.h"

namespace platform {
namespace {

// Keys outside the two runs that KeyOf computes. SDL puts the digit 0 after 9, so it is listed
// here, and both Return and the keypad's Enter give Key::Return.
constexpr std::pair<SDL_Scancode, Key> kScancodes[] = {
    {SDL_SCANCODE_UP, Key::Up},
    {SDL_SCANCODE_DOWN, Key::Down},
    {SDL_SCANCODE_LEFT, Key::Left},
    {SDL_SCANCODE_RIGHT, Key::Right},
    {SDL_SCANCODE_SPACE, Key::Space},
    {SDL_SCANCODE_LSHIFT, Key::LeftShift},
    {SDL_SCANCODE_RSHIFT, Key::RightShift},
    {SDL_SCANCODE_LCTRL, Key::LeftControl},
    {SDL_SCANCODE_RCTRL, Key::RightControl},
    {SDL_SCANCODE_LALT, Key::LeftAlt},
    {SDL_SCANCODE_RALT, Key::RightAlt},
    {SDL_SCANCODE_RETURN, Key::Return},
    {SDL_SCANCODE_KP_ENTER, Key::Return},
    {SDL_SCANCODE_ESCAPE, Key::Escape},
    {SDL_SCANCODE_TAB, Key::Tab},
    {SDL_SCANCODE_BACKSPACE, Key::Backspace},
    {SDL_SCANCODE_0, Key::Num0},
};

// Letters and the digits 1 to 9 are found by their names.
std::optional<Key> KeyOf(SDL_Scancode code) {
  if (code >= SDL_SCANCODE_A && code <= SDL_SCANCODE_Z) {
    // SDL numbers the letters' scan codes in alphabetical order: SDL_SCANCODE_W lies 22 past
    // SDL_SCANCODE_A, and 'A' + 22 is 'W', the name in the key table.
    const char letter = static_cast<char>('A' + (code - SDL_SCANCODE_A));
    return KeyFromName(std::string_view(&letter, 1));
  }
  if (code >= SDL_SCANCODE_1 && code <= SDL_SCANCODE_9) {
    const char digit = static_cast<char>('1' + (code - SDL_SCANCODE_1));
    return KeyFromName(std::string_view(&digit, 1));
  }
  for (const auto& [scancode, key] : kScancodes) {
    if (scancode == code) return key;
  }
  return std::nullopt;
}

void KeyEvent(const SDL_KeyboardEvent& event, Input& input) {
  const bool down = event.type == SDL_KEYDOWN;
  // Comes before the repeat check so that a held Backspace keeps adding to the typed text, while
  // SetKey is given only the first press and the release.
  if (down && event.keysym.scancode == SDL_SCANCODE_BACKSPACE) input.TypeText("\b");
  if (event.repeat != 0) return;
  if (const auto key = KeyOf(event.keysym.scancode)) input.SetKey(*key, down);
}

void ControllerAdded(int deviceIndex, Input& input) {
  SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
  if (controller == nullptr) {
    log::Error("Game controller " + std::to_string(deviceIndex) +
               " could not be opened: " + SDL_GetError());
    return;
  }
  const char* name = SDL_GameControllerName(controller);
  // The added event carries a device index, but the later events name the controller by its
  // instance id, so that id is what it is connected under.
  input.ConnectGamepad(SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller)),
                       name != nullptr ? name : "unnamed controller");
}

void ControllerRemoved(int instanceId, Input& input) {
  // Closes the handle ControllerAdded opened; nothing here stores it, so SDL looks it up by id.
  // Input is told even when SDL finds no handle.
  if (SDL_GameController* controller = SDL_GameControllerFromInstanceID(instanceId)) {
    SDL_GameControllerClose(controller);
  }
  input.DisconnectGamepad(instanceId);
}

float AxisValue(Sint16 raw) {
  // The lowest raw value, -32768, divided by 32767 falls just below -1, hence the clamp.
  return std::clamp(static_cast<float>(raw) / 32767.0f, -1.0f, 1.0f);
}

Vec2 FingerPosition(const SDL_TouchFingerEvent& finger, const Input& input) {
  // A finger at 0.5 across a screen 1280 pixels wide is at pixel 640.
  return {finger.x * input.screenSize.x, finger.y * input.screenSize.y};
}

bool PointerEvent(const SDL_Event& event, Input& input) {
  switch (event.type) {
    case SDL_MOUSEMOTION:
      if (event.motion.which == SDL_TOUCH_MOUSEID) return true;
      // Motion events report which buttons are held, so a drag keeps the pointer pressed while it
      // moves.
      input.SetPointer(Vec2(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)),
                       (event.motion.state & SDL_BUTTON_LMASK) != 0);
      return true;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) {
        return true;
      }
      input.SetPointer(Vec2(static_cast<float>(event.button.x), static_cast<float>(event.button.y)),
                       event.type == SDL_MOUSEBUTTONDOWN);
      return true;
    case SDL_MOUSEWHEEL:
      if (event.wheel.which == SDL_TOUCH_MOUSEID) return true;
      input.Scroll(Vec2(event.wheel.preciseX, event.wheel.preciseY));
      return true;
    case SDL_FINGERDOWN:
      input.TouchDown(static_cast<int>(event.tfinger.fingerId),
                      FingerPosition(event.tfinger, input));
      return true;
    case SDL_FINGERMOTION:
      input.TouchMoved(static_cast<int>(event.tfinger.fingerId),
                       FingerPosition(event.tfinger, input));
      return true;
    case SDL_FINGERUP:
      input.TouchUp(static_cast<int>(event.tfinger.fingerId), FingerPosition(event.tfinger, input));
      return true;
    default:
      return false;
  }
}

bool ControllerEvent(const SDL_Event& event, Input& input) {
  switch (event.type) {
    case SDL_CONTROLLERDEVICEADDED:
      ControllerAdded(event.cdevice.which, input);
      return true;
    case SDL_CONTROLLERDEVICEREMOVED:
      ControllerRemoved(event.cdevice.which, input);
      return true;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      // SDL's number is cast straight to the enum, so GamepadButton has to keep SDL's order; a
      // button numbered Count or above is dropped.
      if (event.cbutton.button < static_cast<Uint8>(GamepadButton::Count)) {
        input.SetGamepadButton(event.cbutton.which,
                               static_cast<GamepadButton>(event.cbutton.button),
                               event.type == SDL_CONTROLLERBUTTONDOWN);
      }
      return true;
    case SDL_CONTROLLERAXISMOTION:
      if (event.caxis.axis < static_cast<Uint8>(GamepadAxis::Count)) {
        input.SetGamepadAxis(event.caxis.which, static_cast<GamepadAxis>(event.caxis.axis),
                             AxisValue(event.caxis.value));
      }
      return true;
    default:
      return false;
  }
}

}  // namespace

bool TranslateSdlEvent(const SDL_Event& event, Input& input) {
  switch (event.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      KeyEvent(event.key, input);
      return true;
    case SDL_TEXTINPUT:
      input.TypeText(event.text.text);
      return true;
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) input.ReleaseAll();
      return false;
    default:
      return PointerEvent(event, input) || ControllerEvent(event, input);
  }
}

}  // namespace platform
