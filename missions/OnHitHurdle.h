#pragma once
// Street furniture (street lights, hurdles) that vehicles knock over: a while
// after a hit it stands again where it stood when it was first hit.

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/tasks/ResumableTask.h"

namespace game {

class OnHitHurdle : public platform::Component {
 public:
  static constexpr float kResetDelay = 7.0f;     // s of game time lying knocked over
  static constexpr float kSettleSeconds = 0.5f;  // s with rotation frozen once put back

  // The first hit keeps the pose for good; a hit starts a reset unless one
  // is under way.
  void OnGetHit();

  bool resetting() const { return actionState; }

 private:
  platform::ResumableTask<> ResetPose();

  platform::Vec3 initialPosition = platform::kVec3Zero;
  platform::Quat initialRotation = platform::kQuatIdentity;
  bool actionState = false;  // a reset is under way
};

// What a vehicle does to an object it hits: street furniture (tagged
// "StreetLight" or "Hurdle") carrying OnHitHurdle gets hit. True when the
// object is tagged so, with the component or without.
bool KnockOverStreetFurniture(platform::GameObject& object);

}  // namespace game
