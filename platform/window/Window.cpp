/*
 * Opens an SDL window with its OpenGL context, hands its events on and swaps its frames. Open
 * works in stages, and a stage that fails undoes the earlier ones and returns the reason instead
 * of a window. PumpEvents then tries each event as a quit, a fullscreen key and a focus change
 * before the sinks get it.
 */
#include "platform/window/Window.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <string_view>

#include "platform/core/Runtime.h"
#include "platform/log/Log.h"

namespace platform {
namespace {

constexpr Uint32 kSubsystems = SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER;

// SDL falls back to drivers that show nothing when there is no display; a
// window meant to be seen cannot open on them.
bool ShowsWindows(std::string_view driver) {
  return driver != "offscreen" && driver != "dummy" && driver != "evdev";
}

// Undoes Open from any point after SDL has started. The caller builds the message first, so
// SDL_GetError is read before this cleanup can change it.
WindowOpening Fail(std::string failure, SDL_Window* window = nullptr) {
  if (window != nullptr) SDL_DestroyWindow(window);
  SDL_QuitSubSystem(kSubsystems);
  return WindowOpening{nullptr, std::move(failure)};
}

// SDL uses these attributes when it creates the window and the context, so this must run before
// SDL_CreateWindow.
void RequestCoreContext() {
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
}

Uint32 WindowFlags(const WindowSettings& settings) {
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
  if (settings.resizable) flags |= SDL_WINDOW_RESIZABLE;
  if (settings.hidden) flags |= SDL_WINDOW_HIDDEN;
  if (settings.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  return flags;
}

}  // namespace

WindowOpening Window::Open(const WindowSettings& settings) {
  // A failed start leaves nothing to quit, so this return does not go through Fail.
  if (SDL_InitSubSystem(kSubsystems) != 0) {
    return WindowOpening{nullptr, std::string("SDL cannot start its video: ") + SDL_GetError()};
  }
  const char* driver = SDL_GetCurrentVideoDriver();
  if (!settings.hidden && !ShowsWindows(driver != nullptr ? driver : "")) {
    return Fail(std::string("there is no display (SDL's video driver is ") +
                (driver != nullptr ? driver : "none") + ")");
  }
  RequestCoreContext();
  SDL_Window* window =
      SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                       settings.width, settings.height, WindowFlags(settings));
  if (window == nullptr) return Fail(std::string("the window cannot open: ") + SDL_GetError());
  SDL_GLContext context = SDL_GL_CreateContext(window);
  if (context == nullptr) {
    return Fail(std::string("there is no OpenGL 3.3 core context: ") + SDL_GetError(), window);
  }
  // Needs the context that SDL_GL_CreateContext has just made current. epoxy gives ten times the
  // major version plus the minor, so 3.3 reads as 33 and 4.6 as 46.
  if (epoxy_gl_version() < 33) {
    SDL_GL_DeleteContext(context);
    return Fail("the OpenGL driver offers only version " + std::to_string(epoxy_gl_version()),
                window);
  }
  auto opened = std::unique_ptr<Window>(new Window(window, context, settings));
  opened->SetVsync(settings.vsync);
  return WindowOpening{std::move(opened), ""};
}

Window::Window(SDL_Window* window, SDL_GLContext context, const WindowSettings& settings)
    : window_(window), context_(context), settings_(settings) {}

// Reverses Open: the context goes while its window still exists, and the quit balances the
// SDL_InitSubSystem call, which SDL counts.
Window::~Window() {
  SDL_GL_DeleteContext(context_);
  SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(kSubsystems);
}

void Window::PumpEvents(Runtime& runtime) {
  SDL_Event event;
  while (SDL_PollEvent(&event) != 0) {
    if (event.type == SDL_QUIT) {
      runtime.Quit();
    } else if (IsFullscreenKey(event)) {
      SetFullscreen(!settings_.fullscreen);
    } else if (!HandleWindowEvent(event, runtime)) {
      // A sink may remove itself while it handles the event.
      const std::vector<WindowEventSink*> sinks = sinks_;
      // A sink added during the event is not in the copy and first sees the next one.
      for (WindowEventSink* sink : sinks) sink->OnEvent(event);
    }
  }
}

bool Window::HandleWindowEvent(const SDL_Event& event, Runtime& runtime) {
  if (event.type != SDL_WINDOWEVENT) return false;
  switch (event.window.event) {
    case SDL_WINDOWEVENT_FOCUS_LOST:
    case SDL_WINDOWEVENT_MINIMIZED:
      SetPaused(true, runtime);
      return true;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
    case SDL_WINDOWEVENT_RESTORED:
      SetPaused(false, runtime);
      return true;
    default:
      return false;  // sizes and the rest: the UI may want them
  }
}

bool Window::IsFullscreenKey(const SDL_Event& event) const {
  // Repeats are refused so that holding F11 toggles once; they and the key's release pass on to
  // the sinks.
  if (event.type != SDL_KEYDOWN || event.key.repeat != 0) return false;
  const SDL_Keycode key = event.key.keysym.sym;
  const bool alt = (event.key.keysym.mod & KMOD_ALT) != 0;
  return key == SDLK_F11 || (alt && (key == SDLK_RETURN || key == SDLK_KP_ENTER));
}

void Window::SetPaused(bool paused, Runtime& runtime) {
  // Minimising can bring both a focus loss and a minimise event; the second stops here, so the
  // runtime is told once.
  if (paused == paused_) return;
  paused_ = paused;
  runtime.SetApplicationPaused(paused);
}

void Window::AddSink(WindowEventSink* sink) {
  // Null and duplicates are dropped, so a sink gets each event once however often it is added.
  if (sink != nullptr && std::find(sinks_.begin(), sinks_.end(), sink) == sinks_.end()) {
    sinks_.push_back(sink);
  }
}

void Window::RemoveSink(WindowEventSink* sink) {
  std::erase(sinks_, sink);
}

void Window::Present() {
  SDL_GL_SwapWindow(window_);
}

int Window::drawableWidth() const {
  int width = 0;
  SDL_GL_GetDrawableSize(window_, &width, nullptr);
  return width;
}

int Window::drawableHeight() const {
  int height = 0;
  SDL_GL_GetDrawableSize(window_, nullptr, &height);
  return height;
}

void Window::SetFullscreen(bool on) {
  if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
    log::Error(std::string("The window cannot go ") + (on ? "fullscreen" : "back to a window") +
               ": " + SDL_GetError());
    return;
  }
  // Changed only on success, so after a failure the fullscreen key tries the same switch again.
  settings_.fullscreen = on;
}

void Window::SetVsync(bool on) {
  // Records the request even when the driver refuses it, so vsync() tells what was asked for.
  settings_.vsync = on;
  if (SDL_GL_SetSwapInterval(on ? 1 : 0) != 0) {
    log::Info(std::string("Vsync stays as the driver has it: ") + SDL_GetError());
  }
}

}  // namespace platform
