#include "world/CustomTimer.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/log/Log.h"

namespace game {
namespace {

// Truncated towards zero; values from scene data beyond the 32-bit range (or not a
// number) would make the conversion undefined, so they stop at the limits (NaN reads 0).
int32_t WholeSeconds(float value) {
  if (std::isnan(value)) return 0;
  return static_cast<int32_t>(std::clamp<double>(value, std::numeric_limits<int32_t>::min(),
                                                 std::numeric_limits<int32_t>::max()));
}

}  // namespace

platform::Ref<CustomTimer> CustomTimer::instance_;

void CustomTimer::ActiveTimer() {
  if (timerText) {
    timerText->gameObject().SetActive(true);
  } else {
    // The clock still runs: a checkpoint run keeps its time limit without a display.
    platform::log::Error("The timer on \"" + name() + "\" has no text to show it");
  }
  timerState = true;
}

void CustomTimer::ActiveTimer(float maxTime) {
  timeInSeconds = maxTime;
  ActiveTimer();
}

void CustomTimer::DactiveTimer() {
  timerState = false;
  if (timerText) timerText->gameObject().SetActive(false);
}

void CustomTimer::OnFirstTick() {
  if (!onFinishTime.IsSet()) onFinishTime = {};
  instance_ = this;
  if (timerType == TimerType::simpleTimer) timeInSeconds = 0.0f;
}

// Advances by the fixed step once per rendered frame, after showing the value the
// frame began with. The step is game time, so a paused game keeps its time limit.
void CustomTimer::OnTick() {
  if (!timerState) return;
  const int32_t whole = WholeSeconds(timeInSeconds);
  minutes = std::to_string(whole / 60);
  seconds = std::to_string(whole % 60);
  if (timerText) timerText->text = minutes + " : " + seconds;

  const float step = runtime().clock().scaledFixedDeltaTime();
  if (timerType == TimerType::simpleTimer) {
    timeInSeconds += step;
  } else if (timerType == TimerType::countDown) {
    timeInSeconds -= step;
    if (timeInSeconds <= kCountDownEnd) {
      timerState = false;
      onFinishTime.Invoke();
    }
  }
}

void CustomTimer::OnDestroyed() {
  if (instance_ == this) instance_.reset();
}

}  // namespace game
