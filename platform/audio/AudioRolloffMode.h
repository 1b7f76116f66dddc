#pragma once
// How a positional sound fades between its source's minimum and maximum
// distance: logarithmic (minDistance / distance, held from the maximum on),
// linear (full at the minimum, silent at the maximum) or along a custom
// curve of gains spread evenly from 0 to the maximum distance (silent past
// it).

#include <array>

namespace platform {

enum class AudioRolloffMode { Logarithmic, Linear, Custom };

struct AudioRolloffCurve {
  static constexpr int kPoints = 8;
  // Gains at 0, 1/7, ... 1 of the maximum distance; the default eases out
  // quickly near the source and reaches silence at the maximum.
  std::array<float, kPoints> gains{1.0f, 0.62f, 0.38f, 0.23f, 0.13f, 0.07f, 0.03f, 0.0f};

  // The gain at `share` (0..1) of the maximum distance, between the points.
  float At(float share) const;
};

// The gain of a sound `distance` metres away under the mode, in [0, 1].
float RolloffGain(AudioRolloffMode mode, const AudioRolloffCurve& curve, float minDistance,
                  float maxDistance, float distance);

}  // namespace platform
