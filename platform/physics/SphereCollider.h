#pragma once
// A sphere collider. Under a non-uniform scale it takes the largest axis.

#include "platform/physics/Collider.h"

namespace platform {

class SphereCollider : public Collider {
 public:
  float radius = 0.5f;  // metres in the object's local space

 protected:
  std::unique_ptr<btCollisionShape> CreateShape(const Vec3& scale) const override;
};

}  // namespace platform
