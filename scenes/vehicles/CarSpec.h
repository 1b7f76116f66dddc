#pragma once
// One vehicle's tuning table: the shape of its body, its wheels and
// suspension, its engine and its look. Distances in metres from the
// vehicle's origin (on the ground, under the middle of the car); +Z forward.

#include "platform/core/Color.h"
#include "platform/core/Math.h"
#include "platform/vehicle/VehicleController.h"

namespace game {

struct CarSpec {
  const char* name = "Car";
  float mass = 1200.0f;  // kg
  // Body: a lower box from the ground clearance up, and a cabin on it.
  platform::Vec3 bodySize{1.8f, 0.55f, 4.2f};
  platform::Vec3 cabinSize{1.6f, 0.5f, 2.2f};
  float cabinOffset = -0.2f;  // cabin centre behind the body centre
  float groundClearance = 0.2f;
  float centreOfMassHeight = 0.45f;
  float centreOfMassOffset = 0.1f;  // ahead of the middle
  // Wheels and suspension.
  float wheelRadius = 0.34f;
  float wheelWidth = 0.24f;
  float track = 1.56f;     // between the left and right wheel centres
  float wheelbase = 2.7f;  // between the axles
  float suspensionDistance = 0.2f;
  float spring = 36000.0f;  // N/m per wheel
  float damper = 4200.0f;   // N·s/m per wheel
  float forceAppPointDistance = 0.05f;
  float forwardStiffness = 1.0f;
  float sidewaysStiffness = 1.0f;
  // Engine and handling.
  platform::VehicleController::DriveType drive = platform::VehicleController::DriveType::RearWheels;
  float maximumSpeed = 180.0f;  // km/h
  float maxEngineTorque = 350.0f;
  float maxEngineRPM = 7000.0f;
  float brakeTorque = 2500.0f;
  float downForce = 15.0f;
  float steerAngle = 35.0f;
  float highSpeedSteerAngle = 8.0f;
  float drag = 0.05f;
  // Look.
  platform::Color bodyColour{0.8f, 0.1f, 0.1f, 1.0f};
  platform::Color rimColour{0.75f, 0.75f, 0.78f, 1.0f};
};

}  // namespace game
