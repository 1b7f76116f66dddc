#pragma once
// A computer driver for the VehicleController on the same object. It marks
// the vehicle as externally controlled when it starts (and when enabled
// again) and writes its inputs each physics step while the vehicle accepts
// input and is still externally controlled: whoever clears the flag takes
// the wheel. Disabled, it leaves the brakes on.
//
// Two modes:
// - FollowWaypoints (racers): drives round the children of waypointContainer
//   in order, back to the first after the last, passing each within
//   reachRadius or beside it; it looks ahead along the route to steer and
//   brakes in time for the corners.
// - ChaseTarget (police): every repathInterval it plans a route to the target
//   over the navigation mesh with its NavMeshAgent and follows the corners
//   from steeringTarget() on, slowing for the turns and braking when close.
//
// Its steering, pace and stuck recovery are the RouteDriver's: when it stops
// making way with the throttle down it backs out for a moment, its
// ignoringWaypoints flag raised meanwhile. While the agent is stopped
// (isStopped) it brakes and waits.

#include <cstdint>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/vehicle/RouteDriver.h"

namespace platform {

class VehicleController;

class VehicleAIController : public Component, public RouteDriver {
 public:
  enum class Mode : uint8_t { FollowWaypoints, ChaseTarget };

  Mode mode = Mode::FollowWaypoints;
  Ref<GameObject> waypointContainer;  // its children, in order, are the route
  int currentWaypoint = 0;            // the waypoint being driven to
  Ref<GameObject> chaseTarget;        // unset: the scene's active player vehicle
  // Created on this object (updatePosition off) when unset at start.
  Ref<NavMeshAgent> navigationAgent;

  float repathInterval = 0.3f;  // s between route plans to the chase target
  float stopDistance = 8.0f;    // m: it stops this near the chase target
  // Route corners it chases are moved this far to the outside of the turn,
  // away from the kerb the mesh hugs.
  float cornerClearance = 3.0f;

  // True while it has left its route (backing out after being stuck).
  bool ignoringWaypoints() const { return reversing(); }
  VehicleController* vehicle() const { return vehicle_.get(); }

  void OnCreated() override;
  void OnActivated() override;
  void OnDeactivated() override;
  void OnPhysicsTick() override;

 private:
  bool BuildRoute();
  void DriveRound(VehicleController& car, const Vec3& position);
  void Chase(VehicleController& car, const Vec3& position);
  static void Apply(VehicleController& car, const DriveInputs& inputs);
  void Halt(VehicleController& car);

  Ref<VehicleController> vehicle_;
  std::vector<Vec3> route_;  // waypoints, or the chase path's corners
  float repathTimer_ = 0.0f;
  bool reportedNoRoute_ = false;
};

}  // namespace platform
