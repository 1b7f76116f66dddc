#pragma once
// A box collider.

#include "platform/physics/Collider.h"

namespace platform {

class BoxCollider : public Collider {
 public:
  Vec3 size{1.0f};  // full edge lengths in the object's local space, metres

 protected:
  std::unique_ptr<btCollisionShape> CreateShape(const Vec3& scale) const override;
};

}  // namespace platform
