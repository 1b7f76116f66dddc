#pragma once
// The game window: an SDL window with an OpenGL 3.3 core context (through
// epoxy), current on the main thread for its whole life. It outlives the
// runtimes that draw into it, so their GL objects go while the context is
// still there.
//
//   WindowOpening opened = Window::Open(settings);
//   if (!opened.window) { log "no window: " + opened.failure; play headless }

#include <SDL2/SDL.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/window/WindowEventSink.h"
#include "platform/window/WindowSettings.h"

namespace platform {

class Runtime;
class Window;

struct WindowOpening {
  std::unique_ptr<Window> window;  // null when it could not open
  std::string failure;             // why, in a few words, for one log line
};

class Window {
 public:
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  static WindowOpening Open(const WindowSettings& settings);

  // Handles the queued events: quit asks the runtime to quit, focus lost or
  // minimised pauses the application and focus back resumes it (each once),
  // F11 and Alt+Enter toggle fullscreen; every other event goes to the sinks.
  void PumpEvents(Runtime& runtime);
  void AddSink(WindowEventSink* sink);
  void RemoveSink(WindowEventSink* sink);

  // Shows the frame drawn since the last call.
  void Present();

  // Pixels of the drawing surface (differs from the window size on high
  // density screens).
  int drawableWidth() const;
  int drawableHeight() const;

  bool fullscreen() const { return settings_.fullscreen; }
  void SetFullscreen(bool on);
  bool vsync() const { return settings_.vsync; }
  bool hidden() const { return settings_.hidden; }
  void SetVsync(bool on);
  bool applicationPaused() const { return paused_; }

 private:
  Window(SDL_Window* window, SDL_GLContext context, const WindowSettings& settings);
  bool HandleWindowEvent(const SDL_Event& event, Runtime& runtime);
  bool IsFullscreenKey(const SDL_Event& event) const;
  void SetPaused(bool paused, Runtime& runtime);

  SDL_Window* window_;
  SDL_GLContext context_;
  WindowSettings settings_;
  std::vector<WindowEventSink*> sinks_;
  bool paused_ = false;
};

}  // namespace platform
