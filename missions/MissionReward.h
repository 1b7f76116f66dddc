#pragma once
// The cash a won mission pays: a random base reward when the success screen
// opens, and the rewarded-video multipliers, each of which tops the pay up to
// k times the base. Credits go through the session manager, which saturates
// at the 32-bit limit.

#include <cstdint>

namespace platform {
class Runtime;
}

namespace game {

class MissionReward {
 public:
  static constexpr int32_t kMinReward = 200;
  static constexpr int32_t kMaxReward = 299;

  // Draws the base reward from kMinReward to kMaxReward, credits it and returns it.
  int32_t PayReward(platform::Runtime& runtime);
  // Credits (multiplier - 1) x the base and returns the whole pay, multiplier x the base.
  int64_t PayMultiplied(int32_t multiplier) const;
  int32_t earnedCash() const { return earnedCash_; }

 private:
  int32_t earnedCash_ = 0;  // the base reward of the last success
};

}  // namespace game
