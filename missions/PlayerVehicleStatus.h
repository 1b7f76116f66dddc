#pragma once
// Sits on every player vehicle and gives its driving the feel: the nitro push in
// short pulses, the speed effects (focus blur, a longer chase distance, trails,
// exhaust flames, a small camera shake), the nitro gauge and the free-driving
// top speed.
//
// The effects run only when the camera that renders play carries a focus blur;
// without one nothing of the per-frame loop runs, not even the gauge.

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/render/BlurEffect.h"
#include "platform/tasks/ResumableTask.h"
#include "platform/vehicle/VehicleCamera.h"
#include "platform/vehicle/VehicleController.h"

namespace game {

class PlayerVehicleStatus : public platform::Component {
 public:
  static constexpr float kOpenWorldTopSpeed = 320.0f;  // km/h

  platform::Ref<platform::VehicleController> carController;  // found on this object when unset
  platform::Ref<platform::GameObject> nosFlamParticles;      // exhaust flames while boosting
  platform::Ref<platform::GameObject> trails;                // speed trails above 150 km/h
  float force = 1000.0f;  // push per km/h when boosting away from low speed

  // Lifts any mission speed limit: top speed 320 km/h, gears rebuilt.
  void SetPlayerVehicleSpecsInOpenWorld();

  // The steps of the per-frame effect loop.
  void OnUseNos();
  void ApplyFilterOnTopSpeed();
  void ResetBLurFilter();
  void ApplyFilterOnNos();
  // A pulse of push along the vehicle's heading: speed (km/h) x defaultForce_
  // newtons, only while the tank is more than half as full as at the start.
  void ApplyForwardForce(float defaultForce_);
  void NosUiStatus();

  void OnCreated() override;
  void OnActivated() override;
  void OnLateTick() override;

 private:
  // Waits for the end of the first frame, when the session knows its camera.
  platform::ResumableTask<> StartUp();
  // Share of the gap a smooth approach closes this frame: the frame time while
  // the vehicle moves, 0 while it stands still.
  float ApproachShare() const;
  void ApproachBlur(float size);
  void ApproachChaseDistance(float distance);
  void Shake(float magnitude) const;

  platform::Ref<platform::GameObject> currentCam;  // the object of the camera that renders play
  platform::Ref<platform::VehicleCamera> vDC_Cam;  // the chase camera at that object's root
  float vdc_camInitialDistance = 0.0f;
  platform::Ref<platform::BlurEffect> blurFilter;
  float boostForceMaxDelay = 0.25f;  // s of push in each pulse
  float forceDelay = 0.0f;           // s into the current pulse
  float nosMaxValue = 0.0f;          // nitro at the start, taken as full
  bool useNos = false;               // the effects run
};

// Gives a player vehicle its free-driving top speed through its status;
// nothing without a vehicle or a status.
void SetOpenWorldSpecs(platform::GameObject* vehicle);

}  // namespace game
