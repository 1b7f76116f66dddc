#pragma once
// The scripted player's hands: it presses the UI's buttons with the pointer
// (down and up at the middle of the button's rectangle, into the input the
// UI event system reads, as the mouse or a finger does), types into input
// fields as the window's keyboard does, turns the mouse wheel, and lets the
// frames run, shown in a view when there is one. Before it presses or types
// it waits, as a player must, while an interstitial loading panel or a
// full-screen ad covers the game, and it answers a consent form that came up
// (consenting) before it goes on. Shown in a view, the frames of a
// full-screen ad run at the pace of real time, as the ad plays.

#include <chrono>
#include <functional>
#include <string>
#include <string_view>

#include "platform/core/Math.h"

namespace platform {
class GameObject;
class Runtime;
}  // namespace platform

namespace game::autoplay {

class RunView;

class MenuPlayer {
 public:
  MenuPlayer(platform::Runtime& runtime, RunView* view) : runtime_(runtime), view_(view) {}

  // One frame; false once the view ended the run.
  bool Frame();
  // Frames for `seconds` of game time.
  bool Wait(float seconds);
  // Frames until `done` holds, for at most `seconds` of game time; false when it did not.
  bool WaitUntil(const std::function<bool()>& done, float seconds);

  // The one active object of that name, or null when there is none or more than one.
  platform::GameObject* Find(std::string_view name) const;
  bool Shown(std::string_view name) const { return Find(name) != nullptr; }

  // Presses the named button; empty on success, otherwise why it could not be pressed
  // (not shown, covered by another element).
  std::string Press(std::string_view name);
  // Presses the named input field and types `text` into it.
  std::string Type(std::string_view field, std::string_view text);
  // Turns the mouse wheel over the middle of the screen for one frame.
  void Scroll(platform::Vec2 delta);

  bool stopped() const { return stopped_; }

  // Real time per frame while the simulated SDK is busy or keeps the game covered: its thread
  // plays in real time, which headless frames outpace.
  static constexpr std::chrono::milliseconds kSdkPoll{1};
  static constexpr float kCoveredSeconds = 3600.0f;  // game time an ad may cover the game at most

 private:
  // Frames while a loading panel or an ad covers the game; false when it stayed covered.
  bool WaitWhileAdsCover();

  std::string PointerAt(std::string_view name, platform::Vec2& centre) const;

  platform::Runtime& runtime_;
  RunView* view_;
  bool stopped_ = false;
  std::chrono::steady_clock::time_point lastShown_{};  // when the view's last frame began
};

}  // namespace game::autoplay
