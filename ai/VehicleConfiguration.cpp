/*
 * Carries handling values between a configuration and the vehicle package, in both directions.
 * Writing goes wheel by wheel for the suspension, then to the controller's own fields; reading
 * takes the assists alone and leaves the rest at their defaults. Both directions share one list of
 * assist pairs, so a pair added there is copied both ways.
 */
#include "ai/VehicleConfiguration.h"

#include "platform/vehicle/VehicleBehaviour.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/WheelCollider.h"

namespace game {
namespace {

// Each assist of a preset beside the field of the package's handling that
// carries it; `copy` gets them in that order.
template <class Configuration, class Behaviour, class Copy>
void EachAssist(Configuration& configuration, Behaviour& behaviour, Copy copy) {
  copy(configuration.ABS, behaviour.abs);
  copy(configuration.TCS, behaviour.tcs);
  copy(configuration.ESP, behaviour.esp);
  copy(configuration.steerHelper, behaviour.steeringHelper);
  copy(configuration.steerLinearVelocity, behaviour.steerHelperLinearStrength);
  copy(configuration.steerAngularVelocity, behaviour.steerHelperAngularStrength);
}

}  // namespace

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
    // Edits a copy and assigns it back whole; starting from an empty Spring would overwrite the
    // wheel's damper and target.
    platform::WheelCollider::Spring spring = w->suspensionSpring;  // damper and target stay
    spring.spring = suspensionSprings;
    w->suspensionSpring = spring;
  }
  carController.maxEngineTorque = maxEngineTorque;
  carController.maxEngineRPM = highestEngineRPM;
  carController.brakeTorque = maxBrakeTorque;
  carController.downForce = maxDownForce;
  // The configuration is the first of each pair, so here the first is copied to the second;
  // WithAssistsOf copies the other way.
  EachAssist(*this, carController.behaviour, [](const auto& from, auto& to) { to = from; });
}

VehicleConfiguration VehicleConfiguration::WithAssistsOf(const platform::VehicleBehaviour& preset) {
  // behaviorName keeps its default here, so the caller has to set it.
  VehicleConfiguration configuration;
  EachAssist(configuration, preset, [](auto& to, const auto& from) { to = from; });
  return configuration;
}

}  // namespace game
