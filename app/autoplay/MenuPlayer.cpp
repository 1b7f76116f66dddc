/*
 * Works the game's screens as a player would, finding controls by name and pressing them with the
 * pointer. Each action goes through Frame, which steps the game by kFrameSeconds and remembers in
 * stopped_ that the view has ended the run. Press waits out ads, answers a consent form, checks
 * that the control can be hit and only then clicks; Type builds on it. Waits are measured on the
 * game clock, while ads run in real time, so frames are slowed when an ad is up. Problems come
 * back as text, empty for success.
 */
#include "app/autoplay/MenuPlayer.h"

#include <thread>
#include <vector>

#include "ads/LoadingDelay.h"
#include "app/autoplay/AutoplayRun.h"
#include "app/autoplay/MissionPlay.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/input/Input.h"
#include "platform/sdk/ads/MobileAds.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiEventSystem.h"

namespace game::autoplay {
namespace {

constexpr char kConsentForm[] = "ConsentFormPanel";
constexpr char kConsentButton[] = "ConsentButton";

// True when `hit` is `target` or lies inside it.
bool Within(const platform::GameObject* hit, const platform::GameObject& target) {
  // Climbs from the hit object through its parents, so a hit on a label inside a button counts as
  // the button. A null hit gives false.
  for (const platform::Transform* t = hit != nullptr ? &hit->transform() : nullptr; t != nullptr;
       t = t->parent()) {
    if (&t->gameObject() == &target) return true;
  }
  return false;
}

bool AdOnScreen(const platform::Runtime& runtime) {
  const auto* ads = runtime.GetModule<platform::sdk::MobileAds>();
  return ads != nullptr && ads->fullScreenShowing();
}

// What covers the game for a while: an interstitial loading panel filling, or a full-screen ad
// of the SDK from its show call until it has closed.
bool Covered(const platform::Runtime& runtime) {
  for (const LoadingDelay* panel : runtime.FindObjectsOfType<LoadingDelay>()) {
    // Panels with `once` set are passed over and do not hold up the player.
    if (!panel->once) return true;
  }
  if (!AdOnScreen(runtime)) return false;
  // WaitUntil asks this before each frame, so the sleep spreads the frames over real time. Without
  // it, a run with no view could use up kCoveredSeconds of game time before the ad had time to
  // close.
  std::this_thread::sleep_for(MenuPlayer::kSdkPoll);
  return true;
}

}  // namespace

bool MenuPlayer::WaitWhileAdsCover() {
  return WaitUntil([this] { return !Covered(runtime_); }, kCoveredSeconds);
}

bool MenuPlayer::Frame() {
  if (stopped_) return false;
  if (view_ == nullptr) {
    runtime_.Frame(kFrameSeconds);
    return true;
  }
  // The SDK plays its ads in real time: shown, their frames keep its pace.
  if (AdOnScreen(runtime_)) {
    // Returns at once when the last frame is already longer ago than one frame's time.
    std::this_thread::sleep_until(lastShown_ + std::chrono::duration<float>(kFrameSeconds));
  }
  // Taken before the frame runs, so its own work counts towards the interval.
  lastShown_ = std::chrono::steady_clock::now();
  if (!view_->Frame(runtime_, kFrameSeconds)) stopped_ = true;
  return !stopped_;
}

bool MenuPlayer::Wait(float seconds) {
  // Whole frames are run, so the wait may end up to a frame late; 0 seconds runs none and
  // succeeds.
  const double end = runtime_.clock().time + seconds;
  while (runtime_.clock().time < end) {
    if (!Frame()) return false;
  }
  return true;
}

bool MenuPlayer::WaitUntil(const std::function<bool()>& done, float seconds) {
  const double end = runtime_.clock().time + seconds;
  // The condition is tested before the time, so one met by the very last frame still counts. False
  // means either time ran out or the run was stopped.
  while (!done()) {
    if (runtime_.clock().time >= end || !Frame()) return false;
  }
  return true;
}

platform::GameObject* MenuPlayer::Find(std::string_view name) const {
  platform::GameObject* found = nullptr;
  for (platform::RectTransform* rect : runtime_.FindObjectsOfType<platform::RectTransform>()) {
    if (rect->gameObject().name() != name) continue;
    // A name borne by two objects is ambiguous and yields null, which PointerAt reports as not on
    // screen.
    if (found != nullptr) return nullptr;
    found = &rect->gameObject();
  }
  return found;
}

std::string MenuPlayer::PointerAt(std::string_view name, platform::Vec2& centre) const {
  platform::GameObject* target = Find(name);
  if (target == nullptr) return "\"" + std::string(name) + "\" is not on screen";
  const platform::Rect rect = platform::RectTransform::ScreenRectOf(*target);
  // The middle of the rectangle: x 100 and width 50 give 125. It is set even when the target turns
  // out to be covered, but not when it is missing.
  centre = {rect.x + rect.width * 0.5f, rect.y + rect.height * 0.5f};
  const auto* events = runtime_.GetModule<platform::UiEventSystem>();
  const platform::GameObject* hit = events != nullptr ? events->Raycast(centre) : nullptr;
  if (!Within(hit, *target)) {
    return "\"" + std::string(name) + "\" is covered by " +
           (hit != nullptr ? "\"" + hit->name() + "\""
                           : std::string("nothing that takes the pointer"));
  }
  return {};
}

std::string MenuPlayer::Press(std::string_view name) {
  // What the player sees: the screen as the last press left it, laid out.
  if (!Frame()) return "the run was stopped";
  if (!WaitWhileAdsCover()) {
    return stopped_ ? "the run was stopped" : "ads kept covering the game";
  }
  // The consent service's form comes up when it has answered, over whatever is on screen: the
  // player answers it first, and consents.
  if (name != kConsentButton && Shown(kConsentForm)) {
    const std::string problem = Press(kConsentButton);
    if (!problem.empty()) return "the consent form: " + problem;
  }
  platform::Vec2 centre{0.0f};
  std::string problem = PointerAt(name, centre);
  if (!problem.empty()) return problem;
  auto& input = *runtime_.GetModule<platform::Input>();
  // Down and up each get a frame of their own; without the frame between, the release would
  // replace the press before the game saw it.
  input.SetPointer(centre, true);
  if (!Frame()) return "the run was stopped";
  input.SetPointer(centre, false);
  if (!Frame()) return "the run was stopped";
  return {};
}

std::string MenuPlayer::Type(std::string_view field, std::string_view text) {
  // The press gives the field the keyboard; text is sent only once the event system asks for it.
  std::string problem = Press(field);
  if (!problem.empty()) return problem;
  auto* events = runtime_.GetModule<platform::UiEventSystem>();
  if (events == nullptr || !events->wantsTextInput()) {
    return "\"" + std::string(field) + "\" took no keyboard";
  }
  events->TextInput(text);
  return Frame() ? std::string() : "the run was stopped";
}

void MenuPlayer::Scroll(platform::Vec2 delta) {
  auto& input = *runtime_.GetModule<platform::Input>();
  // Moves the pointer to the middle of the screen, not pressed, before scrolling. A stop during
  // the frame is not reported here, but the next Frame returns false.
  input.SetPointer(input.screenSize * 0.5f, false);
  input.Scroll(delta);
  Frame();
}

}  // namespace game::autoplay
