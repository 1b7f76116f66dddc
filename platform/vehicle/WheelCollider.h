#pragma once
// One wheel of a vehicle, on its own object under the vehicle root: its
// size, suspension and tyre stiffness, and what the controller asks of it
// each physics step. Backed by one wheel of the controller's raycast vehicle;
// without a controller it does nothing. Each frame it moves, spins and steers
// its model (a child object) to where the wheel is.
//
// The object sits where the suspension is mounted: the wheel's centre when
// fully compressed. The wheel hangs up to suspensionDistance below it.

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

struct btWheelInfo;

namespace platform {

class VehicleController;

class WheelCollider : public Component {
 public:
  struct Spring {
    float spring = 35000.0f;      // N/m
    float damper = 4500.0f;       // N·s/m
    float targetPosition = 0.5f;  // 0 fully extended .. 1 fully compressed under the car's weight
  };

  float radius = 0.34f;             // m
  float suspensionDistance = 0.2f;  // m of travel
  // Height above the resting wheel's base at which tyre forces act on the
  // body, m; towards the centre of mass the car rolls less in corners.
  float forceAppPointDistance = 0.0f;
  Spring suspensionSpring;
  float forwardFrictionStiffness = 1.0f;   // traction and braking grip, 1 = normal tyre
  float sidewaysFrictionStiffness = 1.0f;  // cornering grip
  Ref<GameObject> model;                   // the visible wheel; the first child when unset

  // --- written by the controller every physics step ---------------------
  float motorTorque = 0.0f;  // N·m, positive drives forward
  float brakeTorque = 0.0f;  // N·m
  float steerAngle = 0.0f;   // degrees, positive turns right
  float rpm = 0.0f;          // wheel revolutions per minute, positive rolling forward

  // --- after the latest physics step --------------------------------------
  bool isGrounded() const;
  // Metres from the mount down to the wheel's centre.
  float suspensionLength() const;
  VehicleController* controller() const { return controller_.get(); }

  void OnTick() override;

 private:
  friend class VehicleController;

  const btWheelInfo* bulletWheel() const;

  Ref<VehicleController> controller_;
  int index_ = -1;     // in the controller's raycast vehicle
  float spin_ = 0.0f;  // degrees the model has rolled
};

}  // namespace platform
