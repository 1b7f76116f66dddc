/*
 * Turns the local radius into a Bullet sphere; absolute values keep mirrored scales positive, so
 * 0.5 under (1, -3, 2) gives 1.5.
 */
#include "platform/physics/SphereCollider.h"

#include <algorithm>
#include <cmath>

#include <BulletCollision/CollisionShapes/btSphereShape.h>

namespace platform {

std::unique_ptr<btCollisionShape> SphereCollider::CreateShape(const Vec3& scale) const {
  const Vec3 s = glm::abs(scale);
  return std::make_unique<btSphereShape>(std::abs(radius) * std::max({s.x, s.y, s.z}));
}

}  // namespace platform
