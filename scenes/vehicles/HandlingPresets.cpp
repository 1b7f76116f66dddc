#include "scenes/vehicles/HandlingPresets.h"

#include "ai/VdcBehaviour.h"
#include "platform/vehicle/VehicleBehaviour.h"

namespace game {
namespace {

using Assists = std::vector<platform::VehicleBehaviour>;

// Each preset drives with the assists of the vehicle package's preset of the
// same behaviour.
VehicleConfiguration Tuned(const Assists& package, VdcBehaviour behaviour) {
  return VehicleConfiguration::WithAssistsOf(package[static_cast<size_t>(behaviour)]);
}

// A road car: modest pull and brakes, soft springs.
VehicleConfiguration Simulator(const Assists& package) {
  VehicleConfiguration c = Tuned(package, VdcBehaviour::Simulator);
  c.maxEngineTorque = 300.0f;
  c.highestEngineRPM = 7000.0f;
  c.maxBrakeTorque = 2500.0f;
  c.maxDownForce = 50.0f;
  c.suspensionSprings = 34000.0f;
  c.forceAppDistance = 0.1f;
  return c;
}

// Stiff and low, strong brakes and down force.
VehicleConfiguration Racing(const Assists& package) {
  VehicleConfiguration c = Tuned(package, VdcBehaviour::Racing);
  c.suspesionDistance = 0.12f;
  c.forceAppDistance = 0.3f;
  c.suspensionSprings = 55000.0f;
  c.maxEngineTorque = 450.0f;
  c.highestEngineRPM = 8500.0f;
  c.maxBrakeTorque = 4500.0f;
  c.maxDownForce = 150.0f;
  return c;
}

// Lots of torque on bare tyres: nothing stops the rear from stepping out.
VehicleConfiguration Drift(const Assists& package) {
  VehicleConfiguration c = Tuned(package, VdcBehaviour::Drift);
  c.suspesionDistance = 0.18f;
  c.forceAppDistance = 0.15f;
  c.suspensionSprings = 30000.0f;
  c.maxEngineTorque = 520.0f;
  c.highestEngineRPM = 7500.0f;
  c.maxBrakeTorque = 2200.0f;
  c.maxDownForce = 30.0f;
  return c;
}

VehicleConfiguration SemiArcade(const Assists& package) {
  VehicleConfiguration c = Tuned(package, VdcBehaviour::SemiArcade);
  c.suspesionDistance = 0.16f;
  c.forceAppDistance = 0.25f;
  c.suspensionSprings = 40000.0f;
  c.maxEngineTorque = 380.0f;
  c.highestEngineRPM = 8000.0f;
  c.maxBrakeTorque = 3500.0f;
  c.maxDownForce = 100.0f;
  return c;
}

// A rocket that stops on the spot and goes where it points.
VehicleConfiguration Fun(const Assists& package) {
  VehicleConfiguration c = Tuned(package, VdcBehaviour::Fun);
  c.forceAppDistance = 0.35f;
  c.suspensionSprings = 45000.0f;
  c.maxEngineTorque = 700.0f;
  c.highestEngineRPM = 9000.0f;
  c.maxBrakeTorque = 6000.0f;
  c.maxDownForce = 250.0f;
  return c;
}

}  // namespace

std::vector<std::optional<VehicleConfiguration>> HandlingPresets() {
  const Assists package = platform::DefaultVehicleBehaviours();
  return {Simulator(package), Racing(package), Drift(package), SemiArcade(package), Fun(package)};
}

}  // namespace game
