#pragma once
// A capsule collider: a cylinder with hemispherical ends along one local
// axis. `height` includes both ends; it is never less than two radii.

#include "platform/physics/Collider.h"

namespace platform {

class CapsuleCollider : public Collider {
 public:
  float radius = 0.5f;  // metres in the object's local space
  float height = 2.0f;  // end to end, metres
  int direction = 1;    // axis: 0 X, 1 Y, 2 Z

 protected:
  std::unique_ptr<btCollisionShape> CreateShape(const Vec3& scale) const override;
};

}  // namespace platform
