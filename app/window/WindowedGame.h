#pragma once
// The game in a window: the window's events go to the input (keeping its
// screen size current), the renderer draws the scene at the display's rate
// between fixed steps, the UI draws its world canvases and its overlay over
// it (with the simulated ad SDK's banners and full-screen ads on top, see
// AdOverlay), and the frame is shown. The stored display settings apply when it starts
// and again whenever they change. The window must outlive the runtime: the
// drawing modules added here are the runtime's and free their GL objects
// with it.
//
//   WindowedGame game(window, runtime);  // after SetUpGame
//   while (!runtime.quitRequested()) game.RunFrame(WindowedGame::ClampedDelta(seconds));

#include <filesystem>

#include "core/GameSettings.h"
#include "platform/window/Window.h"
#include "platform/window/WindowEventSink.h"

namespace platform {
class Input;
class Renderer;
class Runtime;
class UiEventSystem;
}  // namespace platform

namespace game::window {

class WindowedGame {
 public:
  WindowedGame(platform::Window& window, platform::Runtime& runtime);
  ~WindowedGame();
  WindowedGame(const WindowedGame&) = delete;
  WindowedGame& operator=(const WindowedGame&) = delete;

  // Real seconds since the last frame, kept within what one frame may run:
  // a stall (a breakpoint, a dragged window) is not caught up at once.
  static float ClampedDelta(float seconds);

  // One frame of dt seconds: events, the game and its drawing, then shown.
  // With a screenshot path the picture drawn is written there before it is
  // shown; false when it could not be written.
  bool RunFrame(float dt, const std::filesystem::path& screenshot = {});

  platform::Renderer& renderer() const { return renderer_; }

 private:
  class InputSink : public platform::WindowEventSink {
   public:
    explicit InputSink(platform::Input& input) : input_(input) {}
    void OnEvent(const SDL_Event& event) override;

   private:
    platform::Input& input_;
  };

  void FollowTextInput();
  void FollowDrawnPlacements();
  void OpenSound();
  void FollowSettings();
  void Apply(const GameSettings& stored, const GameSettings& from);

  platform::Window& window_;
  platform::Runtime& runtime_;
  platform::Input& input_;
  platform::UiEventSystem* ui_;
  platform::Renderer& renderer_;
  InputSink sink_;
  bool textInput_ = false;
  game::GameSettings settings_;  // as last applied
};

}  // namespace game::window
