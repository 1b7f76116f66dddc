#pragma once
// Seeded random numbers that repeat exactly for a seed on every platform and
// standard library: the engine is std::mt19937_64, whose output the standard
// fixes, and the mapping onto ranges is our own (the std distributions differ
// between libraries).

#include <cstdint>
#include <random>

#include "platform/core/Math.h"

namespace platform {

class Random {
 public:
  explicit Random(uint64_t seed);

  // Restarts the sequence: the same draws as a fresh Random(seed).
  void Seed(uint64_t seed);

  // Uniform in [minInclusive, maxExclusive); minInclusive when the range is empty.
  int32_t Range(int32_t minInclusive, int32_t maxExclusive);
  // Uniform in [min, max]; min when max < min.
  int32_t RangeInclusive(int32_t min, int32_t max);
  // Uniform in [minInclusive, maxInclusive] (either order).
  float Range(float minInclusive, float maxInclusive);
  // Uniform in [0, 1], both ends included, in steps of 1 / (2^24 - 1).
  float Value();

  // Uniform in the volume of the unit ball (length <= 1).
  Vec3 InsideUnitSphere();
  // Uniform in the area of the unit disc (length <= 1).
  Vec2 InsideUnitCircle();
  // Uniform direction, length 1.
  Vec3 OnUnitSphere();

 private:
  // Uniform in [0, bound) without modulo bias; bound > 0.
  uint64_t Below(uint64_t bound);
  // Uniform in [-1, 1].
  float Signed();

  std::mt19937_64 engine_;
};

}  // namespace platform
