/*
 * Pays a win in two steps that share earnedCash_: PayReward draws and stores the base, and
 * PayMultiplied later works from it.
 */
#include "missions/MissionReward.h"

#include "core/GameManager.h"
#include "core/SaturatingMath.h"
#include "platform/core/Runtime.h"

namespace game {

int32_t MissionReward::PayReward(platform::Runtime& runtime) {
  earnedCash_ = runtime.random().RangeInclusive(kMinReward, kMaxReward);
  if (GameManager* session = GameManager::instance()) session->CreditCashAccount(earnedCash_);
  return earnedCash_;
}

int64_t MissionReward::PayMultiplied(int32_t multiplier) const {
  if (GameManager* session = GameManager::instance()) {
    // With a base of 250 and a multiplier of 4, this credits 750 on top of the 250 already paid,
    // and 1000 is returned. The product is taken in 64 bits, so it cannot overflow before it is
    // saturated.
    session->CreditCashAccount(SaturateToInt32(int64_t{multiplier - 1} * earnedCash_));
  }
  return int64_t{multiplier} * earnedCash_;
}

}  // namespace game
