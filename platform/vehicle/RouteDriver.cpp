/*
 * Drives a car along a list of points. PassPoints advances the index of the next point,
 * FollowRoute condenses the route ahead into a Plan of aim point and speed, and DriveTo turns that
 * Plan into steering, throttle and brake. WatchForStuck starts a reversing spell that BackOut then
 * plays out, both working on the same timer and steer. AppendPathCorners and SetCornersOffKerbs
 * shape a route's points. Plan speeds are km/h and are converted to m/s inside the formulas.
 */
#include "platform/vehicle/RouteDriver.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/core/Transform.h"
#include "platform/vehicle/VehicleController.h"

namespace platform {
namespace {

constexpr float kDegreesToRadians = std::numbers::pi_v<float> / 180.0f;
constexpr float kRadiansToDegrees = 180.0f / std::numbers::pi_v<float>;
// A route point further on than this matters no more for braking.
constexpr size_t kCornersPlanned = 3;
constexpr float kReverseThrottle = 0.7f;
// Path corners nearer each other than this (m) are one street corner.
constexpr float kMergeDistance = 5.0f;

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
  // A segment without length counts as fully travelled, which also avoids dividing by zero.
  return length > 0.0f ? Clamp01(Dot(Flat(p - a), ab) / length) : 1.0f;
}

}  // namespace

// At most one lap is skipped per call, so a loop lying wholly within reach still ends the search.
// Without loop the result can equal route.size(), meaning that no point is left.
size_t RouteDriver::PassPoints(const std::vector<Vec3>& route, size_t next, const Vec3& position,
                               bool loop) const {
  const size_t count = route.size();
  for (size_t tries = 0; tries < count && next < count; ++tries) {
    const Vec3& target = route[next];
    const Vec3& before = loop       ? route[(next + count - 1) % count]
                         : next > 0 ? route[next - 1]
                                    : position;
    const bool near = Distance(Flat(position), Flat(target)) < reachRadius;
    // Past the line through the target square to its incoming leg, so a car that swings wide of
    // reachRadius still moves on.
    const bool beyond = count > 1 && Dot(Flat(position - target), Flat(target - before)) > 0.0f;
    if (!near && !beyond) break;
    next = loop ? (next + 1) % count : next + 1;
  }
  return next;
}

// The route must not be empty, since at() wraps by its count or clamps to its last point.
RouteDriver::Plan RouteDriver::FollowRoute(const VehicleController& car,
                                           const std::vector<Vec3>& route, size_t next, bool loop,
                                           float endSpeed) const {
  const Vec3 position = car.transform().position();
  const size_t count = route.size();
  auto at = [&](size_t i) -> const Vec3& {
    return route[loop ? i % count : std::min(i, count - 1)];
  };
  Vec3 previous = loop ? at(next + count - 1) : next > 0 ? route[next - 1] : position;
  // Starts from the car's place along the current leg, so the look-ahead is measured on the route
  // even when the car is beside it.
  Vec3 cursor = Lerp(previous, at(next), Along(position, previous, at(next)));

  Plan plan;
  plan.speed = car.maximumSpeed;
  // 72 km/h is 20 m/s, so a lookAheadTime of 0.5 would add 10 m.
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
    // The rest carries over to the next leg: a reach of 12 m after a leg of 5 leaves 7.
    reach -= leg;
    travelled += leg;
    if (!loop && i + 1 >= count) {  // the end of the route: no corner
      BrakeFor(plan, travelled, endSpeed);
      cursor = target;
      break;
    }
    // The corner's speed, reachable from here with planned braking.
    const float share = Clamp01(TurnAt(previous, target, at(i + 1)) / 90.0f);
    // A 45 degree turn gives a speed midway between maximumSpeed and cornerSpeed; 90 degrees or
    // more gives cornerSpeed itself.
    BrakeFor(plan, travelled, Lerp(car.maximumSpeed, cornerSpeed, share));
    previous = target;
    cursor = target;
  }
  // The reach went beyond the legs examined, so the last point looked at becomes the aim.
  if (!aimed) plan.aim = cursor;
  return plan;
}

// Finds the highest speed now that can still drop to `speed` within the distance. For 36 km/h (10
// m/s) after 37.5 m at 4 m/s², the root of 100 + 300 is 20 m/s, or 72 km/h. Taking the minimum
// lets the strictest of several calls win.
void RouteDriver::BrakeFor(Plan& plan, float distance, float speed) const {
  const float reached = speed / 3.6f;
  const float allowed = std::sqrt(reached * reached + 2.0f * brakingDeceleration * distance);
  plan.speed = std::min(plan.speed, allowed * 3.6f);
}

