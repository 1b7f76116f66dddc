/*
 * Builds the Bullet capsule for a given scale, turning an end-to-end height into the cylinder
 * length Bullet wants; a direction outside 0 to 2 is logged and falls back to Y.
 */
#include "platform/physics/CapsuleCollider.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <BulletCollision/CollisionShapes/btCapsuleShape.h>

#include "platform/core/GameObject.h"
#include "platform/log/Log.h"

namespace platform {

std::unique_ptr<btCollisionShape> CapsuleCollider::CreateShape(const Vec3& scale) const {
  int axis = direction;
  if (axis < 0 || axis > 2) {
    log::Error("The CapsuleCollider on \"" + name() + "\" has direction " +
               std::to_string(direction) + " (0 X, 1 Y, 2 Z); it uses Y");
    axis = 1;
  }
  const Vec3 s = glm::abs(scale);
  const float along = s[axis];
  // The cross-section stays round, so the larger side scale wins: the default capsule at scale (1,
  // 2, 3) gets r = 1.5 and a cylinder of 4 - 3 = 1.
  const float across = std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
  const float r = std::abs(radius) * across;
  // Bullet measures the cylinder between the two sphere centres.
  const float cylinder = std::max(0.0f, std::abs(height) * along - 2.0f * r);
  switch (axis) {
    case 0:
      return std::make_unique<btCapsuleShapeX>(r, cylinder);
    case 2:
      return std::make_unique<btCapsuleShapeZ>(r, cylinder);
    default:
      return std::make_unique<btCapsuleShape>(r, cylinder);
  }
}

}  // namespace platform
