#pragma once
// The computer driver's hands, for whoever drives a VehicleController along a
// route of points: it steers at a point ahead along the route (pure pursuit,
// the point further ahead the faster the car goes), holds the speed that the
// turns ahead allow when braked for in time, and when the car stops making
// way it backs out for a moment with the wheels the other way. It reads the
// car and answers driving inputs; who applies them decides whose hands they
// are (VehicleAIController writes them into the controller, an autopilot can
// work the player's axes with them).

#include <cstddef>
#include <vector>

#include "platform/core/Math.h"

namespace platform {

class VehicleController;

// One physics step of a driver's inputs.
struct DriveInputs {
  float steer = 0.0f;     // -1 left .. 1 right
  float throttle = 0.0f;  // 0..1, along `direction`
  float brake = 0.0f;     // 0..1
  int direction = 1;      // 1 forward, -1 reverse
};

class RouteDriver {
 public:
  // Where to steer and how fast to go.
  struct Plan {
    Vec3 aim{0.0f};
    float speed = 0.0f;  // km/h
  };

  float reachRadius = 5.0f;          // m: a route point this near counts as passed
  float cornerSpeed = 32.0f;         // km/h through a right-angle turn
  float lateralAcceleration = 7.5f;  // m/s² it corners with at most
  float brakingDeceleration = 6.0f;  // m/s² it plans its braking with
  float lookAhead = 5.0f;            // m ahead along the route it steers at, at rest
  float lookAheadTime = 0.45f;       // s of travel added to that
  float stuckTime = 1.5f;            // s wanting to go and making no way before backing out
  float reverseTime = 1.5f;          // s it backs out for

  // Slower than this (km/h) while wanting to go counts as making no way.
  static constexpr float kStuckSpeed = 3.0f;

  // The route point to drive to from `position`, starting from `next`: a
  // point counts as passed when the car is near it or beyond the line across
  // the route there. A loop wraps round to its first point; on an open route
  // the result is the point count once the last is passed.
  size_t PassPoints(const std::vector<Vec3>& route, size_t next, const Vec3& position,
                    bool loop) const;
  // The aim lies lookAhead (plus lookAheadTime of travel) along the route
  // from the car's place on it; the speed is the car's top speed, lowered so
  // that it can brake in time for each of the next few turns and, on an open
  // route, for `endSpeed` km/h at the last point.
  Plan FollowRoute(const VehicleController& car, const std::vector<Vec3>& route, size_t next,
                   bool loop, float endSpeed = kNoLimit) const;
  // Lowers the plan's speed to what lets the car slow to `speed` km/h within
  // `distance` metres.
  void BrakeFor(Plan& plan, float distance, float speed) const;
  // Steering along the arc through the aim, throttle or brake for the plan's
  // speed, no faster than the arc allows, slower while facing away from the
  // aim.
  DriveInputs DriveTo(const VehicleController& car, const Plan& plan) const;

  // True while it backs out.
  bool reversing() const { return reversingTimer_ > 0.0f; }
  // Counts the time the car wants to go and makes no way (slower than
  // kStuckSpeed); after stuckTime it starts backing out, with the wheels
  // turned against `steer`, and answers true.
  bool WatchForStuck(bool wantsWay, float kmh, float steer, float dt);
  // The inputs of one step of backing out; the last step puts the car in
  // forward again, off the throttle.
  DriveInputs BackOut(float dt);

  static constexpr float kNoLimit = 1e6f;  // km/h: no speed asked for

  // Routes over the navigation mesh. The mesh turns a street corner in two
  // corners close together, right at the kerb it hugs: they become one, and
  // each corner of the route moves off the kerb.
  //
  // Appends a mesh path's corners from `first` on to `route`, merging those
  // that stand together.
  static void AppendPathCorners(std::vector<Vec3>& route, const std::vector<Vec3>& corners,
                                size_t first);
  // Moves each inner point of `route` that turns the route by `minTurn`
  // degrees or more `clearance` metres to the outside of its turn.
  static void SetCornersOffKerbs(std::vector<Vec3>& route, float clearance, float minTurn = 0.0f);

 private:
  float stuckTimer_ = 0.0f;
  float reversingTimer_ = 0.0f;
  float reverseSteer_ = 0.0f;
};

}  // namespace platform
