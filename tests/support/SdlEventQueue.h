#pragma once
// Synthetic player input put on SDL's own event queue, for the window's pump
// to find in the next frame as it finds a real keyboard's and mouse's.

#include <SDL2/SDL.h>

#include "platform/core/Math.h"

namespace testing_support {

inline void PushKey(SDL_Scancode code, bool down) {
  SDL_Event event{};
  event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
  event.key.keysym.scancode = code;
  SDL_PushEvent(&event);
}

// The left mouse button at `at`, in window pixels.
inline void PushMouseButton(platform::Vec2 at, bool down) {
  SDL_Event event{};
  event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
  event.button.button = SDL_BUTTON_LEFT;
  event.button.state = down ? SDL_PRESSED : SDL_RELEASED;
  event.button.x = static_cast<Sint32>(at.x);
  event.button.y = static_cast<Sint32>(at.y);
  SDL_PushEvent(&event);
}

}  // namespace testing_support
