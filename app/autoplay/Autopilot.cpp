#include "app/autoplay/Autopilot.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/vehicle/VehicleController.h"

namespace game::autoplay {
namespace {

using platform::Vec3;

constexpr float kRollingSpeed = 4.0f;      // km/h: below this a brake pedal would reverse
constexpr float kBoostMargin = 20.0f;      // km/h below the road's speed that calls for nitro
constexpr float kStraightSteer = 0.1f;     // at most this much steering with nitro on
constexpr float kBoostPlanSpeed = 100.0f;  // km/h the road ahead must allow for nitro
constexpr float kBoostFromSpeed = 40.0f;   // km/h it must be doing for nitro
constexpr float kCorridor = 2.4f;          // m either side of its line a vehicle is in the way
constexpr float kMinimumRange = 12.0f;     // m ahead it looks for vehicles at a standstill
constexpr float kHeadwaySeconds = 2.5f;    // s of travel ahead it looks for vehicles
constexpr float kMinimumGap = 7.0f;        // m it keeps behind a vehicle, centre to centre
constexpr float kSwerveStep = 1.5f;        // m between the lines it tries when swerving
constexpr float kSwerveRate = 4.0f;        // m/s it moves sideways at when it swerves

Vec3 Flat(const Vec3& v) {
  return Vec3(v.x, 0.0f, v.z);
}

// Where p lies along a-b, 0..1, seen from above.
float Along(const Vec3& p, const Vec3& a, const Vec3& b) {
  const Vec3 ab = Flat(b - a);
  const float length = platform::Dot(ab, ab);
  return length > 0.0f ? platform::Clamp01(platform::Dot(Flat(p - a), ab) / length) : 1.0f;
}

// On the ground, facing +Z the right is +X.
Vec3 RightOf(const Vec3& heading) {
  return Vec3(heading.z, 0.0f, -heading.x);
}

float FlatDistance(const Vec3& a, const Vec3& b) {
  return platform::Distance(Flat(a), Flat(b));
}

}  // namespace

// A finish line or a checkpoint is driven through, not passed beside.
Autopilot::Autopilot() {
  reachRadius = 3.0f;
}

void Autopilot::SetRoute(const std::vector<Vec3>& points, float endSpeed) {
  route_ = points;
  endSpeed_ = endSpeed;
  next_ = 1;
}

float Autopilot::DistanceFromRoute(const Vec3& p) const {
  if (route_.empty()) return 0.0f;
  if (RouteDone()) return FlatDistance(p, route_.back());
  float nearest = FlatDistance(p, route_[next_]);
  for (size_t i = next_; i < route_.size(); ++i) {
    const Vec3& a = route_[i - 1];
    const Vec3& b = route_[i];
    nearest = std::min(nearest, FlatDistance(p, platform::Lerp(a, b, Along(p, a, b))));
  }
  return nearest;
}

DriveCommand Autopilot::Drive(const platform::VehicleController& car, float dt) {
  if (reversing()) return Controls(car, BackOut(dt));
  next_ = PassPoints(route_, next_, car.transform().position(), false);
  if (RouteDone()) {
    platform::DriveInputs stop;
    stop.brake = 1.0f;
    return Controls(car, stop);
  }
  Plan plan = FollowRoute(car, route_, next_, false, endSpeed_);
  plan.speed = std::min(plan.speed, topSpeed);
  // Held up behind a vehicle it cannot pass counts as stuck too.
  const bool wantsWay = plan.speed > kStuckSpeed;
  Avoid(car, plan, dt);
  platform::DriveInputs inputs = DriveTo(car, plan);
  // The start countdown holds the car: that is no reason to back out.
  if (WatchForStuck(car.acceptsInput && wantsWay, car.speed(), inputs.steer, dt)) {
    inputs = BackOut(0.0f);
  }
  DriveCommand command = Controls(car, inputs);
  command.boost = Boost(car, plan, command);
  return command;
}

void Autopilot::Apply(platform::Input& input, const DriveCommand& command) {
  input.SetVirtualAxis("Horizontal", command.steer);
  input.SetVirtualAxis("Vertical", command.pedal);
  input.SetKey(platform::Key::LeftShift, command.boost);
}

// "Vertical" drives along the car's direction and brakes against it; pressed
// against a car at a standstill it selects the other direction. So reversing
// is the pedal pressed back, and a brake waits for a car that rolls forwards.
DriveCommand Autopilot::Controls(const platform::VehicleController& car,
                                 const platform::DriveInputs& inputs) {
  DriveCommand command;
  command.steer = inputs.steer;
  if (inputs.direction < 0) {
    command.pedal = -inputs.throttle;
  } else if (inputs.throttle > 0.0f) {
    command.pedal = inputs.throttle;
  } else if (car.forwardSpeed() > kRollingSpeed) {
    command.pedal = -inputs.brake;
  }
  return command;
}

// Nitro kicks hard: only under way on a long straight, well below the speed
// the road allows. Never from a standstill either: a car held by a start
// countdown keeps the boost it had when the hold began.
bool Autopilot::Boost(const platform::VehicleController& car, const Plan& plan,
                      const DriveCommand& command) {
  return car.acceptsInput && car.direction > 0 && command.pedal > 0.0f &&
         car.speed() >= kBoostFromSpeed && plan.speed >= kBoostPlanSpeed &&
         plan.speed - car.forwardSpeed() > kBoostMargin && std::abs(command.steer) < kStraightSteer;
}

// A vehicle counts when it lies ahead within the range the car covers in
// kHeadwaySeconds, within kCorridor of the line it drives on, and it is not
// pulling away. The car keeps to the route when that is clear, else to the
// side it passes on, else swerves to a clear side that is drivable; with no
// clear side it falls in behind the nearest one.
void Autopilot::Avoid(const platform::VehicleController& car, Plan& plan, float dt) {
  const Vec3 position = car.transform().position();
  const Vec3 ahead = Flat(plan.aim - position);
  if (platform::Magnitude(ahead) < 0.01f) return;
  const Vec3 heading = platform::Normalized(ahead);
  const Vec3 right = RightOf(heading);
  const float speed = std::max(car.forwardSpeed(), 0.0f) / 3.6f;
  const float range = kMinimumRange + speed * kHeadwaySeconds;

  struct Blocker {
    float along = 0.0f;
    float speed = 0.0f;  // m/s along the heading
  };
  auto nearestIn = [&](float offset, Blocker& blocker) {
    bool found = false;
    for (const Obstacle& other : obstacles) {
      const Vec3 to = Flat(other.position - position);
      const float along = platform::Dot(to, heading);
      const float side = platform::Dot(to, right);
      const float otherSpeed = platform::Dot(other.velocity, heading);
      if (along <= 0.0f || along > range || std::abs(side - offset) > kCorridor) continue;
      if (otherSpeed >= speed && along > kMinimumGap) continue;
      if (!found || along < blocker.along) blocker = {along, otherSpeed};
      found = true;
    }
    return found;
  };
  auto passable = [&](float offset) {
    Blocker ignored;
    if (nearestIn(offset, ignored)) return false;
    if (!drivable || offset == 0.0f) return true;
    return drivable(position + heading * (range * 0.5f) + right * offset) &&
           drivable(position + heading * range + right * offset);
  };

  // The route if clear, else the side it is passing on, else the nearest
  // clear line, in steps of kSwerveStep either side.
  float target = passTarget_;
  if (passable(0.0f)) {
    target = 0.0f;
  } else if (target == 0.0f || !passable(target)) {
    for (float step = kSwerveStep; step <= passOffset * 2.0f + 0.01f; step += kSwerveStep) {
      if (passable(-step)) {
        target = -step;
        break;
      }
      if (passable(step)) {
        target = step;
        break;
      }
    }
  }
  passTarget_ = target;
  offset_ = platform::MoveTowards(offset_, target, kSwerveRate * dt);
  plan.aim += right * offset_;
  Blocker blocker;
  if (nearestIn(offset_, blocker)) {
    const float room = std::max(0.0f, blocker.along - kMinimumGap);
    const float behind =
        std::max(0.0f, blocker.speed) + std::sqrt(2.0f * brakingDeceleration * room);
    plan.speed = std::min(plan.speed, behind * 3.6f);
  }
}

}  // namespace game::autoplay
