#pragma once
// The chase camera: keeps its own object behind and above the target,
// looking at it (or at a point ahead of it, so the car sits low in the
// picture with the road ahead in view), easing after it (LateTick, once the target has moved for
// the frame). The field of view widens with the target's speed; the render camera that draws
// afterwards reads fieldOfView.

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace platform {

class VehicleCamera : public Component {
 public:
  Ref<GameObject> target;
  float followDistance = 6.0f;          // m behind the target
  float height = 2.0f;                  // m above it
  float lookHeight = 1.0f;              // m above the target's origin it looks at
  float lookAhead = 0.0f;               // m ahead of the target, along the camera's heading
  float positionDamping = 6.0f;         // 1/s: how fast it closes on where it should be
  float rotationDamping = 4.0f;         // 1/s: how fast it swings behind the target
  float minimumFieldOfView = 55.0f;     // degrees, standing still
  float maximumFieldOfView = 72.0f;     // degrees, at fullFieldOfViewSpeed
  float fullFieldOfViewSpeed = 160.0f;  // km/h

  float fieldOfView() const { return fieldOfView_; }

  void OnLateTick() override;

 private:
  float TargetSpeed(const GameObject& followed) const;

  float fieldOfView_ = 55.0f;
  float yaw_ = 0.0f;  // degrees the camera looks along
  bool placed_ = false;
};

}  // namespace platform
