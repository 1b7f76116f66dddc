/*
 * Counts a panel down from 5 s and writes the seconds left as a whole number. Activation resets
 * the count and clears the status text; the two fail methods put a message up, and the one for a
 * missing connection also closes the panel after a delay.
 */
#include "ads/LoadingTimer.h"

#include <cmath>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"

namespace game {
namespace {

void SetTextActive(const platform::Ref<platform::Text>& text, bool active) {
  if (text) text->gameObject().SetActive(active);
}

}  // namespace

platform::Ref<LoadingTimer> LoadingTimer::instance_;

void LoadingTimer::OnCreated() {
  instance_ = this;
}

void LoadingTimer::OnDestroyed() {
  if (instance_ == this) instance_.reset();
}

void LoadingTimer::OnActivated() {
  allowcheck = true;
  timeRemaining = kCountdownSeconds;
  // The countdown runs on scaled time, so on a game paused by a zero time scale it would never
  // move.
  runtime().clock().timeScale = 1.0f;
  if (adloadingstatus) adloadingstatus->text.clear();
  SetTextActive(timer, true);
}

void LoadingTimer::OnTick() {
  if (!allowcheck) return;
  if (timeRemaining > 0.0f) {
    timeRemaining -= runtime().clock().deltaTime;
    // Rounds to the nearest second: 4.6 s left reads 5, and 0.4 s reads 0.
    if (timer) timer->text = std::to_string(std::lround(timeRemaining));
    return;
  }
  allowcheck = false;
  // Reaching zero hides only the number; the panel stays open.
  SetTextActive(timer, false);
}

void LoadingTimer::OnDeactivated() {
  timeRemaining = kCountdownSeconds;
}

void LoadingTimer::ShowStatus(const char* text) {
  SetTextActive(adloadingstatus, true);
  if (adloadingstatus) adloadingstatus->text = text;
}

void LoadingTimer::showfailtext() {
  ShowStatus(kFailText);
}

void LoadingTimer::showfailtextnointernet() {
  SetTextActive(timer, false);
  ShowStatus(kNoInternetText);
  InvokeLater("closeloadingPanal", kNoInternetCloseSeconds, [this] { closeloadingPanal(); });
}

void LoadingTimer::closeloadingPanal() {
  if (adloadingstatus) adloadingstatus->text.clear();
  gameObject().SetActive(false);
  // Leaves the texts ready for the next opening: status hidden, countdown visible.
  SetTextActive(adloadingstatus, false);
  SetTextActive(timer, true);
}

}  // namespace game
