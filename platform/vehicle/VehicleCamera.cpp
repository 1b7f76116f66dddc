/*
 * Eases a chase camera in two stages: the yaw swings towards the target's heading, then the
 * position closes on a spot behind the target along that eased yaw. The target's pitch and roll do
 * not tilt the view. The first update with a target snaps into place; placed_ then stays set, so a
 * later change of target is eased.
 */
#include "platform/vehicle/VehicleCamera.h"

#include <cmath>
#include <numbers>

#include "platform/core/Runtime.h"
#include "platform/physics/Rigidbody.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleSettings.h"

namespace platform {
namespace {

// Share of a gap closed in dt at `rate` per second, the same at any frame rate.
float Ease(float rate, float dt) {
  // At rate 6, two steps of 1/60 s close 18% together, as one of 1/30 s does. A negative rate
  // closes nothing.
  return 1.0f - std::exp(-std::max(0.0f, rate) * dt);
}

}  // namespace

float VehicleCamera::TargetSpeed(const GameObject& followed) const {
  if (const auto* car = followed.GetComponent<VehicleController>()) return car->speed();
  if (const auto* body = followed.GetComponent<Rigidbody>())
    return Magnitude(body->velocity()) * 3.6f;
  return 0.0f;
}

void VehicleCamera::OnLateTick() {
  const GameObject* followed = target.get();
  if (followed == nullptr) return;
  const float dt = runtime().clock().deltaTime;
  const Transform& t = followed->transform();
  const auto* settings = runtime().GetModule<VehicleSettings>();
  // Between physics steps the interpolated pose differs from the stepped one; following a pose
  // other than the drawn one would make the car jitter in the picture.
  const bool followDrawnPlacement = settings != nullptr && settings->camerasFollowDrawnPlacement;
  const float fraction = runtime().clock().FixedStepFraction();
  const Vec3 at = followDrawnPlacement ? t.InterpolatedPosition(fraction) : t.position();
  const Vec3 heading =
      followDrawnPlacement ? Rotate(t.InterpolatedRotation(fraction), kVec3Forward) : t.forward();
  const float targetYaw = std::atan2(heading.x, heading.z) * 180.0f / std::numbers::pi_v<float>;
  // DeltaAngle takes the short way round: from 350 to 10 degrees it turns by 20, not back by 340.
  yaw_ = placed_ ? yaw_ + DeltaAngle(yaw_, targetYaw) * Ease(rotationDamping, dt) : targetYaw;
  const Vec3 along = Rotate(Euler(0.0f, yaw_, 0.0f), kVec3Forward);
  const Vec3 focus = at + kVec3Up * lookHeight + along * lookAhead;
  const Vec3 behind = along * -followDistance;
  const Vec3 wanted = at + behind + kVec3Up * height;
  Transform& own = transform();
  const Vec3 position = placed_ ? Lerp(own.position(), wanted, Ease(positionDamping, dt)) : wanted;
  own.SetPositionAndRotation(position, LookRotation(focus - position));
  placed_ = true;

  const float share =
      fullFieldOfViewSpeed > 0.0f ? Clamp01(TargetSpeed(*followed) / fullFieldOfViewSpeed) : 0.0f;
  // At 80 of 160 km/h the defaults give 63.5 degrees. A maximum below the minimum counts as the
  // minimum, so speed never narrows the view.
  fieldOfView_ = Lerp(minimumFieldOfView, std::max(minimumFieldOfView, maximumFieldOfView), share);
}

}  // namespace platform
