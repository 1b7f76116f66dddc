#pragma once
// Moves its object at a constant velocity in world space, on scaled game time.

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace game {

class Movement : public platform::Component {
 public:
  platform::Vec3 movementVector{0.0f};  // world units per second

  void OnTick() override;
};

}  // namespace game
