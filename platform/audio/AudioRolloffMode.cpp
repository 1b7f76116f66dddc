/*
 * Turns a distance into a gain, by formula or by interpolating a curve's evenly spaced points.
 */
#include "platform/audio/AudioRolloffMode.h"

#include <algorithm>
#include <cmath>

namespace platform {

float AudioRolloffCurve::At(float share) const {
  // With 8 points a share of 0.5 gives place 3.5: halfway between points 3 and 4, so 0.18 on the
  // default curve.
  const float place = std::clamp(share, 0.0f, 1.0f) * (kPoints - 1);
  // Capped so that a share of 1 blends fully to the last point instead of reading past it.
  const int below = std::min(static_cast<int>(place), kPoints - 2);
  const float t = place - static_cast<float>(below);
  return gains[below] + (gains[below + 1] - gains[below]) * t;
}

float RolloffGain(AudioRolloffMode mode, const AudioRolloffCurve& curve, float minDistance,
                  float maxDistance, float distance) {
  // The floor keeps the logarithmic division from hitting zero, and raising the maximum to it
  // keeps the clamp bounds in order.
  const float nearest = std::max(minDistance, 1e-3f);
  const float furthest = std::max(maxDistance, nearest);
  switch (mode) {
    case AudioRolloffMode::Logarithmic:
      return nearest / std::clamp(distance, nearest, furthest);
    case AudioRolloffMode::Linear:
      // Without a fade range the division below would be by zero, so the gain steps from full to
      // silent.
      if (furthest <= nearest) return distance <= nearest ? 1.0f : 0.0f;
      return 1.0f - (std::clamp(distance, nearest, furthest) - nearest) / (furthest - nearest);
    case AudioRolloffMode::Custom:
      return distance >= furthest ? 0.0f : std::clamp(curve.At(distance / furthest), 0.0f, 1.0f);
  }
  return 1.0f;
}

}  // namespace platform
