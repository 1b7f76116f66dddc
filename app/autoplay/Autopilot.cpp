#include "app/autoplay/Autopilot.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/vehicle/VehicleController.h"

namespace game::autoplay {
namespace {

using platform::Vec3;

constexpr float kDegreesToRadians = std::numbers::pi_v<float> / 180.0f;
constexpr float kRadiansToDegrees = 180.0f / std::numbers::pi_v<float>;
constexpr float kStuckSpeed = 3.0f;             // km/h: slower than this, wanting to go, is stuck
constexpr float kRollingSpeed = 4.0f;           // km/h: below this a brake pedal would reverse
constexpr float kBoostMargin = 20.0f;           // km/h below the wanted speed that calls for nitro
constexpr float kStraightSteer = 0.1f;          // at most this much steering with nitro on
constexpr float kBoostPlanSpeed = 100.0f;       // km/h the road ahead must allow for nitro
constexpr float kBoostFromSpeed = 40.0f;        // km/h it must be doing for nitro
constexpr float kFacingAngle = 60.0f;           // degrees off the aim beyond which it slows to turn
constexpr float kStraightOn = 5.0f;             // degrees of turn below which a point is no corner
constexpr float kArcStep = 15.0f;               // degrees of arc between two route points
constexpr float kTurnBack = 120.0f;             // degrees of turn that no arc rounds
constexpr float kNoTurn = Autopilot::kThrough;  // km/h: the speed of a point off the arcs
constexpr float kCorridor = 2.4f;               // m either side of its line a vehicle is in the way
constexpr float kMinimumRange = 12.0f;          // m ahead it looks for vehicles at a standstill
constexpr float kHeadwaySeconds = 2.5f;         // s of travel ahead it looks for vehicles
constexpr float kMinimumGap = 7.0f;             // m it keeps behind a vehicle, centre to centre
constexpr float kBrakeSteerShare = 0.7f;        // of the brake given up at full steering lock
constexpr float kSwerveStep = 1.5f;             // m between the lines it tries when swerving
constexpr float kSwerveRate = 4.0f;             // m/s it moves sideways at when it swerves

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

void Autopilot::SetRoute(const std::vector<Vec3>& points, float endSpeed) {
  route_.clear();
  turnSpeed_.clear();
  next_ = 1;
  if (points.empty()) return;
  route_.push_back(points.front());
  turnSpeed_.push_back(kNoTurn);
  for (size_t i = 1; i + 1 < points.size(); ++i) AddCorner(points[i - 1], points[i], points[i + 1]);
  if (points.size() < 2) return;
  route_.push_back(points.back());
  turnSpeed_.push_back(endSpeed);
}

// An arc of cornerRadius tangent to both legs, on at most half of each, in
// steps of kArcStep degrees; a shorter leg gets a tighter arc and a lower speed.
void Autopilot::AddCorner(const Vec3& before, const Vec3& corner, const Vec3& after) {
  const Vec3 in = Flat(corner - before);
  const Vec3 out = Flat(after - corner);
  const float turn = platform::Angle(in, out);
  const float room = 0.5f * std::min(platform::Magnitude(in), platform::Magnitude(out));
  if (turn < kStraightOn || room < 0.01f) {
    route_.push_back(corner);
    turnSpeed_.push_back(kNoTurn);
    return;
  }
  // Turning back, it drives up to the point itself (a checkpoint, say) and
  // turns round there.
  if (turn > kTurnBack) {
    route_.push_back(corner);
    turnSpeed_.push_back(slowestTurn);
    return;
  }
  const float halfTurn = std::tan(0.5f * turn * kDegreesToRadians);
  const float tangent = std::min(cornerRadius * halfTurn, room);
  const float radius = tangent / halfTurn;
  const float speed = std::max(slowestTurn, std::sqrt(lateralAcceleration * radius) * 3.6f);
  const float side = platform::SignedAngle(in, out, platform::kVec3Up) > 0.0f ? 1.0f : -1.0f;
  const Vec3 start = corner - platform::Normalized(in) * tangent;
  const Vec3 centre = start + RightOf(platform::Normalized(in)) * (side * radius);
  const int steps = std::max(1, static_cast<int>(std::ceil(turn / kArcStep)));
  for (int k = 0; k <= steps; ++k) {
    const float swept = side * turn * static_cast<float>(k) / static_cast<float>(steps);
    route_.push_back(
        centre + platform::Rotate(platform::AngleAxis(swept, platform::kVec3Up), start - centre));
    turnSpeed_.push_back(speed);
  }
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
  if (reverseTimer_ > 0.0f) return BackOut(dt);
  const Vec3 position = car.transform().position();
  PassPoints(position);
  if (RouteDone()) {
    DriveCommand stop;
    if (car.forwardSpeed() > kRollingSpeed) stop.pedal = -1.0f;
    return stop;
  }
  Plan plan = PlanAhead(position, car.speed(), car.maximumSpeed);
  // Held up behind a vehicle it cannot pass counts as stuck too.
  const bool wantsWay = plan.speed > kStuckSpeed;
  Avoid(car, plan, dt);
  const DriveCommand command = Follow(car, plan);
  lastSteer_ = command.steer;
  // The start countdown holds the car: that is no reason to back out.
  if (car.acceptsInput) {
    WatchForStuck(wantsWay, car.speed(), dt);
  } else {
    stuckTimer_ = 0.0f;
  }
  return command;
}

void Autopilot::Apply(platform::Input& input, const DriveCommand& command) {
  input.SetVirtualAxis("Horizontal", command.steer);
  input.SetVirtualAxis("Vertical", command.pedal);
  input.SetKey(platform::Key::LeftShift, command.boost);
}

// Passed: near enough, or beyond the line across the route at the point.
void Autopilot::PassPoints(const Vec3& position) {
  while (next_ < route_.size()) {
    const Vec3& target = route_[next_];
    const Vec3& before = route_[next_ - 1];
    const bool near = FlatDistance(position, target) < reachRadius;
    const bool beyond = platform::Dot(Flat(position - target), Flat(target - before)) > 0.0f;
    if (!near && !beyond) return;
    ++next_;
  }
}

// The aim lies `reach` metres along the route from the car's place on it,
// past the end along the last leg; the speed is the least that lets it slow
// for each turn ahead in time.
Autopilot::Plan Autopilot::PlanAhead(const Vec3& position, float kmh, float carTopSpeed) const {
  const float top = std::min(topSpeed, carTopSpeed);
  const Vec3& start = route_[next_ - 1];
  Vec3 cursor = platform::Lerp(start, route_[next_], Along(position, start, route_[next_]));
  Plan plan;
  plan.speed = top;
  float reach = lookAhead + kmh / 3.6f * lookAheadTime;
  bool aimed = false;
  float travelled = 0.0f;
  for (size_t i = next_; i < route_.size() && travelled < plannedDistance; ++i) {
    const Vec3& target = route_[i];
    const float leg = FlatDistance(cursor, target);
    if (!aimed && leg >= reach) {
      plan.aim = platform::MoveTowards(cursor, target, reach);
      aimed = true;
    }
    reach -= leg;
    travelled += leg;
    cursor = target;
    const float turn = std::min(turnSpeed_[i], top) / 3.6f;
    const float allowed = std::sqrt(turn * turn + 2.0f * brakingDeceleration * travelled);
    plan.speed = std::min(plan.speed, allowed * 3.6f);
  }
  if (!aimed) {
    const Vec3 last = route_.back() - route_[route_.size() - 2];
    plan.aim = cursor + platform::Normalized(Flat(last)) * std::max(reach, 0.0f);
  }
  return plan;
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

// Along the arc through the aim, no faster than the arc allows; facing away
// from the aim it slows until it points there.
DriveCommand Autopilot::Follow(const platform::VehicleController& car, const Plan& plan) const {
  const platform::Transform& t = car.transform();
  const Vec3 toAim = Flat(plan.aim - t.position());
  const float distance = platform::Magnitude(toAim);
  const float angle =
      distance > 0.01f ? platform::SignedAngle(Flat(t.forward()), toAim, platform::kVec3Up) : 0.0f;
  const float curvature = 2.0f * std::sin(angle * kDegreesToRadians) / std::max(distance, 1.0f);
  const float wheelAngle = std::atan(curvature * car.wheelbase()) * kRadiansToDegrees;
  DriveCommand command;
  command.steer = platform::Clamp(wheelAngle / std::max(car.steerAngleLimit(), 1.0f), -1.0f, 1.0f);

  const float arcSpeed =
      std::sqrt(lateralAcceleration / std::max(std::abs(curvature), 1e-4f)) * 3.6f;
  const float wanted =
      std::min(plan.speed, arcSpeed) *
      platform::Clamp(1.0f - (std::abs(angle) - kFacingAngle) / 90.0f, 0.25f, 1.0f);
  // Signed, so rolling backwards calls for throttle, not for a brake that would reverse.
  const float gap = wanted - car.forwardSpeed();
  if (gap > 0.0f) {
    command.pedal = platform::Clamp01(gap / 6.0f + 0.25f);
  } else if (gap < -2.0f && car.forwardSpeed() > kRollingSpeed) {
    // Hard braking with the wheels turned spins the car: the more it steers, the less it brakes.
    const float grip = 1.0f - kBrakeSteerShare * std::abs(command.steer);
    command.pedal = -std::min(platform::Clamp01(-gap / 3.0f), grip);
  }
  // Nitro kicks hard: only under way on a long straight. Never from a
  // standstill either: a car held by a start countdown keeps the boost it had
  // when the hold began.
  command.boost = car.acceptsInput && car.direction > 0 && car.speed() >= kBoostFromSpeed &&
                  plan.speed >= kBoostPlanSpeed && gap > kBoostMargin &&
                  std::abs(command.steer) < kStraightSteer;
  return command;
}

DriveCommand Autopilot::BackOut(float dt) {
  reverseTimer_ -= dt;
  DriveCommand command;
  command.steer = reverseSteer_;
  command.pedal = -1.0f;
  if (reverseTimer_ <= 0.0f) reverseTimer_ = 0.0f;
  return command;
}

// Backing out with the wheels the other way turns the nose towards the aim.
void Autopilot::WatchForStuck(bool wantsWay, float kmh, float dt) {
  if (wantsWay && kmh < kStuckSpeed) {
    stuckTimer_ += dt;
  } else {
    stuckTimer_ = 0.0f;
  }
  if (stuckTimer_ < stuckTime) return;
  stuckTimer_ = 0.0f;
  reverseTimer_ = reverseTime;
  reverseSteer_ = -lastSteer_;
}

}  // namespace game::autoplay
