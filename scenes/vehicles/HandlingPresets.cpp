#include "scenes/vehicles/HandlingPresets.h"

namespace game {
namespace {

// A road car: modest pull and brakes, soft springs, every assist on, no helper.
VehicleConfiguration Simulator() {
  VehicleConfiguration c;
  c.maxEngineTorque = 300.0f;
  c.highestEngineRPM = 7000.0f;
  c.maxBrakeTorque = 2500.0f;
  c.maxDownForce = 50.0f;
  c.suspensionSprings = 34000.0f;
  c.forceAppDistance = 0.1f;
  c.ABS = c.TCS = c.ESP = true;
  c.steerHelper = false;
  c.steerAngularVelocity = c.steerLinearVelocity = 0.0f;
  return c;
}

// Stiff and low, strong brakes and down force; traction kept, stability brakes off.
VehicleConfiguration Racing() {
  VehicleConfiguration c;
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
  return c;
}

// Lots of torque on bare tyres: nothing stops the rear from stepping out.
VehicleConfiguration Drift() {
  VehicleConfiguration c;
  c.suspesionDistance = 0.18f;
  c.forceAppDistance = 0.15f;
  c.suspensionSprings = 30000.0f;
  c.maxEngineTorque = 520.0f;
  c.highestEngineRPM = 7500.0f;
  c.maxBrakeTorque = 2200.0f;
  c.maxDownForce = 30.0f;
  c.steerLinearVelocity = 0.05f;
  c.steerAngularVelocity = 0.2f;
  return c;
}

VehicleConfiguration SemiArcade() {
  VehicleConfiguration c;
  c.suspesionDistance = 0.16f;
  c.forceAppDistance = 0.25f;
  c.suspensionSprings = 40000.0f;
  c.maxEngineTorque = 380.0f;
  c.highestEngineRPM = 8000.0f;
  c.maxBrakeTorque = 3500.0f;
  c.maxDownForce = 100.0f;
  c.ABS = c.TCS = c.ESP = true;
  c.steerLinearVelocity = c.steerAngularVelocity = 0.4f;
  return c;
}

// A rocket that stops on the spot and goes where it points.
VehicleConfiguration Fun() {
  VehicleConfiguration c;
  c.forceAppDistance = 0.35f;
  c.suspensionSprings = 45000.0f;
  c.maxEngineTorque = 700.0f;
  c.highestEngineRPM = 9000.0f;
  c.maxBrakeTorque = 6000.0f;
  c.maxDownForce = 250.0f;
  c.ABS = c.TCS = true;
  c.steerLinearVelocity = c.steerAngularVelocity = 0.8f;
  return c;
}

}  // namespace

std::vector<std::optional<VehicleConfiguration>> HandlingPresets() {
  return {Simulator(), Racing(), Drift(), SemiArcade(), Fun()};
}

}  // namespace game
