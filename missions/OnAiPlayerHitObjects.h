#pragma once
// A computer racer's reactions to what it touches: it knocks over street
// furniture, and at the finish line it stops and freezes the race ranking.

#include "platform/core/Component.h"

namespace game {

class OnAiPlayerHitObjects : public platform::Component {
 public:
  static constexpr float kFinishDrag = 0.2f;  // 1/s: the racer rolls to a stop

  void OnImpact(const platform::Collision& collision) override;
  void OnVolumeEntered(platform::Collider& other) override;
};

}  // namespace game
