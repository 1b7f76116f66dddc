/*
 * StartCameraShake only stores the magnitude and duration; OnLateTick applies them, so a new call
 * replaces the running shake instead of adding to it.
 */
#include "world/CustomCamShake.h"

#include "platform/core/Runtime.h"

namespace game {

platform::Ref<CustomCamShake> CustomCamShake::instance_;

void CustomCamShake::OnFirstTick() {
  instance_ = this;
  if (cam) camInitialPosition = placed_ = cam->transform().localPosition();
}

void CustomCamShake::OnDestroyed() {
  if (instance_ == this) instance_.reset();
}

void CustomCamShake::StartCameraShake(float magnitude, float duration) {
  onCompleteShaking = false;
  shakingMagnitude = magnitude;
  shakingDuration = duration;
}

void CustomCamShake::StartCameraShake(float duration) {
  StartCameraShake(runtime().random().Range(kDefaultMagnitude, kMostRandomMagnitude), duration);
}

void CustomCamShake::OnLateTick() {
  if (!cam) return;
  platform::Transform& placement = cam->transform();
  const platform::Vec3 here = placement.localPosition();
  // placed_ is exactly what was last set, so any difference means another mover; without this
  // check the shake's own offsets would pile up in the rest place.
  if (here != placed_) camInitialPosition = here;  // moved by something else this frame
  if (shakingDuration > 0.0f) {
    placed_ = camInitialPosition + runtime().random().InsideUnitSphere() * shakingMagnitude;
    placement.SetLocalPosition(placed_);
    // Subtracted after placing, so even a duration shorter than a frame shakes one frame.
    shakingDuration -= runtime().clock().deltaTime;
  } else if (!onCompleteShaking) {
    placed_ = camInitialPosition;
    placement.SetLocalPosition(placed_);
    onCompleteShaking = true;
  }
}

}  // namespace game
