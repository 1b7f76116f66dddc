#include "ai/VehicleConfiguration.h"

#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/WheelCollider.h"

namespace game {

VehicleConfiguration VehicleConfiguration::ForBehaviour(VdcBehaviour behaviour) {
  VehicleConfiguration c;
  const std::string_view name = VdcBehaviourName(static_cast<int32_t>(behaviour));
  if (!name.empty()) c.behaviorName = name;
  switch (behaviour) {
    case VdcBehaviour::Simulator:
      // A road car: modest pull and brakes, soft springs, every assist on, no helper.
      c.maxEngineTorque = 300.0f;
      c.highestEngineRPM = 7000.0f;
      c.maxBrakeTorque = 2500.0f;
      c.maxDownForce = 50.0f;
      c.suspensionSprings = 34000.0f;
      c.forceAppDistance = 0.1f;
      c.ABS = c.TCS = c.ESP = true;
      c.steerHelper = false;
      c.steerAngularVelocity = c.steerLinearVelocity = 0.0f;
      break;
    case VdcBehaviour::Racing:
      // Stiff and low, strong brakes and down force; traction kept, stability brakes off.
      c.suspesionDistance = 0.12f;
      c.forceAppDistance = 0.3f;
      c.suspensionSprings = 55000.0f;
      c.maxEngineTorque = 450.0f;
      c.highestEngineRPM = 8500.0f;
      c.maxBrakeTorque = 4500.0f;
      c.maxDownForce = 150.0f;
      c.ABS = c.TCS = true;
      c.steerLinearVelocity = 0.15f;
      c.steerAngularVelocity = 0.2f;
      break;
    case VdcBehaviour::Drift:
      // Lots of torque on bare tyres: nothing stops the rear from stepping out.
      c.suspesionDistance = 0.18f;
      c.forceAppDistance = 0.15f;
      c.suspensionSprings = 30000.0f;
      c.maxEngineTorque = 520.0f;
      c.highestEngineRPM = 7500.0f;
      c.maxBrakeTorque = 2200.0f;
      c.maxDownForce = 30.0f;
      c.steerLinearVelocity = 0.05f;
      c.steerAngularVelocity = 0.2f;
      break;
    case VdcBehaviour::SemiArcade:
      c.suspesionDistance = 0.16f;
      c.forceAppDistance = 0.25f;
      c.suspensionSprings = 40000.0f;
      c.maxEngineTorque = 380.0f;
      c.highestEngineRPM = 8000.0f;
      c.maxBrakeTorque = 3500.0f;
      c.maxDownForce = 100.0f;
      c.ABS = c.TCS = c.ESP = true;
      c.steerLinearVelocity = c.steerAngularVelocity = 0.4f;
      break;
    case VdcBehaviour::Fun:
      // A rocket that stops on the spot and goes where it points.
      c.forceAppDistance = 0.35f;
      c.suspensionSprings = 45000.0f;
      c.maxEngineTorque = 700.0f;
      c.highestEngineRPM = 9000.0f;
      c.maxBrakeTorque = 6000.0f;
      c.maxDownForce = 250.0f;
      c.ABS = c.TCS = true;
      c.steerLinearVelocity = c.steerAngularVelocity = 0.8f;
      break;
  }
  return c;
}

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
