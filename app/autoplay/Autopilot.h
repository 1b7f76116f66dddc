#pragma once
// A driver for the player's car that works the player's own controls. It
// follows a route of points, its corners rounded into arcs: it steers at a
// point ahead along the route (pure pursuit, the point further ahead the
// faster it goes), slows in time for the arcs ahead, swerves round or falls
// in behind slower vehicles in its way, and backs out for a moment when it
// stops making way. It reads the car and answers the driving axes and keys,
// which Apply hands to platform::Input as a player's hands would.

#include <functional>
#include <vector>

#include "platform/core/Math.h"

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

class Autopilot {
 public:
  // The other vehicles this frame; the run fills it before each Drive.
  std::vector<Obstacle> obstacles;
  // Whether the car may drive at a point (unset: anywhere); it swerves only onto such points.
  std::function<bool(const platform::Vec3&)> drivable;

  float topSpeed = 1000.0f;          // km/h it never asks for more than (the car's own cap too)
  float cornerRadius = 6.0f;         // m of the arcs it rounds corners with (a lane's turn)
  float slowestTurn = 10.0f;         // km/h through the tightest turn
  float lateralAcceleration = 8.0f;  // m/s² it corners with at most
  float brakingDeceleration = 5.0f;  // m/s² it plans its braking with
  float lookAhead = 2.5f;            // m ahead along the route it steers at, at rest
  float lookAheadTime = 0.3f;        // s of travel added to that
  float reachRadius = 3.0f;          // m: a route point this near counts as passed
  float plannedDistance = 250.0f;    // m of route ahead whose turns it brakes for
  float passOffset = 4.5f;           // m to the side it usually swerves by; twice that at most
  float stuckTime = 1.5f;            // s wanting to go and making no way
  float reverseTime = 1.2f;          // s it backs out for

  // Through the last point of a route at speed (a finish line), unless told
  // otherwise.
  static constexpr float kThrough = 1e6f;

  // A new route from where the car stands (its first point) on, reaching its
  // last point at no more than `endSpeed` km/h; the fields above apply as
  // they are now.
  void SetRoute(const std::vector<platform::Vec3>& points, float endSpeed = kThrough);
  // The route as driven: corners rounded into arcs.
  const std::vector<platform::Vec3>& route() const { return route_; }
  // Every point passed: it brakes to a stop and waits for a new route.
  bool RouteDone() const { return next_ >= route_.size(); }
  // Metres from `p` to the route still ahead, seen from above.
  float DistanceFromRoute(const platform::Vec3& p) const;
  bool reversing() const { return reverseTimer_ > 0.0f; }

  // The controls for the next frame, `dt` seconds of game time after the last.
  DriveCommand Drive(const platform::VehicleController& car, float dt);
  static void Apply(platform::Input& input, const DriveCommand& command);

 private:
  struct Plan {
    platform::Vec3 aim{0.0f};
    float speed = 0.0f;  // km/h
  };

  void PassPoints(const platform::Vec3& position);
  void AddCorner(const platform::Vec3& before, const platform::Vec3& corner,
                 const platform::Vec3& after);
  Plan PlanAhead(const platform::Vec3& position, float kmh, float carTopSpeed) const;
  // Shifts the aim to pass the vehicles ahead, or caps the speed behind them.
  void Avoid(const platform::VehicleController& car, Plan& plan, float dt);
  DriveCommand Follow(const platform::VehicleController& car, const Plan& plan) const;
  DriveCommand BackOut(float dt);
  void WatchForStuck(bool wantsWay, float kmh, float dt);

  std::vector<platform::Vec3> route_;
  std::vector<float> turnSpeed_;  // km/h at each point of route_ (top speed off the arcs)
  size_t next_ = 0;               // the route point being driven to
  float stuckTimer_ = 0.0f;
  float reverseTimer_ = 0.0f;
  float reverseSteer_ = 0.0f;
  float lastSteer_ = 0.0f;
  float offset_ = 0.0f;      // m to the right of the route it drives at now, to pass
  float passTarget_ = 0.0f;  // m to the right of the route it is swerving to
};

}  // namespace game::autoplay