DriveInputs RouteDriver::DriveTo(const VehicleController& car, const Plan& plan) const {
  const Transform& t = car.transform();
  const Vec3 forward = Flat(t.forward());
  const Vec3 toAim = Flat(plan.aim - t.position());
  const float distance = Magnitude(toAim);
  // The arc through the aim point: curvature 2 sin(a) / d.
  const float angle = distance > 0.01f ? SignedAngle(forward, toAim, kVec3Up) : 0.0f;
  const float curvature = 2.0f * std::sin(angle * kDegreesToRadians) / std::max(distance, 1.0f);
  // Treats the car as a single-track model: curvature 0.1 with a 3 m wheelbase asks for atan(0.3),
  // about 16.7 degrees.
  const float wheelAngle = std::atan(curvature * car.wheelbase()) * kRadiansToDegrees;
  const float lock = std::max(car.steerAngleLimit(), 1.0f);
  DriveInputs inputs;
  inputs.steer = Clamp(wheelAngle / lock, -1.0f, 1.0f);

  // No faster than the arc allows; facing away from the aim (after a spin),
  // slow until it points there.
  const float arcSpeed =
      std::sqrt(lateralAcceleration / std::max(std::abs(curvature), 1e-4f)) * 3.6f;
  // At 60 degrees off the aim half the speed remains; from 90 degrees on it stays at a quarter.
  const float wanted =
      std::min(plan.speed, arcSpeed) * Clamp(1.0f - std::abs(angle) / 120.0f, 0.25f, 1.0f);
  const float gap = wanted - car.speed();
  // Throttle starts above 0.2 and is full at a gap of 6.4 km/h. Up to 3 km/h too fast the car just
  // rolls, which keeps it from flicking between the pedals.
  if (gap > 0.0f) {
    inputs.throttle = Clamp01(gap / 8.0f + 0.2f);
  } else if (gap < -3.0f) {
    inputs.brake = Clamp01(-gap / 12.0f);
  }
  // Overrides the pedals above, so that a planned stop ends in full braking instead of a creep.
  if (wanted < 0.5f) {
    inputs.throttle = 0.0f;
    inputs.brake = 1.0f;
  }
  return inputs;
}

// True only in the call that starts a reversing spell. The slow time must be unbroken: one call at
// kStuckSpeed or more resets it.
bool RouteDriver::WatchForStuck(bool wantsWay, float kmh, float steer, float dt) {
  if (wantsWay && kmh < kStuckSpeed) {
    stuckTimer_ += dt;
  } else {
    stuckTimer_ = 0.0f;
  }
  if (stuckTimer_ < stuckTime) return false;
  stuckTimer_ = 0.0f;
  reversingTimer_ = reverseTime;
  // Backing out with the wheels the other way turns the nose towards the aim.
  reverseSteer_ = -steer;
  return true;
}

DriveInputs RouteDriver::BackOut(float dt) {
  reversingTimer_ -= dt;
  DriveInputs inputs;
  inputs.steer = reverseSteer_;
  if (reversingTimer_ > 0.0f) {
    inputs.direction = -1;
    inputs.throttle = kReverseThrottle;
    return inputs;
  }
  // The call that ends the spell sets neither direction nor throttle, but still holds the reversed
  // steer.
  reversingTimer_ = 0.0f;
  return inputs;
}

void RouteDriver::AppendPathCorners(std::vector<Vec3>& route, const std::vector<Vec3>& corners,
                                    size_t first) {
  for (size_t i = first; i < corners.size(); ++i) {
    // The final corner is not merged, so the destination stays exact; the size check likewise
    // protects the route's first point from being averaged away.
    const bool inner = i + 1 < corners.size();
    if (inner && route.size() > 1 &&
        Distance(Flat(corners[i]), Flat(route.back())) < kMergeDistance) {
      route.back() = (route.back() + corners[i]) * 0.5f;
    } else {
      route.push_back(corners[i]);
    }
  }
}

void RouteDriver::SetCornersOffKerbs(std::vector<Vec3>& route, float clearance, float minTurn) {
  for (size_t i = 1; i + 1 < route.size(); ++i) {
    if (minTurn > 0.0f && TurnAt(route[i - 1], route[i], route[i + 1]) < minTurn) continue;
    const Vec3 in = Normalized(Flat(route[i] - route[i - 1]));
    const Vec3 out = Normalized(Flat(route[i + 1] - route[i]));
    // Incoming minus outgoing direction points to the outside of the bend: east then north moves
    // the corner south-east. Corners shift in place, so the next one measures its incoming leg
    // from the moved point.
    route[i] += Normalized(in - out) * clearance;
  }
}

}  // namespace platform
