#pragma once
// Shakes a camera's placement for a while: the player vehicle's boost renews a
// one-frame shake every frame it lasts. Each shaken frame puts the camera at
// its rest place plus a random offset within the magnitude; the first frame
// after the shake puts it back, once.
//
// The rest place is the camera's local position at the first tick. A camera
// that something else moves (a chase camera that runs before this in the
// frame) takes the place it was moved to as its rest place, so the shake rides
// on top of the chase instead of pulling the camera back to where it started.

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace game {

class CustomCamShake : public platform::Component {
 public:
  static constexpr float kDefaultMagnitude = 0.032f;
  static constexpr float kMostRandomMagnitude = 0.1f;

  // Registered at its first tick.
  static CustomCamShake* instance() { return instance_.get(); }

  platform::Ref<platform::GameObject> cam;     // none: nothing shakes
  float shakingMagnitude = kDefaultMagnitude;  // m
  float shakingDuration = 0.0f;                // s left
  platform::Vec3 camInitialPosition{0.0f};     // the rest place, local
  bool onCompleteShaking = false;              // the camera is back at rest

  void StartCameraShake(float magnitude, float duration);
  // A magnitude picked at random from 0.032 to 0.1.
  void StartCameraShake(float duration);

  void OnFirstTick() override;
  void OnLateTick() override;
  void OnDestroyed() override;

 private:
  platform::Vec3 placed_{0.0f};  // the local position this component last gave the camera
  static platform::Ref<CustomCamShake> instance_;
};

}  // namespace game
