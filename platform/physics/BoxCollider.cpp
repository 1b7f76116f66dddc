/*
 * Makes a Bullet box from the scaled size, halved for btBoxShape, with mirrored scales made
 * positive.
 */
#include "platform/physics/BoxCollider.h"

#include <BulletCollision/CollisionShapes/btBoxShape.h>

#include "platform/physics/BulletBridge.h"

namespace platform {

std::unique_ptr<btCollisionShape> BoxCollider::CreateShape(const Vec3& scale) const {
  return std::make_unique<btBoxShape>(ToBullet(glm::abs(size * scale) * 0.5f));
}

}  // namespace platform
