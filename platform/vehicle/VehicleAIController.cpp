#include "platform/vehicle/VehicleAIController.h"

#include "platform/vehicle/VehicleSceneManager.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/core/Runtime.h"
#include "platform/log/Log.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleSceneManager.h"

namespace platform {
namespace {

constexpr float kDegreesToRadians = std::numbers::pi_v<float> / 180.0f;
constexpr float kRadiansToDegrees = 180.0f / std::numbers::pi_v<float>;
// A waypoint further round the route than this matters no more for braking.
constexpr size_t kCornersPlanned = 3;
// Path corners nearer each other than this (m) are one street corner.
constexpr float kMergeDistance = 5.0f;
// Slower than this (km/h) with the throttle down counts as not making way.
constexpr float kStuckSpeed = 3.0f;

Vec3 Flat(const Vec3& v) {
  return Vec3(v.x, 0.0f, v.z);
}

// Turn at corner b, 0..180 degrees, seen from above.
float TurnAt(const Vec3& a, const Vec3& b, const Vec3& c) {
  return Angle(Flat(b - a), Flat(c - b));
}

// Where p lies along segment a-b, 0..1, seen from above.
float Along(const Vec3& p, const Vec3& a, const Vec3& b) {
  const Vec3 ab = Flat(b - a);
  const float length = Dot(ab, ab);
  return length > 0.0f ? Clamp01(Dot(Flat(p - a), ab) / length) : 1.0f;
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
  navigationAgent->updatePosition = false;
}

void VehicleAIController::OnActivated() {
  if (VehicleController* car = vehicle_.get()) car->externalControl = true;
}

void VehicleAIController::OnDeactivated() {
  if (VehicleController* car = vehicle_.get()) Halt(*car);
}

void VehicleAIController::OnPhysicsTick() {
  VehicleController* car = vehicle_.get();
  if (car == nullptr || !car->acceptsInput || !car->externalControl) return;
  const float dt = runtime().clock().deltaTime;
  const NavMeshAgent* agent = navigationAgent.get();
  if (agent != nullptr && agent->isStopped) {
    Halt(*car);
    return;
  }
  if (reversingTimer_ > 0.0f) {
    BackOut(*car, dt);
    return;
  }
  const Vec3 position = transform().position();
  if (mode == Mode::ChaseTarget) {
    Chase(*car, position);
  } else {
    if (!BuildRoute()) {
      Halt(*car);
      return;
    }
    const size_t count = route_.size();
    currentWaypoint = Clamp(currentWaypoint, 0, static_cast<int32_t>(count) - 1);
    // Passed: near enough, or beyond the line across the route at the waypoint.
    for (size_t tries = 0; tries < count; ++tries) {
      const auto index = static_cast<size_t>(currentWaypoint);
      const Vec3& target = route_[index];
      const Vec3& before = route_[(index + count - 1) % count];
      const bool near = Distance(Flat(position), Flat(target)) < reachRadius;
      const bool beyond = count > 1 && Dot(Flat(position - target), Flat(target - before)) > 0.0f;
      if (!near && !beyond) break;
      currentWaypoint = static_cast<int32_t>((index + 1) % count);
    }
    DriveTo(*car, FollowRoute(position, static_cast<size_t>(currentWaypoint), true));
  }
  WatchForStuck(*car, dt);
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
    reportedNoRoute_ = true;
    return false;
  }
  reportedNoRoute_ = false;
  return true;
}

// Pure pursuit: aim at the point lookAhead (plus the distance of
// lookAheadTime) along the route from where the car is on it; go as fast as
// the next corners allow when braked for in time.
VehicleAIController::Plan VehicleAIController::FollowRoute(const Vec3& position, size_t next,
                                                           bool loop) const {
  const VehicleController& car = *vehicle_;
  const size_t count = route_.size();
  auto at = [&](size_t i) -> const Vec3& {
    return route_[loop ? i % count : std::min(i, count - 1)];
  };
  Vec3 previous = loop ? at(next + count - 1) : next > 0 ? route_[next - 1] : position;
  Vec3 cursor = Lerp(previous, at(next), Along(position, previous, at(next)));

  Plan plan;
  plan.speed = car.maximumSpeed;
  float reach = lookAhead + car.speed() / 3.6f * lookAheadTime;
  bool aimed = false;
  float travelled = 0.0f;
  for (size_t i = next; i < next + kCornersPlanned; ++i) {
    const Vec3& target = at(i);
    const float leg = Distance(Flat(cursor), Flat(target));
    if (!aimed && leg >= reach) {
      plan.aim = MoveTowards(cursor, target, reach);
      aimed = true;
    }
    reach -= leg;
    travelled += leg;
    if (!loop && i + 1 >= count) {  // the end of the route: no corner
      cursor = target;
      break;
    }
    // The corner's speed, reachable from here with planned braking.
    const float share = Clamp01(TurnAt(previous, target, at(i + 1)) / 90.0f);
    const float corner = Lerp(car.maximumSpeed, cornerSpeed, share) / 3.6f;
    const float allowed = std::sqrt(corner * corner + 2.0f * brakingDeceleration * travelled);
    plan.speed = std::min(plan.speed, allowed * 3.6f);
    previous = target;
    cursor = target;
  }
  if (!aimed) plan.aim = cursor;
  return plan;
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
  if (repathTimer_ <= 0.0f || !agent->hasPath()) {
    repathTimer_ = repathInterval;
    agent->SetDestination(goal);
  }
  // From the corner the agent steers at, to the end. The mesh turns a
  // street corner in two corners close together: they become one, moved off
  // the kerb the mesh hugs.
  route_.clear();
  route_.push_back(position);
  const std::vector<Vec3>& corners = agent->path().corners;
  const Vec3 steering = agent->steeringTarget();
  size_t first = corners.size();
  for (size_t i = 0; i < corners.size(); ++i) {
    if (corners[i] == steering) first = i;
  }
  for (size_t i = first; i < corners.size(); ++i) {
    const bool inner = i + 1 < corners.size();
    if (inner && route_.size() > 1 &&
        Distance(Flat(corners[i]), Flat(route_.back())) < kMergeDistance) {
      route_.back() = (route_.back() + corners[i]) * 0.5f;
    } else {
      route_.push_back(corners[i]);
    }
  }
  if (route_.size() < 2) route_.push_back(goal);  // no route: straight at it
  for (size_t i = 1; i + 1 < route_.size(); ++i) {
    const Vec3 in = Normalized(Flat(route_[i] - route_[i - 1]));
    const Vec3 out = Normalized(Flat(route_[i + 1] - route_[i]));
    route_[i] += Normalized(in - out) * cornerClearance;
  }

  Plan plan = FollowRoute(position, 1, false);
  // Brake to a stop at stopDistance from the target.
  const float gap = std::max(0.0f, Distance(Flat(position), Flat(goal)) - stopDistance);
  plan.speed = std::min(plan.speed, std::sqrt(2.0f * brakingDeceleration * gap) * 3.6f);
  DriveTo(car, plan);
}

void VehicleAIController::DriveTo(VehicleController& car, const Plan& plan) {
  const Transform& t = transform();
  const Vec3 forward = Flat(t.forward());
  const Vec3 toAim = Flat(plan.aim - t.position());
  const float distance = Magnitude(toAim);
  // The arc through the aim point: curvature 2 sin(a) / d.
  const float angle = distance > 0.01f ? SignedAngle(forward, toAim, kVec3Up) : 0.0f;
  const float curvature = 2.0f * std::sin(angle * kDegreesToRadians) / std::max(distance, 1.0f);
  const float wheelAngle = std::atan(curvature * car.wheelbase()) * kRadiansToDegrees;
  const float lock = std::max(car.steerAngleLimit(), 1.0f);
  car.steerInput = Clamp(wheelAngle / lock, -1.0f, 1.0f);

  // No faster than the arc allows; facing away from the aim (after a spin),
  // slow until it points there.
  const float arcSpeed =
      std::sqrt(lateralAcceleration / std::max(std::abs(curvature), 1e-4f)) * 3.6f;
  const float wanted =
      std::min(plan.speed, arcSpeed) * Clamp(1.0f - std::abs(angle) / 120.0f, 0.25f, 1.0f);
  const float gap = wanted - car.speed();
  car.direction = 1;
  car.clutchInput = 0.0f;
  car.handbrakeInput = 0.0f;
  if (gap > 0.0f) {
    car.throttleInput = Clamp01(gap / 8.0f + 0.2f);
    car.brakeInput = 0.0f;
  } else if (gap < -3.0f) {
    car.throttleInput = 0.0f;
    car.brakeInput = Clamp01(-gap / 12.0f);
  } else {
    car.throttleInput = 0.0f;
    car.brakeInput = 0.0f;
  }
  if (wanted < 0.5f) {
    car.throttleInput = 0.0f;
    car.brakeInput = 1.0f;
  }
}

void VehicleAIController::WatchForStuck(VehicleController& car, float dt) {
  if (car.throttleInput > 0.3f && car.speed() < kStuckSpeed) {
    stuckTimer_ += dt;
  } else {
    stuckTimer_ = 0.0f;
  }
  if (stuckTimer_ < stuckTime) return;
  stuckTimer_ = 0.0f;
  reversingTimer_ = reverseTime;
  // Backing out with the wheels the other way turns the nose towards the aim.
  reverseSteer_ = -car.steerInput;
  BackOut(car, 0.0f);
}

void VehicleAIController::BackOut(VehicleController& car, float dt) {
  reversingTimer_ -= dt;
  car.direction = -1;
  car.throttleInput = 0.7f;
  car.brakeInput = 0.0f;
  car.steerInput = reverseSteer_;
  if (reversingTimer_ > 0.0f) return;
  reversingTimer_ = 0.0f;
  car.direction = 1;
  car.throttleInput = 0.0f;
}

void VehicleAIController::Halt(VehicleController& car) {
  car.throttleInput = 0.0f;
  car.brakeInput = 1.0f;
  car.steerInput = 0.0f;
}

}  // namespace platform
