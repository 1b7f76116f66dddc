#pragma once
// On the player vehicle: driving through a multiplier pickup ("Coins2x" to
// "Coins10x") shows its notice and a sparkle, and the pickup comes back a
// few seconds later. A pickup pays nothing by itself.

#include <functional>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

namespace game {

class CoinPicker : public platform::Component {
 public:
  static constexpr float kSparkleSeconds = 2.0f;
  static constexpr float kNoticeSeconds = 4.0f;  // then the pickup is back

  // Called as a pickup is taken (its sound plays).
  std::function<void()> onPickedUp;

  void OnVolumeEntered(platform::Collider& other) override;

 private:
  // The last pickup taken. Each pickup's timer brings back whichever this
  // is when it runs out.
  platform::Ref<platform::GameObject> checkPoint;
};

}  // namespace game
