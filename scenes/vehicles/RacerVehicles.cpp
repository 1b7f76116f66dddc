/*
 * Defines the racers' specs and builds a racer from any of them. BuildRacer takes the common car,
 * gives it a waypoint-following driver and an NPC_Status, switches its input off, then adds hit
 * reactions, recovery and a name tag. Recovery looks up the driver and the tag looks up the
 * status, so those two components have to be in place first. The finished car stays still until it
 * is given a route and its input is enabled.
 */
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

// Sets no tag of its own, so a racer keeps whatever tag BuildCar leaves on it. BuildCar must also
// supply the VehicleController that the input flag is set on.
platform::GameObject& BuildRacer(platform::Runtime& runtime, const CarSpec& spec,
                                 const VehicleMaterials& materials) {
  platform::GameObject& car = BuildCar(runtime, spec, materials);
  car.AddComponent<platform::VehicleAIController>().mode =
      platform::VehicleAIController::Mode::FollowWaypoints;
  car.AddComponent<NPC_Status>();
  // Held on the grid until the start countdown releases it.
  car.GetComponent<platform::VehicleController>()->acceptsInput = false;
  AddRacerHitReactions(runtime, car);
  // Takes the VehicleAIController added above; called any earlier, it would log an error and the
  // racer would have no recovery.
  AddRacerRecovery(runtime, car);
  // Fills the widget slots of the NPC_Status added above, so it too depends on that component
  // being present.
  AddRacerNameTag(runtime, car);
  return car;
}

}  // namespace

// Has the most torque for its mass of the three, 460 / 1250 or about 0.37 per kilogram, just ahead
// of the tuner. The drive type is not named, so the CarSpec default decides which wheels are
// driven.
const CarSpec kStreetRacer{.name = "Street Racer",
                           .mass = 1250.0f,
                           .bodySize = {1.82f, 0.52f, 4.3f},
                           .cabinSize = {1.6f, 0.45f, 2.0f},
                           .groundClearance = 0.15f,
                           .centreOfMassHeight = 0.5f,
                           .centreOfMassOffset = -0.05f,
                           .wheelRadius = 0.33f,
                           .track = 1.58f,
                           .wheelbase = 2.65f,
                           .spring = 33000.0f,
                           .damper = 4000.0f,
                           .forceAppPointDistance = 0.0f,
                           .sidewaysStiffness = 0.87f,
                           .maximumSpeed = 190.0f,
                           .maxEngineTorque = 460.0f,
                           .maxEngineRPM = 7200.0f,
                           .brakeTorque = 2800.0f,
                           .downForce = 35.0f,
                           .bodyColour = {0.85f, 0.15f, 0.1f, 1.0f}};

// The only racer with its own suspension travel, and the one with the most ground clearance. Brake
// torque and force point distance are left to the defaults, so tuning those defaults changes how
// this car stops and leans.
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
                          .spring = 30000.0f,
                          .damper = 4000.0f,
                          .sidewaysStiffness = 0.92f,
                          .drive = DriveType::AllWheels,
                          .maximumSpeed = 180.0f,
                          .maxEngineTorque = 320.0f,
                          .maxEngineRPM = 7000.0f,
                          .downForce = 30.0f,
                          .bodyColour = {0.95f, 0.95f, 0.95f, 1.0f},
                          .rimColour = {0.9f, 0.75f, 0.1f, 1.0f}};

// The lightest and lowest of the three, with the engine driving the front wheels. Like the rally
// car it takes its brake torque from the defaults.
const CarSpec kTunerRacer{.name = "Tuner Racer",
                          .mass = 1150.0f,
                          .bodySize = {1.74f, 0.52f, 4.2f},
                          .cabinSize = {1.56f, 0.46f, 2.1f},
                          .groundClearance = 0.13f,
                          .centreOfMassHeight = 0.39f,
                          .centreOfMassOffset = 0.35f,
                          .wheelRadius = 0.32f,
                          .track = 1.52f,
                          .wheelbase = 2.6f,
                          .spring = 27000.0f,
                          .damper = 3700.0f,
                          .forceAppPointDistance = 0.0f,
                          .sidewaysStiffness = 0.92f,
                          .drive = DriveType::FrontWheels,
                          .maximumSpeed = 185.0f,
                          .maxEngineTorque = 420.0f,
                          .maxEngineRPM = 8000.0f,
                          .downForce = 35.0f,
                          .bodyColour = {0.2f, 0.8f, 0.3f, 1.0f},
                          .rimColour = {0.15f, 0.15f, 0.15f, 1.0f}};

// Wheel width, cabin offset and both steering angles are unset in all three racer specs, so the
// CarSpec defaults govern them for the whole grid.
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
