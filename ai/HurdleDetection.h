#pragma once
// The obstacle logic of a self-driving vehicle, owned by its
// Vdc_ControlAssistant: four short rays ahead find obstacles, the vehicle
// steers away from far ones and brakes before near ones, stops near the
// player, and is put back on its route when it has stood still too long.

#include <array>
#include <cstdint>

#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

namespace game {

class Vdc_ControlAssistant;

// What one ray hit. It holds an object while the collider hit still exists.
struct HurdleRayHit {
  platform::Vec3 point{0.0f};
  platform::Vec3 normal{0.0f};
  float distance = 0.0f;
  platform::Ref<platform::Collider> collider;

  bool HoldsObject() const { return static_cast<bool>(collider); }
};

class HurdleDetection {
 public:
  // Rays 0 and 1 look right of the heading, rays 2 and 3 left.
  static constexpr size_t kRayCount = 4;
  static constexpr size_t kRightHandRays = 2;

  platform::Ref<Vdc_ControlAssistant> controlAssistant;  // the owner, set when it is made
  float raysAngle = 30.0f;                               // degrees, the spread of the rays
  float raysLength = 7.0f;          // m; detectionRadius / 1.2 from the start on
  uint32_t hurdleObjectsLayer = 0;  // layers that count as obstacles
  // Ray origin; the controller's centre-of-mass point when unset at the start.
  platform::Ref<platform::GameObject> rayEmitPoint;
  float detectionRadius = 7.0f;      // m
  float turnSpeedOnHurdle = 35.0f;   // steering away from an obstacle, per second
  float stopingDistance = 5.0f;      // m to an obstacle to brake at; sets the player distances
  float stayTime = 0.0f;             // s spent slower than 1 m/s, summed
  bool hurdleDetectionState = true;  // false pauses throttle, obstacles and steering
  HurdleRayHit hurdleHit;            // the latest ray
  HurdleRayHit rightRaysHit;         // the latest hit of a right-hand ray
  HurdleRayHit leftRaysHit;          // the latest hit of a left-hand ray
  platform::Ref<platform::Rigidbody> rb;

  void Start();
  // One physics step of obstacle handling.
  void DetectHurdle();
  // One physics step of the stand-still watchdog and the door button.
  void CalculateStayTime();
  // Casts the four rays; non-zero when one counted a hit in this call.
  float TurnAngleDecision();

  // The whole-degree angles of the rays, positive to the right.
  std::array<int32_t, kRayCount> RayAngles() const;
};

}  // namespace game
