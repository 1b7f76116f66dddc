#pragma once
// The keyboard and the controller on the game's panels. While the pause,
// success or failure panel shows, the arrow keys (or the pad) move between
// its buttons and its first choice starts selected, so Return (or A) takes
// it at once: resume on the pause panel, restart on the others. While
// driving no panel shows and the same keys steer without moving a focus.
// The pause action (Esc, a controller's Start) opens the pause panel while
// driving and resumes from it.

#include "platform/core/RuntimeModule.h"

namespace platform {
class GameObject;
class Input;
class UiEventSystem;
}  // namespace platform

namespace game::window {

class PanelFocus : public platform::RuntimeModule {
 public:
  PanelFocus(platform::UiEventSystem& events, platform::Input& input)
      : events_(events), input_(input) {}

  // After the UI's own frame start, so a panel opened last frame has its
  // choice selected before this frame's keys are read in the next.
  void FrameStarted() override;

 private:
  void FollowPauseKey(const platform::GameObject* panel);

  platform::UiEventSystem& events_;
  platform::Input& input_;
};

// The panel that shows (pause, success, failure), else null.
platform::GameObject* ShownPanel();
// The button a panel starts on; null when it has none active.
platform::GameObject* FirstChoice(platform::GameObject& panel);

}  // namespace game::window
