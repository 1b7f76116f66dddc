#include "ai/VehicleConfiguration.h"

#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/WheelCollider.h"

namespace game {

void VehicleConfiguration::OverrideConfigs(platform::VehicleController& carController) const {
  platform::WheelCollider* wheels[] = {
      carController.frontLeftWheel.get(), carController.frontRightWheel.get(),
      carController.rearLeftWheel.get(), carController.rearRightWheel.get()};
  for (platform::WheelCollider* w : wheels) {
    if (w != nullptr) w->suspensionDistance = suspesionDistance;
  }
  for (platform::WheelCollider* w : wheels) {
    if (w != nullptr) w->forceAppPointDistance = forceAppDistance;
  }
  for (platform::WheelCollider* w : wheels) {
    if (w == nullptr) continue;
    platform::WheelCollider::Spring spring = w->suspensionSpring;  // damper and target stay
    spring.spring = suspensionSprings;
    w->suspensionSpring = spring;
  }
  carController.maxEngineTorque = maxEngineTorque;
  carController.maxEngineRPM = highestEngineRPM;
  carController.brakeTorque = maxBrakeTorque;
  carController.downForce = maxDownForce;
  platform::VehicleBehaviour& handling = carController.behaviour;
  handling.abs = ABS;
  handling.tcs = TCS;
  handling.esp = ESP;
  handling.steeringHelper = steerHelper;
  handling.steerHelperLinearStrength = steerLinearVelocity;
  handling.steerHelperAngularStrength = steerAngularVelocity;
}

}  // namespace game
