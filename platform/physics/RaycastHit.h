#pragma once
// The result of a ray cast.

#include "platform/core/Math.h"

namespace platform {

class Collider;
class Rigidbody;

struct RaycastHit {
  Vec3 point{0.0f};    // world
  Vec3 normal{0.0f};   // unit surface normal at the point, facing the ray
  float distance = 0;  // metres from the ray's origin
  Collider* collider = nullptr;

  // The rigidbody the collider moves with; null for a static collider.
  Rigidbody* rigidbody() const;
};

}  // namespace platform
