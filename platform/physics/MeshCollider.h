#pragma once
// A static triangle mesh (roads, kerbs). Under a rigidbody it is ignored with
// an error line: Bullet's triangle meshes cannot move.

#include <cstdint>
#include <vector>

#include "platform/physics/Collider.h"

namespace platform {

class MeshCollider : public Collider {
 public:
  std::vector<Vec3> vertices;     // object's local space
  std::vector<uint32_t> indices;  // three per triangle

 protected:
  std::unique_ptr<btCollisionShape> CreateShape(const Vec3& scale) const override;
  bool staticOnly() const override { return true; }
};

}  // namespace platform
