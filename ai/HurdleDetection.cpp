/*
 * Turns ray hits into steering and brake inputs on the owner. DetectHurdle calls
 * TurnAngleDecision, which casts the rays and records the latest hit by side, then chooses between
 * avoiding an obstacle, stopping for the player and following the route. CalculateStayTime runs
 * after it in the owner's physics step and so has the last word on the door button.
 */
#include "ai/HurdleDetection.h"

#include "ai/Vdc_ControlAssistant.h"
#include "platform/core/Runtime.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/vehicle/VehicleController.h"

namespace game {
namespace {

constexpr float kStandingSpeed = 1.0f;      // m/s
constexpr float kLongestStay = 15.0f;       // s standing before a respawn
constexpr float kRespawnClearance = 12.0f;  // m: never respawn under the player's eyes
constexpr float kSteerMargin = 2.0f;        // m beyond the braking distance where steering starts

}  // namespace

void HurdleDetection::Start() {
  Vdc_ControlAssistant* owner = controlAssistant.get();
  if (owner == nullptr) return;
  rb = owner->rb;
  if (!rayEmitPoint && owner->carController) rayEmitPoint = owner->carController->centerOfMass;
  // The default radius of 7 m gives rays of about 5.83 m; a raysLength set beforehand is
  // overwritten.
  raysLength = detectionRadius / 1.2f;
}

// Rounding goes towards minus infinity: a spread of 30 gives 15, 10, -15 and -6 degrees, while 25
// gives 12, 8, -13 and -5.
std::array<int32_t, HurdleDetection::kRayCount> HurdleDetection::RayAngles() const {
  // Ray 0 mirrors ray 2, half the spread to the right, so the two outer rays
  // cover both front corners alike.
  return {platform::FloorToInt(raysAngle / 2.0f), platform::FloorToInt(raysAngle / 3.0f),
          platform::FloorToInt(-raysAngle / 2.0f), platform::FloorToInt(raysAngle / -5.0f)};
}

// Later hits replace earlier ones: if rays 0 and 3 both hit at the default spread, the left record
// is kept, the right one is cleared and the result is -6. A call without hits returns 0 and leaves
// both side records as they were. A missing owner or physics world also returns 0.
float HurdleDetection::TurnAngleDecision() {
  Vdc_ControlAssistant* owner = controlAssistant.get();
  if (owner == nullptr) return 0.0f;
  const auto* world = owner->runtime().GetModule<platform::PhysicsWorld>();
  if (world == nullptr) return 0.0f;
  const platform::Transform& vehicle = owner->transform();
  const platform::Vec3 origin =
      rayEmitPoint ? rayEmitPoint->transform().position() : vehicle.position();
  const platform::Vec3 up = vehicle.up();
  const platform::Vec3 forward = vehicle.forward();
  const std::array<int32_t, kRayCount> angles = RayAngles();
  float result = 0.0f;
  for (size_t entry = 0; entry < kRayCount; ++entry) {
    const float angle = static_cast<float>(angles[entry]);
    const platform::Vec3 direction = platform::Rotate(platform::AngleAxis(angle, up), forward);
    platform::RaycastHit hit;
    // Trigger volumes are no obstacles, and the vehicle does not see itself.
    if (!world->Raycast(origin, direction, hit, raysLength, hurdleObjectsLayer,
                        platform::QueryTriggers::Ignore, rb.get())) {
      hurdleHit = {};
      continue;
    }
    hurdleHit = HurdleRayHit{hit.point, hit.normal, hit.distance, hit.collider};
    const bool rightHand = entry < kRightHandRays;
    // The ray's angle; one straight ahead still reports its side.
    result = angle != 0.0f ? angle : (rightHand ? 1.0f : -1.0f);
    if (rightHand) {
      rightRaysHit = hurdleHit;
      leftRaysHit = {};
    } else {
      leftRaysHit = hurdleHit;
      rightRaysHit = {};
    }
  }
  return result;
}

void HurdleDetection::DetectHurdle() {
  Vdc_ControlAssistant* owner = controlAssistant.get();
  if (owner == nullptr) return;
  WaypointSystemVdc& driver = owner->waypointSystemVdc;
  const float dt = owner->runtime().clock().deltaTime;
  if (TurnAngleDecision() != 0.0f) {
    const bool right = rightRaysHit.HoldsObject();
    const bool left = leftRaysHit.HoldsObject();
    platform::Vec3 target(0.0f);
    if (right || left) {
      driver.followWaypoints = false;
      target = right ? rightRaysHit.point : leftRaysHit.point;
    }
    const float distance = owner->DistanceFromTarget(target);
    // With stopingDistance at 5, the vehicle steers beyond 7 m and brakes at 5 m or less; between
    // the two, neither input is changed here.
    if (distance > stopingDistance + kSteerMargin) {
      // The steering is set outright, not accumulated: a 0.02 s step at 35 per second gives 0.7,
      // and the clamp caps longer steps at 1.
      const float away = platform::Clamp(dt * turnSpeedOnHurdle, 0.0f, 1.0f);
      if (right) {
        owner->SetSteerInput(-away);
      } else if (left) {
        owner->SetSteerInput(away);
      }
    }
    if (distance <= stopingDistance) owner->ApplyBrakeInput();
  } else if (owner->DistanceFromPlayer() <= stopingDistance * 0.5f) {
    driver.followWaypoints = false;
    owner->ApplyBrakeInput();
  } else {
    owner->ReleaseBrake();
    driver.followWaypoints = true;
    owner->RelaxSteering();
    owner->EnableDisableDoorEnterButton(false);
  }
  if (!rightRaysHit.HoldsObject() && !leftRaysHit.HoldsObject()) {
    owner->ReleaseBrake();
    owner->RelaxSteering();
  }
}

void HurdleDetection::CalculateStayTime() {
  Vdc_ControlAssistant* owner = controlAssistant.get();
  if (owner == nullptr) return;
  const float speed = rb ? platform::Magnitude(rb->velocity()) : 0.0f;
  if (speed < kStandingSpeed) {
    stayTime += owner->runtime().clock().deltaTime;
    if (stayTime > kLongestStay) {
      if (owner->DistanceFromPlayer() > kRespawnClearance) {
        owner->waypointSystemVdc.ReSpawnVehicle();
      }
      // Cleared even when the player was too near for a respawn, so the next attempt needs another
      // 15 s of standing. Driving off does not clear the sum.
      stayTime = 0.0f;
    }
  }
  // A stopingDistance of 5 shows the button within about 3.33 m; with no player the distance is
  // infinite and it stays hidden.
  const double doorReach = static_cast<double>(stopingDistance) / 1.5;
  owner->EnableDisableDoorEnterButton(static_cast<double>(owner->DistanceFromPlayer()) <=
                                      doorReach);
}

}  // namespace game
