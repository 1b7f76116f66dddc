#pragma once
// Where the window hands the events it does not handle itself: keys, text,
// pointer, touch and game controllers (input and UI implement it). The
// window keeps quitting, pausing on focus and the fullscreen key.

#include <SDL2/SDL_events.h>

namespace platform {

class WindowEventSink {
 public:
  virtual ~WindowEventSink() = default;
  virtual void OnEvent(const SDL_Event& event) = 0;
};

}  // namespace platform
