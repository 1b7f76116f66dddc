/*
 * Poses the visible wheel each frame from what the last physics steps left. OnTick takes the
 * suspension length through bulletWheel, the roll from rpm and the steering from steerAngle.
 */
#include "platform/vehicle/WheelCollider.h"

#include <cmath>
#include <numbers>

#include <BulletDynamics/Vehicle/btWheelInfo.h>

#include "platform/core/Runtime.h"
#include "platform/vehicle/RaycastVehicle.h"
#include "platform/vehicle/VehicleController.h"

namespace platform {
namespace {

// Takes degrees to half-angle radians for quaternions: 90 degrees gives pi/4.
constexpr float kHalfDegreeInRadians = std::numbers::pi_v<float> / 360.0f;

}  // namespace

// Null unless the controller, its vehicle and a valid index are all there, so callers supply a
// fallback.
const btWheelInfo* WheelCollider::bulletWheel() const {
  const VehicleController* owner = controller_.get();
  if (owner == nullptr || owner->vehicle_ == nullptr) return nullptr;
  if (index_ < 0 || index_ >= owner->vehicle_->wheelCount()) return nullptr;
  return &owner->vehicle_->wheel(index_);
}

bool WheelCollider::isGrounded() const {
  const btWheelInfo* wheel = bulletWheel();
  return wheel != nullptr && wheel->m_raycastInfo.m_isInContact;
}

float WheelCollider::suspensionLength() const {
  const btWheelInfo* wheel = bulletWheel();
  // With no wheel behind it the suspension counts as fully extended.
  return wheel != nullptr ? wheel->m_raycastInfo.m_suspensionLength : suspensionDistance;
}

// One rpm is 6 degrees a second, so 100 rpm over 0.02 s adds 12 degrees of spin.
void WheelCollider::OnTick() {
  GameObject* shown = model.get();
  if (shown == nullptr) {
    Transform* first = transform().GetChild(0);
    if (first == nullptr) return;
    shown = &first->gameObject();
  }
  // Kept within a turn so the angle never loses precision.
  spin_ = std::fmod(spin_ + rpm * 6.0f * runtime().clock().deltaTime, 360.0f);
  Transform& t = shown->transform();
  t.SetLocalPosition(Vec3(0.0f, -suspensionLength(), 0.0f));
  // Rolled about the axle, then steered: Euler(spin, steer, 0), written out
  // from the half angles since every wheel does it every frame.
  const float halfSpin = spin_ * kHalfDegreeInRadians;
  const float halfSteer = steerAngle * kHalfDegreeInRadians;
  const float cs = std::cos(halfSpin);
  const float ss = std::sin(halfSpin);
  const float ct = std::cos(halfSteer);
  const float st = std::sin(halfSteer);
  // Steer about y times spin about x, given as w, x, y, z; with no steer only w and x remain.
  t.SetLocalRotation(Quat(ct * cs, ct * ss, st * cs, -st * ss));
}

}  // namespace platform
