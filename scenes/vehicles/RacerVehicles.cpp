#include "scenes/vehicles/RacerVehicles.h"

#include "missions/NPC_Status.h"
#include "platform/core/GameObject.h"
#include "platform/vehicle/VehicleAIController.h"
#include "platform/vehicle/VehicleController.h"
#include "scenes/vehicles/CarBuilder.h"
#include "scenes/vehicles/VehicleParts.h"

namespace game {
namespace {

using DriveType = platform::VehicleController::DriveType;

platform::GameObject& BuildRacer(platform::Runtime& runtime, const CarSpec& spec,
                                 const VehicleMaterials& materials) {
  platform::GameObject& car = BuildCar(runtime, spec, materials);
  car.AddComponent<platform::VehicleAIController>().mode =
      platform::VehicleAIController::Mode::FollowWaypoints;
  car.AddComponent<NPC_Status>();
  // Held on the grid until the start countdown releases it.
  car.GetComponent<platform::VehicleController>()->acceptsInput = false;
  AddRacerHitReactions(runtime, car);
  AddRacerRecovery(runtime, car);
  return car;
}

}  // namespace

const CarSpec kStreetRacer{.name = "Street Racer",
                           .mass = 1250.0f,
                           .bodySize = {1.82f, 0.52f, 4.3f},
                           .cabinSize = {1.6f, 0.45f, 2.0f},
                           .groundClearance = 0.15f,
                           .centreOfMassHeight = 0.4f,
                           .wheelRadius = 0.33f,
                           .track = 1.58f,
                           .wheelbase = 2.65f,
                           .spring = 40000.0f,
                           .damper = 4500.0f,
                           .maximumSpeed = 190.0f,
                           .maxEngineTorque = 380.0f,
                           .maxEngineRPM = 7200.0f,
                           .brakeTorque = 2800.0f,
                           .downForce = 60.0f,
                           .bodyColour = {0.85f, 0.15f, 0.1f, 1.0f}};

const CarSpec kRallyRacer{.name = "Rally Racer",
                          .mass = 1200.0f,
                          .bodySize = {1.76f, 0.58f, 4.1f},
                          .cabinSize = {1.58f, 0.55f, 2.3f},
                          .groundClearance = 0.22f,
                          .centreOfMassHeight = 0.47f,
                          .wheelRadius = 0.33f,
                          .track = 1.54f,
                          .wheelbase = 2.55f,
                          .suspensionDistance = 0.24f,
                          .spring = 36000.0f,
                          .damper = 4300.0f,
                          .drive = DriveType::AllWheels,
                          .maximumSpeed = 180.0f,
                          .maxEngineTorque = 360.0f,
                          .maxEngineRPM = 7000.0f,
                          .bodyColour = {0.95f, 0.95f, 0.95f, 1.0f},
                          .rimColour = {0.9f, 0.75f, 0.1f, 1.0f}};

const CarSpec kTunerRacer{.name = "Tuner Racer",
                          .mass = 1150.0f,
                          .bodySize = {1.74f, 0.52f, 4.2f},
                          .cabinSize = {1.56f, 0.46f, 2.1f},
                          .groundClearance = 0.13f,
                          .centreOfMassHeight = 0.39f,
                          .wheelRadius = 0.32f,
                          .track = 1.52f,
                          .wheelbase = 2.6f,
                          .spring = 38000.0f,
                          .damper = 4300.0f,
                          .drive = DriveType::FrontWheels,
                          .maximumSpeed = 185.0f,
                          .maxEngineTorque = 300.0f,
                          .maxEngineRPM = 8000.0f,
                          .downForce = 70.0f,
                          .bodyColour = {0.2f, 0.8f, 0.3f, 1.0f},
                          .rimColour = {0.15f, 0.15f, 0.15f, 1.0f}};

platform::GameObject& BuildStreetRacer(platform::Runtime& runtime,
                                       const VehicleMaterials& materials) {
  return BuildRacer(runtime, kStreetRacer, materials);
}
platform::GameObject& BuildRallyRacer(platform::Runtime& runtime,
                                      const VehicleMaterials& materials) {
  return BuildRacer(runtime, kRallyRacer, materials);
}
platform::GameObject& BuildTunerRacer(platform::Runtime& runtime,
                                      const VehicleMaterials& materials) {
  return BuildRacer(runtime, kTunerRacer, materials);
}

}  // namespace game
