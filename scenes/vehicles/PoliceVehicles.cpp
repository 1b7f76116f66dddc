/*
 * Defines the police specs and builds a police car from either of them. BuildPolice takes the
 * common car, tags it as a cop, adds a chasing computer driver and the NPC_Status, switches input
 * off, and finally adds the health bar with its death handlers. The car therefore comes back
 * complete but held, and it needs both a chase target and its input enabled before it can pursue.
 */
#include "scenes/vehicles/PoliceVehicles.h"

#include "core/GameTags.h"
#include "missions/NPC_Status.h"
#include "platform/core/GameObject.h"
#include "platform/vehicle/VehicleAIController.h"
#include "platform/vehicle/VehicleController.h"
#include "scenes/vehicles/CarBuilder.h"
#include "scenes/vehicles/VehicleParts.h"

namespace game {
namespace {

using DriveType = platform::VehicleController::DriveType;

// BuildCar has to supply the VehicleController, because the input flag is set on it directly.
platform::GameObject& BuildPolice(platform::Runtime& runtime, const CarSpec& spec,
                                  const VehicleMaterials& materials) {
  platform::GameObject& car = BuildCar(runtime, spec, materials);
  TagCar(car, tags::kCop);
  car.AddComponent<platform::VehicleAIController>().mode =
      platform::VehicleAIController::Mode::ChaseTarget;
  // Must precede AddPoliceHealth, which looks this component up; without it the car would get no
  // health bar and no listeners for its death.
  car.AddComponent<NPC_Status>();
  // Held at its post until the chase countdown releases it.
  car.GetComponent<platform::VehicleController>()->acceptsInput = false;
  AddPoliceHealth(runtime, car);
  return car;
}

}  // namespace

// Fields not named here, among them drive type, downforce and steering angle, take the CarSpec
// defaults.
const CarSpec kPoliceCruiser{.name = "Police Cruiser",
                             .mass = 1550.0f,
                             .bodySize = {1.88f, 0.6f, 4.9f},
                             .cabinSize = {1.7f, 0.55f, 2.4f},
                             .groundClearance = 0.18f,
                             .centreOfMassHeight = 0.46f,
                             .wheelRadius = 0.34f,
                             .track = 1.6f,
                             .wheelbase = 2.9f,
                             .spring = 34000.0f,
                             .damper = 4200.0f,
                             .sidewaysStiffness = 0.88f,
                             .maximumSpeed = 190.0f,
                             .maxEngineTorque = 340.0f,
                             .maxEngineRPM = 6500.0f,
                             .brakeTorque = 3200.0f,
                             .bodyColour = {0.12f, 0.14f, 0.3f, 1.0f}};

// Lighter, lower and faster than the cruiser, with all wheels driven. Its engine torque is
// smaller, 320 against 340, but so is its mass, so torque per kilogram stays about the same:
// roughly 0.22 for both.
const CarSpec kPoliceInterceptor{.name = "Police Interceptor",
                                 .mass = 1450.0f,
                                 .bodySize = {1.86f, 0.54f, 4.6f},
                                 .cabinSize = {1.64f, 0.46f, 2.1f},
                                 .groundClearance = 0.15f,
                                 .centreOfMassHeight = 0.41f,
                                 .wheelRadius = 0.34f,
                                 .track = 1.62f,
                                 .wheelbase = 2.75f,
                                 .spring = 34000.0f,
                                 .damper = 4400.0f,
                                 .forceAppPointDistance = 0.0f,
                                 .sidewaysStiffness = 0.9f,
                                 .drive = DriveType::AllWheels,
                                 .maximumSpeed = 220.0f,
                                 .maxEngineTorque = 320.0f,
                                 .maxEngineRPM = 7200.0f,
                                 .brakeTorque = 3200.0f,
                                 .downForce = 25.0f,
                                 .bodyColour = {0.92f, 0.92f, 0.95f, 1.0f},
                                 .rimColour = {0.1f, 0.1f, 0.1f, 1.0f}};

// Each call builds another car; the spec is only read.
platform::GameObject& BuildPoliceCruiser(platform::Runtime& runtime,
                                         const VehicleMaterials& materials) {
  return BuildPolice(runtime, kPoliceCruiser, materials);
}
platform::GameObject& BuildPoliceInterceptor(platform::Runtime& runtime,
                                             const VehicleMaterials& materials) {
  return BuildPolice(runtime, kPoliceInterceptor, materials);
}

}  // namespace game
