/*
 * Runs one car from the physics tick. A step yields if the car is not under its control, brakes
 * while the agent is stopped, continues a back-out, or fills route_ and drives along it. Both
 * modes rebuild route_ every time they drive, while currentWaypoint, repathTimer_ and the
 * inherited stuck and reversing state carry over. The stuck check comes last because it reads back
 * the inputs just applied.
 */
#include "platform/vehicle/VehicleAIController.h"

#include <algorithm>

#include "platform/core/Runtime.h"
#include "platform/log/Log.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleSceneManager.h"

namespace platform {
namespace {

// With more throttle than this and no way made, it is stuck.
constexpr float kTryingThrottle = 0.3f;

// Drops the height, so the gap to a chase target is measured along the ground: 20 m away leaves 12
// m to brake in at the default stopDistance of 8, however high the target stands.
Vec3 Flat(const Vec3& v) {
  return Vec3(v.x, 0.0f, v.z);
}

}  // namespace

void VehicleAIController::OnCreated() {
  vehicle_ = GetComponent<VehicleController>();
  if (!vehicle_) {
    log::Error("VehicleAIController on \"" + name() + "\" has no VehicleController beside it");
    return;
  }
  vehicle_->externalControl = true;
  if (!navigationAgent) navigationAgent = GetComponent<NavMeshAgent>();
  if (!navigationAgent) navigationAgent = &gameObject().AddComponent<NavMeshAgent>();
  // The agent only plans here; the car's own physics moves it, so the agent must not write the
  // transform.
  navigationAgent->updatePosition = false;
}

void VehicleAIController::OnActivated() {
  if (VehicleController* car = vehicle_.get()) car->externalControl = true;
}

void VehicleAIController::OnDeactivated() {
  // externalControl stays set, so the controller does not go back to reading the player's axes and
  // the full brake holds.
  if (VehicleController* car = vehicle_.get()) Halt(*car);
}

void VehicleAIController::OnPhysicsTick() {
  VehicleController* car = vehicle_.get();
  if (car == nullptr || !car->acceptsInput || !car->externalControl) return;
  const float dt = runtime().clock().deltaTime;
  const NavMeshAgent* agent = navigationAgent.get();
  // Tested before reversing(): a stop also puts a back-out on hold, since BackOut is not called
  // meanwhile.
  if (agent != nullptr && agent->isStopped) {
    Halt(*car);
    return;
  }
  if (reversing()) {
    Apply(*car, BackOut(dt));
    return;
  }
  const Vec3 position = transform().position();
  if (mode == Mode::ChaseTarget) {
    Chase(*car, position);
  } else if (BuildRoute()) {
    DriveRound(*car, position);
  } else {
    Halt(*car);
    return;
  }
  if (WatchForStuck(car->throttleInput > kTryingThrottle, car->speed(), car->steerInput, dt)) {
    // Starts reversing in the step that finds the car stuck; the zero charges no time to the
    // back-out.
    Apply(*car, BackOut(0.0f));
  }
}

bool VehicleAIController::BuildRoute() {
  route_.clear();
  const GameObject* container = waypointContainer.get();
  if (container != nullptr) {
    for (const Transform* child : container->transform().children()) {
      route_.push_back(child->position());
    }
  }
  if (route_.empty()) {
    // A racer spawns before its race hands it a route.
    if (!reportedNoRoute_) {
      log::Info("VehicleAIController on \"" + name() +
                "\" has no waypoints to follow yet; it waits");
    }
    // Keeps the message to one per wait, not one per step; finding a route arms it again.
    reportedNoRoute_ = true;
    return false;
  }
  reportedNoRoute_ = false;
  return true;
}

// Round the waypoints, back to the first after the last.
void VehicleAIController::DriveRound(VehicleController& car, const Vec3& position) {
  const size_t count = route_.size();
  // The index is public and the children can change between steps: with five waypoints, 7 becomes
  // 4 and -1 becomes 0. BuildRoute has made sure that there is at least one.
  currentWaypoint = Clamp(currentWaypoint, 0, static_cast<int32_t>(count) - 1);
  currentWaypoint = static_cast<int32_t>(
      PassPoints(route_, static_cast<size_t>(currentWaypoint), position, true));
  Apply(car, DriveTo(car, FollowRoute(car, route_, static_cast<size_t>(currentWaypoint), true)));
}

void VehicleAIController::Chase(VehicleController& car, const Vec3& position) {
  const GameObject* target = chaseTarget.get();
  if (target == nullptr) {
    auto* scene = runtime().GetModule<VehicleSceneManager>();
    if (scene != nullptr && scene->activePlayerVehicle)
      target = &scene->activePlayerVehicle->gameObject();
  }
  NavMeshAgent* agent = navigationAgent.get();
  if (target == nullptr || agent == nullptr) {
    Halt(car);
    return;
  }
  const Vec3 goal = target->transform().position();
  repathTimer_ -= runtime().clock().deltaTime;
  // Without a path it asks again every step instead of waiting for the timer.
  if (repathTimer_ <= 0.0f || !agent->hasPath()) {
    repathTimer_ = repathInterval;
    agent->SetDestination(goal);
  }
  // From the corner the agent steers at, to the end.
  route_.clear();
  route_.push_back(position);
  const std::vector<Vec3>& corners = agent->path().corners;
  const Vec3 steering = agent->steeringTarget();
  // Stays past the end if no corner equals the steering target exactly; then nothing is appended
  // and the goal itself becomes the route.
  size_t first = corners.size();
  for (size_t i = 0; i < corners.size(); ++i) {
    if (corners[i] == steering) first = i;
  }
  AppendPathCorners(route_, corners, first);
  if (route_.size() < 2) route_.push_back(goal);  // no route: straight at it
  SetCornersOffKerbs(route_, cornerClearance);

  // Starts at 1 because point 0 is the car's own position.
  Plan plan = FollowRoute(car, route_, 1, false);
  // Brake to a stop at stopDistance from the target.
  BrakeFor(plan, std::max(0.0f, Distance(Flat(position), Flat(goal)) - stopDistance), 0.0f);
  Apply(car, DriveTo(car, plan));
}

// Releases clutch and handbrake too, so that values left by an earlier driver cannot hold the car
// back.
void VehicleAIController::Apply(VehicleController& car, const DriveInputs& inputs) {
  car.steerInput = inputs.steer;
  car.direction = inputs.direction;
  car.clutchInput = 0.0f;
  car.handbrakeInput = 0.0f;
  car.throttleInput = inputs.throttle;
  car.brakeInput = inputs.brake;
}

void VehicleAIController::Halt(VehicleController& car) {
  car.throttleInput = 0.0f;
  car.brakeInput = 1.0f;
  car.steerInput = 0.0f;
}

}  // namespace platform
