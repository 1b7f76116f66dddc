#pragma once
// Detour turns coordinates into integers: a NaN or infinite point must never reach it.

#include <cmath>

#include "platform/core/Math.h"

namespace platform {

inline bool IsFinite(const Vec3& v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

}  // namespace platform
