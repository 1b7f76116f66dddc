#pragma once
// The gear ratios of a vehicle and the automatic box's choice among them.
// Ratios run from the engine to the wheels, final drive included. Gear g of n
// tops out at g/n of the maximum speed, so the top gear reaches it at the
// engine's maximum RPM. Gear 0 is neutral.

#include <vector>

namespace platform {

class Gearbox {
 public:
  // Share of the maximum RPM above which the box shifts up.
  static constexpr float kShiftUpShare = 0.9f;
  // The box shifts down when the lower gear would run below this share.
  static constexpr float kShiftDownShare = 0.72f;

  // False (ratios unchanged) unless gears >= 1 and the other values > 0.
  bool Rebuild(int gears, float maximumSpeedKmh, float maxEngineRPM, float wheelRadius);

  const std::vector<float>& ratios() const { return ratios_; }
  int gearCount() const { return static_cast<int>(ratios_.size()); }
  // The ratio of gear 1..n; 0 for neutral or a gear the box does not have.
  float Ratio(int gear) const;

  // The gear the automatic box wants at this wheel speed (RPM) with the
  // engine in `gear`: one up or down at a time, the same gear otherwise.
  int Next(int gear, float wheelRPM, float maxEngineRPM) const;

 private:
  std::vector<float> ratios_;
};

}  // namespace platform
