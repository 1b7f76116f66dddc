#pragma once
// A driver for the player's car that works the player's own controls: one
// more controller with the computer driver's hands (platform::RouteDriver).
// It follows a route of points, steering at a point ahead along it and slowing
// in time for the turns ahead, backs out for a moment when it stops making
// way, and on top of that swerves round or falls in behind slower vehicles in
// its way and takes nitro on long straights. It reads the car and answers the
// driving axes and keys, which Apply hands to platform::Input as a player's
// hands would.

#include <functional>
#include <vector>

#include "platform/core/Math.h"
#include "platform/vehicle/RouteDriver.h"

namespace platform {
class Input;
class VehicleController;
}  // namespace platform

namespace game::autoplay {

// One frame of the player's controls.
struct DriveCommand {
  float steer = 0.0f;  // "Horizontal": -1 left .. 1 right
  float pedal = 0.0f;  // "Vertical": 1 throttle .. -1 brake; from a standstill -1 reverses
  bool boost = false;  // nitro (left shift)
};

// Another vehicle on the road.
struct Obstacle {
  platform::Vec3 position{0.0f};
  platform::Vec3 velocity{0.0f};  // m/s
};

class Autopilot : public platform::RouteDriver {
 public:
  // The other vehicles this frame; the run fills it before each Drive.
  std::vector<Obstacle> obstacles;
  // Whether the car may drive at a point (unset: anywhere); it swerves only onto such points.
  std::function<bool(const platform::Vec3&)> drivable;

  float topSpeed = 1000.0f;  // km/h it never asks for more than (the car's own cap too)
  float passOffset = 4.5f;   // m to the side it usually swerves by; twice that at most

  // Through the last point of a route at speed (a finish line), unless told
  // otherwise.
  static constexpr float kThrough = kNoLimit;

  // The computer driver's hands and tuning, but for the route points it
  // counts as passed.
  Autopilot();

  // A new route from where the car stands (its first point) on, braking in
  // time for `endSpeed` km/h at its last point.
  void SetRoute(const std::vector<platform::Vec3>& points, float endSpeed = kThrough);
  const std::vector<platform::Vec3>& route() const { return route_; }
  // Every point passed: it brakes to a stop and waits for a new route.
  bool RouteDone() const { return next_ >= route_.size(); }
  // Metres from `p` to the route still ahead, seen from above.
  float DistanceFromRoute(const platform::Vec3& p) const;

  // The controls for the next frame, `dt` seconds of game time after the last.
  DriveCommand Drive(const platform::VehicleController& car, float dt);
  static void Apply(platform::Input& input, const DriveCommand& command);

 private:
  // Shifts the aim to pass the vehicles ahead, or caps the speed behind them.
  void Avoid(const platform::VehicleController& car, Plan& plan, float dt);
  // The player's controls that give these inputs.
  static DriveCommand Controls(const platform::VehicleController& car,
                               const platform::DriveInputs& inputs);
  static bool Boost(const platform::VehicleController& car, const Plan& plan,
                    const DriveCommand& command);

  std::vector<platform::Vec3> route_;
  float endSpeed_ = kThrough;
  size_t next_ = 0;          // the route point being driven to
  float offset_ = 0.0f;      // m to the right of the route it drives at now, to pass
  float passTarget_ = 0.0f;  // m to the right of the route it is swerving to
};

}  // namespace game::autoplay
