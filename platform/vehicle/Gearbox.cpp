/*
 * Derives gear ratios from a top speed and picks gears by wheel speed. Until Rebuild has
 * succeeded, Ratio gives 0 and Next returns the gear it was given.
 */
#include "platform/vehicle/Gearbox.h"

#include <cstddef>
#include <numbers>

namespace platform {

bool Gearbox::Rebuild(int gears, float maximumSpeedKmh, float maxEngineRPM, float wheelRadius) {
  // The negated comparisons also turn away NaN.
  if (gears < 1 || !(maximumSpeedKmh > 0.0f) || !(maxEngineRPM > 0.0f) || !(wheelRadius > 0.0f)) {
    return false;
  }
  const float topSpeed = maximumSpeedKmh / 3.6f;  // m/s
  const float wheelRPMAtTop = topSpeed / wheelRadius * 60.0f / (2.0f * std::numbers::pi_v<float>);
  const float topRatio = maxEngineRPM / wheelRPMAtTop;
  ratios_.resize(static_cast<std::size_t>(gears));
  for (int g = 1; g <= gears; ++g) {
    // With a top ratio of 4 and five gears, first gets 20 and second 10.
    ratios_[static_cast<std::size_t>(g - 1)] =
        topRatio * static_cast<float>(gears) / static_cast<float>(g);
  }
  return true;
}

float Gearbox::Ratio(int gear) const {
  if (gear < 1 || gear > gearCount()) return 0.0f;
  return ratios_[static_cast<std::size_t>(gear - 1)];
}

int Gearbox::Next(int gear, float wheelRPM, float maxEngineRPM) const {
  if (gear < 1 || gear > gearCount()) return gear;
  // Shifting from first to second at 0.9 halves the engine speed, but first would still run at
  // 0.9, above kShiftDownShare, so the box does not hop back.
  if (gear < gearCount() && wheelRPM * Ratio(gear) > kShiftUpShare * maxEngineRPM) return gear + 1;
  if (gear > 1 && wheelRPM * Ratio(gear - 1) < kShiftDownShare * maxEngineRPM) return gear - 1;
  return gear;
}

}  // namespace platform
