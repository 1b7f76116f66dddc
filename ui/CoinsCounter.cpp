/*
 * Pays an amount into the stored cash at once, then moves the shown number toward its target each
 * tick until the two are equal, which ends both the text updates and the sound.
 */
#include "ui/CoinsCounter.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/SaturatingMath.h"
#include "core/SaveKeys.h"
#include "platform/core/Runtime.h"
#include "platform/save/SaveStore.h"

namespace game {
namespace {

// Speed grows with the amount: 100 counts at 75 a second and so takes about 1.33 s.
constexpr float kCountingSpeedPerValue = 0.75f;

}  // namespace

void CoinsCounter::IncreaseCoins(int32_t value) {
  targetValue = shownValue + static_cast<float>(value);
  countingSpeed = kCountingSpeedPerValue * static_cast<float>(value);
  if (countingSound) {
    countingSound->loop = true;
    countingSound->ignoreListenerPause = true;
    countingSound->Play();
  }
  platform::SaveStore& store = runtime().save();
  store.SetInt(savekeys::kCash, SaturatingAdd(store.GetInt(savekeys::kCash), value));
}

void CoinsCounter::OnTick() {
  if (shownValue == targetValue) return;
  const float step = std::abs(countingSpeed) * runtime().clock().deltaTime;
  // The clamp lands exactly on the target, which the equality tests rely on.
  shownValue = shownValue < targetValue ? std::min(targetValue, shownValue + step)
                                        : std::max(targetValue, shownValue - step);
  ShowValue();
  if (shownValue == targetValue && countingSound) countingSound->Stop();
}

void CoinsCounter::ShowValue() {
  if (counterText) counterText->text = std::to_string(static_cast<int64_t>(shownValue));
}

}  // namespace game
