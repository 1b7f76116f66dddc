/*
 * Drives a vehicle along a list of waypoints from the physics tick. The first tick prepares the
 * body and starts a detached task that reads the route and sets isMoving at its end. Each driving
 * step then finds the speed allowed by what is ahead, moves, turns towards the current waypoint
 * and tests for arrival, which advances the index, settles the end of the route and fires an
 * event. The tasks share the waypoint list and flags with the tick, and test their Ref to the
 * vehicle after each wait.
 */
#include "ai/traffic/MySimpleWpSystem.h"

#include <algorithm>
#include <initializer_list>
#include <limits>

#include "platform/core/Runtime.h"
#include "platform/core/Transform.h"
#include "platform/log/Log.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/tasks/Waits.h"

namespace game {
namespace {

using platform::GameObject;
using platform::Ref;
using platform::Transform;
using platform::Vec3;

// A value outside the enum, which scene data could hold, also leaves the switch and gets the x
// axis.
Vec3 SpinAxis(tiresRotationAxes axis) {
  switch (axis) {
    case tiresRotationAxes::rotationAtY:
      return platform::kVec3Up;
    case tiresRotationAxes::rotationAtZ:
      return platform::kVec3Forward;
    case tiresRotationAxes::rotationAtX:
      break;
  }
  return platform::kVec3Right;
}

}  // namespace

void MySimpleWpSystem::OnFirstTick() {
  rb = GetComponent<platform::Rigidbody>();
  if (platform::Rigidbody* body = rb.get()) {
    body->SetDrag(kBodyDrag);
    body->SetMass(kBodyMass);
  } else if (movingBehaviourType == movingBehaviour::byForce) {
    platform::log::Error("The traffic vehicle \"" + name() +
                         "\" is pushed by force but has no rigid body; it will not move");
  }
  if (!waypoints.empty()) wayPointsAreAssigned = true;
  if (GameObject* parent = waypointsParentObj.get()) {
    // Has to be counted before the route task starts: the task compares its index with this number
    // to know when to set count.
    totalChildOFWaypoints = parent->transform().childCount();
    AssignWayPoints();
  }
  instruction01 = kInstruction;
  if (!stopAtDestinPoint && !resetToInitialPosition && !loopedWaypoints) loopedWaypoints = true;
}

void MySimpleWpSystem::OnPhysicsTick() {
  if (isMoving) {
    SetDistanceBtwn_WPAndRoads();
    VehicleMove();
  }
  if (hasTires && rotateTires) RotateTyres();
  if (autoSetTurnSpeed) turnSpeed = speed / 25.0f;
}

void MySimpleWpSystem::AssignWayPoints() {
  runtime().StartDetached(AssignWayPointsTask(this));
}

platform::ResumableTask<> MySimpleWpSystem::AssignWayPointsTask(Ref<MySimpleWpSystem> self) {
  // A route filled in beforehand is kept as it is. isMoving is not touched on this path, so
  // something else, such as StartMovingVehicle, must set the vehicle off.
  if (!self->waypoints.empty()) {
    self->count = static_cast<int32_t>(self->waypoints.size());
    self->SetHightOfAllwpFromGround();
    co_return;
  }
  if (self->wayPointsAreAssigned) co_return;
  for (int32_t i = 0;; ++i) {
    GameObject* parent = self->waypointsParentObj.get();
    if (parent == nullptr) {
      platform::log::Error("The route of \"" + self->name() +
                           "\" went while it was being read; it keeps the waypoints read so far");
      co_return;
    }
    Transform* child = parent->transform().GetChild(i);
    if (child == nullptr) break;
    self->waypoints.emplace_back(&child->gameObject());
    if (i + 1 == self->totalChildOFWaypoints) {
      self->count = static_cast<int32_t>(self->waypoints.size());
    }
    self->wayPointsAndEvents_.emplace_back();
    co_await platform::NextFrame();
    if (!self) co_return;  // the vehicle has gone
  }
  self->wayPointsAreAssigned = true;
  self->isMoving = true;
  self->SetHightOfAllwpFromGround();
}

// Fills in the waypoint of event entries that already exist and creates none, so a child beyond
// the end of the list is passed over.
void MySimpleWpSystem::AssignEvents() {
  if (eventsAreAssigned) return;
  const GameObject* parent = waypointsParentObj.get();
  for (int32_t i = 0; i < totalChildOFWaypoints; ++i) {
    platform::log::Info("Total Wp and Events " + std::to_string(wayPointsAndEvents_.size()));
    Transform* child = parent != nullptr ? parent->transform().GetChild(i) : nullptr;
    if (child != nullptr && static_cast<size_t>(i) < wayPointsAndEvents_.size()) {
      wayPointsAndEvents_[static_cast<size_t>(i)].waypoint = &child->gameObject();
    }
  }
  eventsAreAssigned = true;
}

void MySimpleWpSystem::VehicleMove() {
  // A limit of 0 skips the whole step, so a waiting vehicle neither turns on the spot nor arrives.
  // Under force the body is only left unpushed and may still roll.
  const float allowed = SpeedAllowedNow();
  if (allowed <= 0.0f) return;  // it stands behind what is ahead
  Transform& t = transform();
  const float step = runtime().clock().fixedDeltaTime;
  if (movingBehaviourType == movingBehaviour::byForce) {
    if (platform::Rigidbody* body = rb.get()) {
      // No push while too fast for the gap: the road's grip slows it.
      if (platform::Magnitude(body->velocity()) < allowed) {
        body->AddForce(t.forward() * speed * kForcePerSpeed * step);
      }
      movingVelocity = body->velocity();
    }
  } else {
    // The slower of cruising pace and limit wins: speed 30 gives 5 m/s, but with 3 m/s allowed the
    // step covers 3 m/s times its length.
    const float pace = std::min(speed / kTranslatePerSpeed, allowed);
    t.Translate(t.forward() * (pace * step));
  }

  const GameObject* target = WaypointAt(currentWayPoint);
  if (target == nullptr) return;
  const Vec3 toTarget = target->transform().position() - t.position();
  distanceBetweenObjects = platform::Magnitude(toTarget);
  // Standing on the waypoint there is no direction to look along.
  if (distanceBetweenObjects > 0.0f) {
    // A share of the remaining angle, not a fixed rate: turnSpeed 1 and a step of 0.02 s close 2%
    // of it, so the turn eases out.
    const float turn = runtime().clock().deltaTime * turnSpeed;
    t.SetRotation(platform::Slerp(t.rotation(), platform::LookRotation(toTarget), turn));
  }
  if (hasTires) TurnTires();
  if (distanceBetweenObjects < accuracy) ArriveAtWaypoint();
}

float MySimpleWpSystem::SpeedAllowedAhead() const {
  constexpr float kClear = std::numeric_limits<float>::infinity();
  if (aheadObjectsLayer == 0) return kClear;
  const auto* physics = runtime().GetModule<platform::PhysicsWorld>();
  if (physics == nullptr) return kClear;
  const Transform& t = transform();
  platform::RaycastHit ahead;
  if (!physics->Raycast(t.position(), t.forward(), ahead, noseDistance + lookAheadDistance,
                        aheadObjectsLayer, platform::QueryTriggers::Ignore, rb.get())) {
    return kClear;
  }
  // The ray starts at the vehicle's origin, so the nose length comes off the hit distance. With a
  // nose of 2 m, a gap of 2.5 m and a hit at 10.5 m, 6 m are left, which a following time of 1 s
  // turns into 6 m/s. No room must be ruled out first, or a following time of 0 would give no
  // limit at all.
  const float room = ahead.distance - noseDistance - standingGap;
  if (room <= 0.0f) return 0.0f;
  return followingTime > 0.0f ? room / followingTime : kClear;
}

float MySimpleWpSystem::SpeedAllowedNow() {
  // The counter starts at 0, so the first call looks at once. With lookAheadSteps at 4 the next
  // three calls reuse that answer and the fourth looks again; 1 or less looks on every call.
  if (--stepsToLook_ <= 0) {
    allowedAhead_ = SpeedAllowedAhead();
    stepsToLook_ = lookAheadSteps;
  }
  return allowedAhead_;
}

void MySimpleWpSystem::ArriveAtWaypoint() {
  ++currentWayPoint;
  // With three waypoints, leaving index 2 gives 3, which is above 2: the end-of-route choice is
  // applied and the index returns to 0, even when the vehicle stops there.
  if (currentWayPoint > count - 1) {
    EndOfRoute();
    currentWayPoint = 0;
  }
  if (wayPointsAndEvents_.empty() || !callMyMethod) return;
  // The event of the waypoint now driven to.
  method = [self = Ref<MySimpleWpSystem>(this), index = static_cast<size_t>(currentWayPoint)] {
    // method is a public field and can be called later, so the vehicle and the index are tested at
    // the call, not when the callback is built.
    if (self && index < self->wayPointsAndEvents_.size()) {
      self->wayPointsAndEvents_[index].myEvent_.Invoke();
    }
  };
  MyMethodAtDesiredWp(method);
}

// First match wins: stop, loop, vanish and come back; otherwise the route starts again.
void MySimpleWpSystem::EndOfRoute() {
  if (stopAtDestinPoint) {
    isMoving = false;
    hasTires = false;
  } else if (loopedWaypoints) {
    if (resetToInitialPosition) {
      resetToInitialPosition = false;
      stopAtDestinPoint = false;
    }
  } else if (resetToInitialPosition) {
    gameObject().SetActive(false);
    // The vehicle comes back only through this delayed call, which has to fire while the object is
    // inactive. ResetInitialPosition sets the flag again, so the vehicle vanishes at the end of
    // every such round.
    InvokeLater("ResetInitialPosition", kResetDelay, [this] { ResetInitialPosition(); });
    resetToInitialPosition = false;
  }
}

void MySimpleWpSystem::MyMethodAtDesiredWp(const callMyDefinedMethod& callback) {
  if (callMyMethod && callback) callback();
}

void MySimpleWpSystem::SimplePrint() {
  platform::log::Info("Simple print");
}

void MySimpleWpSystem::ResetInitialPosition() {
  gameObject().SetActive(true);
  resetToInitialPosition = true;
  // ArriveAtWaypoint has already set the index to 0, so the vehicle reappears on its own target
  // and soon moves on to waypoint 1. Without a first waypoint it reappears where it vanished.
  if (const GameObject* first = WaypointAt(0)) {
    transform().SetPositionAndRotation(first->transform().position(),
                                       first->transform().rotation());
  }
}

void MySimpleWpSystem::SetDistanceBtwn_WPAndRoads() {
  // Checked before the task starts, so the steps after settling start none.
  if (!setWpAcordingToRoad) return;
  runtime().StartDetached(SettleOnRoadTask(this));
}

platform::ResumableTask<> MySimpleWpSystem::SettleOnRoadTask(Ref<MySimpleWpSystem> self) {
  const auto* physics = self->runtime().GetModule<platform::PhysicsWorld>();
  if (physics == nullptr) {
    platform::log::Error("\"" + self->name() +
                         "\" cannot settle its waypoints: the scene has no physics");
    // Clearing the flag keeps later physics steps from starting the task again and logging the
    // same error.
    self->StopProcess();
    co_return;
  }
  for (size_t k = 0; k < self->waypoints.size(); ++k) {
    if (GameObject* waypoint = self->waypoints[k].get()) {
      Transform& at = waypoint->transform();
      // The road is what the waypoint settles on: trigger volumes across it do not count.
      if (!physics->Raycast(at.position(), -at.up(), self->hitDown,
                            self->setHightOfWayPointsFromGround, platform::kAllLayers,
                            platform::QueryTriggers::Ignore)) {
        // The ray follows the waypoint's own down direction, but the drop is along world y. With a
        // reach of 0.3 m, a level waypoint 0.35 m above the road misses and sinks to 0.25 m, where
        // a further ray would hit.
        at.SetPosition(at.position() - Vec3(0.0f, kSinkStep, 0.0f));
      }
    }
    co_await platform::NextFrame();
    if (!self) co_return;
  }
  self->setWpAcordingToRoad = false;
}

void MySimpleWpSystem::SetHightOfAllwpFromGround() {
  if (!_setHightOfAllWayPointsFromGround || waypoints.empty()) return;
  // A route given in scene data may have no parent: its own length counts then.
  const GameObject* parent = waypointsParentObj.get();
  totalChildOFWaypoints =
      parent != nullptr ? parent->transform().childCount() : static_cast<int32_t>(waypoints.size());
  for (int32_t i = 0; i < totalChildOFWaypoints; ++i) SetMaxHightOfAllWaPoints(i);
}

void MySimpleWpSystem::SetMaxHightOfAllWaPoints(int32_t index) {
  GameObject* waypoint = WaypointAt(index);
  if (waypoint == nullptr) return;
  Vec3 position = waypoint->transform().position();
  position.y = setHightOfWayPointsFromGround;
  waypoint->transform().SetPosition(position);
}

void MySimpleWpSystem::RotateTyres() {
  if (movingBehaviourType == movingBehaviour::byTranslate) {
    // Degrees per physics step: speed 2 gives 1 here. Under force the body's real speed counts
    // too, so 4 m/s at speed 2 gives 4 * 2 * 0.25 = 2, and a missing body gives 0.
    tyreRotationSpeed = speed * 0.5f;
  } else {
    const platform::Rigidbody* body = rb.get();
    tyreRotationSpeed = (body ? platform::Magnitude(body->velocity()) : 0.0f) * speed * 0.25f;
  }
  // Each tyre turns in its own frame: its local rotation followed by the spin.
  const platform::Quat spin = platform::Euler(SpinAxis(tiresRotation) * tyreRotationSpeed);
  for (GameObject* tyre : {rearTyre3.get(), rearTyre4.get()}) {
    if (tyre != nullptr) {
      tyre->transform().SetLocalRotation(tyre->transform().localRotation() * spin);
    }
  }
}

// Beyond 15 degrees either side the front tyres steer out to full lock within a
// second of physics time; inside it they straighten from the last angle within a
// second. They spin in every case.
void MySimpleWpSystem::TurnTires() {
  const GameObject* target = WaypointAt(currentWayPoint);
  const Vec3 toTarget =
      target != nullptr ? target->transform().position() - transform().position() : Vec3(0.0f);
  const float theta = platform::SignedAngle(toTarget, transform().forward(), platform::kVec3Up);
  const float step = runtime().clock().fixedDeltaTime;
  if (theta < -kSteerDeadZone || theta > kSteerDeadZone) {
    // Each branch clears the other's timer, so steering out and straightening both start from
    // zero. After half a second out here turnLerp is 0.5 and the yaw 25 degrees.
    resetTurnLerp = 0.0f;
    turnLerp = platform::Clamp(turnLerp + step, 0.0f, 1.0f);
    frontTiresRotation += tyreRotationSpeed;
    // A waypoint to the right (negative angle) steers right: positive yaw.
    const float yaw = (theta < 0.0f ? kFullSteer : -kFullSteer) * turnLerp;
    SetFrontTyres(yaw);
    upDatedTurn = yaw;
  } else if (theta > -kSteerDeadZone && theta < kSteerDeadZone) {
    turnLerp = 0.0f;
    resetTurnLerp = platform::Clamp(resetTurnLerp + step, 0.0f, 1.0f);
    frontTiresRotation += tyreRotationSpeed;
    // upDatedTurn stays fixed while straightening, which makes the return linear: from 25 degrees,
    // half a second leaves 12.5.
    SetFrontTyres(upDatedTurn * (1.0f - resetTurnLerp));
  }
}

void MySimpleWpSystem::SetFrontTyres(float yaw) {
  // Built from the summed spin and the yaw on every call instead of being multiplied onto the
  // present rotation, as the rear tyres are; otherwise the yaw would add up step after step.
  const platform::Quat rotation = platform::Euler(frontTiresRotation, yaw, 0.0f);
  if (GameObject* tyre = frontTyre1.get()) tyre->transform().SetLocalRotation(rotation);
  if (GameObject* tyre = frontTyre2.get()) tyre->transform().SetLocalRotation(rotation);
}

GameObject* MySimpleWpSystem::WaypointAt(int32_t index) const {
  // Bounded by the list itself and not by count, which is set only when the last child has been
  // read.
  if (index < 0 || static_cast<size_t>(index) >= waypoints.size()) return nullptr;
  return waypoints[static_cast<size_t>(index)].get();
}

}  // namespace game
