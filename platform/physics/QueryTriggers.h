#pragma once
// Whether a ray cast reports trigger colliders.

#include <cstdint>

namespace platform {

enum class QueryTriggers : uint8_t {
  UseGlobal,  // PhysicsWorld::queriesHitTriggers decides
  Ignore,
  Collide
};

}  // namespace platform
