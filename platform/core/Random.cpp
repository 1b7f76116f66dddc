#include "platform/core/Random.h"

#include <cmath>

namespace platform {

Random::Random(uint64_t seed) : engine_(seed) {}

void Random::Seed(uint64_t seed) {
  engine_.seed(seed);
}

int32_t Random::Range(int32_t minInclusive, int32_t maxExclusive) {
  if (maxExclusive <= minInclusive) return minInclusive;
  return RangeInclusive(minInclusive, maxExclusive - 1);
}

int32_t Random::RangeInclusive(int32_t min, int32_t max) {
  if (max <= min) return min;
  // Widened to 64 bits: the span of the full int32_t range is 2^32.
  const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(max) - min) + 1;
  return static_cast<int32_t>(min + static_cast<int64_t>(Below(span)));
}

float Random::Range(float minInclusive, float maxInclusive) {
  // Rounding in the lerp could land a hair outside the bounds; clamp it back.
  const float value = LerpUnclamped(minInclusive, maxInclusive, Value());
  if (minInclusive <= maxInclusive) return Clamp(value, minInclusive, maxInclusive);
  return Clamp(value, maxInclusive, minInclusive);
}

float Random::Value() {
  // The top 24 bits fill a float's mantissa exactly.
  constexpr float kSteps = 16777215.0f;  // 2^24 - 1
  return static_cast<float>(engine_() >> 40) / kSteps;
}

Vec3 Random::InsideUnitSphere() {
  // Rejection from the cube: uniform, and only + * and compares, so the same
  // on every platform (unlike sin, cos or cbrt).
  for (;;) {
    const Vec3 point{Signed(), Signed(), Signed()};
    if (SqrMagnitude(point) <= 1.0f) return point;
  }
}

Vec2 Random::InsideUnitCircle() {
  for (;;) {
    const Vec2 point{Signed(), Signed()};
    if (point.x * point.x + point.y * point.y <= 1.0f) return point;
  }
}

Vec3 Random::OnUnitSphere() {
  // A uniform point in the ball has a uniform direction; points too near the
  // centre would lose precision when scaled up.
  for (;;) {
    const Vec3 point = InsideUnitSphere();
    const float sqrLength = SqrMagnitude(point);
    if (sqrLength > 1e-6f) return point / std::sqrt(sqrLength);
  }
}

uint64_t Random::Below(uint64_t bound) {
  // Drop the lowest 2^64 mod bound draws so every remainder is equally likely.
  const uint64_t threshold = (0 - bound) % bound;
  for (;;) {
    const uint64_t draw = engine_();
    if (draw >= threshold) return draw % bound;
  }
}

float Random::Signed() {
  return 2.0f * Value() - 1.0f;
}

}  // namespace platform
