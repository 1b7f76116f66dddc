/*
 * Defines the specs of the player's cars and builds each car through one shared sequence. A public
 * builder only picks a spec; BuildPlayerCar makes the common car, tags it, then adds skins,
 * status, effects and hit reactions. The later steps look up children and components left by the
 * earlier ones, so their order matters. Specs name the fields they set and leave the others to
 * CarSpec's defaults, so changing a default also changes the cars that omit that field. The
 * header's extern declarations give these const objects external linkage; without them each would
 * be private to this source file.
 */
#include "scenes/vehicles/PlayerVehicles.h"

#include <string>

#include "core/GameTags.h"
#include "garage/ModelSkinsManager.h"
#include "missions/PlayerVehicleStatus.h"
#include "platform/core/GameObject.h"
#include "platform/log/Log.h"
#include "platform/render/MeshRenderer.h"
#include "scenes/vehicles/CarBuilder.h"
#include "scenes/vehicles/VehicleParts.h"

namespace game {
namespace {

using DriveType = platform::VehicleController::DriveType;

// The body's paint is the car's one paintable skin: its stock and default
// skins both put the catalogue's paint material on the body renderer, and the
// garage recolours that shared material.
void AddSkins(platform::GameObject& car, const CarSpec& spec) {
  // The component is added before the body is looked up, so a car with no painted body still has a
  // ModelSkinsManager, with both skins left as they were constructed.
  auto& skins = car.AddComponent<ModelSkinsManager>();
  platform::Transform* body = car.transform().Find("Body");
  // A missing child and a child without a renderer both end as null here, so the single test below
  // covers them, and it checks for an empty material list before front() is called, which would be
  // undefined on an empty vector.
  auto* renderer =
      body != nullptr ? body->gameObject().GetComponent<platform::MeshRenderer>() : nullptr;
  if (renderer == nullptr || renderer->materials.empty()) {
    platform::log::Error(std::string("The ") + spec.name + " has no painted body to skin");
    return;
  }
  // Only the first material is taken as paint. Any further materials on the body renderer belong
  // to neither skin, so the paint has to stay at the front of the list.
  const SkinsMeshData paint{renderer, renderer->materials.front()};
  // The suffix is joined without a separator and spaces in the spec's name are kept: "Sports
  // Coupe" gives "Sports CoupeStock" and "Sports CoupeDefault". Renaming a spec therefore renames
  // its skins too.
  skins.stockSkin.name = std::string(spec.name) + "Stock";
  skins.stockSkin.meshData = {paint};
  skins.defaultSkin.name = std::string(spec.name) + "Default";
  skins.defaultSkin.meshData = {paint};
}

// The one place where a player car is put together; a part that all of them need belongs here and
// not in the separate builders.
platform::GameObject& BuildPlayerCar(platform::Runtime& runtime, const CarSpec& spec,
                                     const VehicleMaterials& materials) {
  platform::GameObject& car = BuildCar(runtime, spec, materials);
  TagCar(car, tags::kPlayer);
  // Needs the "Body" child and its material, so it can only follow BuildCar.
  AddSkins(car, spec);
  // Must come before the effects: AddPlayerVehicleEffects looks the status up on the car and, if
  // it is absent, logs an error and adds neither flames nor trails.
  car.AddComponent<PlayerVehicleStatus>();
  AddPlayerVehicleEffects(runtime, car);
  // The car's VehicleSounds are looked up once, during this call. Sounds added to the car
  // afterwards would not be connected, and coins would be picked up without the chime.
  AddPlayerHitReactions(runtime, car);
  return car;
}

}  // namespace

// Light and nimble, front-driven.
const CarSpec kHatchback{.name = "Hatchback",
                         .mass = 1050.0f,
                         .bodySize = {1.72f, 0.55f, 3.9f},
                         .cabinSize = {1.56f, 0.52f, 2.2f},
                         .cabinOffset = -0.3f,
                         .groundClearance = 0.18f,
                         .centreOfMassHeight = 0.42f,
                         .centreOfMassOffset = 0.25f,
                         .wheelRadius = 0.31f,
                         .wheelWidth = 0.2f,
                         .track = 1.5f,
                         .wheelbase = 2.45f,
                         .spring = 25000.0f,
                         .damper = 3200.0f,
                         .forceAppPointDistance = 0.0f,
                         .sidewaysStiffness = 0.9f,
                         .drive = DriveType::FrontWheels,
                         .maximumSpeed = 170.0f,
                         .maxEngineTorque = 250.0f,
                         .maxEngineRPM = 6800.0f,
                         .brakeTorque = 2000.0f,
                         .steerAngle = 37.0f,
                         .highSpeedSteerAngle = 9.0f,
                         .bodyColour = {0.95f, 0.75f, 0.1f, 1.0f}};

// Low, stiff and sticky; the fastest.
const CarSpec kSportsCoupe{.name = "Sports Coupe",
                           .mass = 1300.0f,
                           .bodySize = {1.85f, 0.5f, 4.4f},
                           .cabinSize = {1.6f, 0.42f, 1.9f},
                           .cabinOffset = -0.35f,
                           .groundClearance = 0.14f,
                           .centreOfMassHeight = 0.48f,
                           .centreOfMassOffset = -0.05f,
                           .wheelRadius = 0.34f,
                           .wheelWidth = 0.26f,
                           .track = 1.62f,
                           .wheelbase = 2.6f,
                           .suspensionDistance = 0.16f,
                           .spring = 33000.0f,
                           .damper = 4000.0f,
                           .forceAppPointDistance = 0.0f,
                           .sidewaysStiffness = 0.82f,
                           .maximumSpeed = 240.0f,
                           .maxEngineTorque = 430.0f,
                           .maxEngineRPM = 7800.0f,
                           .brakeTorque = 3000.0f,
                           .downForce = 30.0f,
                           .steerAngle = 33.0f,
                           .highSpeedSteerAngle = 7.0f,
                           .bodyColour = {0.1f, 0.3f, 0.9f, 1.0f}};

// Heavy and torquey, rear-driven: it lights its tyres.
const CarSpec kMuscleCar{.name = "Muscle Car",
                         .mass = 1600.0f,
                         .bodySize = {1.9f, 0.6f, 4.8f},
                         .cabinSize = {1.7f, 0.48f, 2.1f},
                         .cabinOffset = -0.4f,
                         .groundClearance = 0.17f,
                         .centreOfMassHeight = 0.55f,
                         .centreOfMassOffset = 0.0f,
                         .wheelRadius = 0.35f,
                         .wheelWidth = 0.28f,
                         .track = 1.62f,
                         .wheelbase = 2.85f,
                         .spring = 36000.0f,
                         .damper = 4300.0f,
                         .sidewaysStiffness = 0.86f,
                         .maximumSpeed = 215.0f,
                         .maxEngineTorque = 560.0f,
                         .maxEngineRPM = 6200.0f,
                         .brakeTorque = 3000.0f,
                         .downForce = 15.0f,
                         .steerAngle = 34.0f,
                         .bodyColour = {0.1f, 0.1f, 0.1f, 1.0f},
                         .rimColour = {0.85f, 0.7f, 0.2f, 1.0f}};

// Big, tall and soft, all four wheels driven.
const CarSpec kPickup{.name = "Pickup",
                      .mass = 2100.0f,
                      .bodySize = {2.0f, 0.75f, 5.2f},
                      .cabinSize = {1.9f, 0.7f, 2.0f},
                      .cabinOffset = 0.6f,
                      .groundClearance = 0.3f,
                      .centreOfMassHeight = 0.62f,
                      .centreOfMassOffset = 0.2f,
                      .wheelRadius = 0.4f,
                      .wheelWidth = 0.3f,
                      .track = 1.75f,
                      .wheelbase = 3.1f,
                      .suspensionDistance = 0.26f,
                      .spring = 48000.0f,
                      .damper = 6000.0f,
                      .forceAppPointDistance = 0.05f,
                      .sidewaysStiffness = 0.88f,
                      .drive = DriveType::AllWheels,
                      .maximumSpeed = 180.0f,
                      .maxEngineTorque = 390.0f,
                      .maxEngineRPM = 5800.0f,
                      .brakeTorque = 4500.0f,
                      .downForce = 10.0f,
                      .steerAngle = 34.0f,
                      .highSpeedSteerAngle = 8.0f,
                      .bodyColour = {0.25f, 0.45f, 0.25f, 1.0f},
                      .rimColour = {0.3f, 0.3f, 0.32f, 1.0f}};

// The hatchback's spec leaves suspension travel, downforce and rim colour to the CarSpec defaults.
platform::GameObject& BuildHatchback(platform::Runtime& runtime,
                                     const VehicleMaterials& materials) {
  return BuildPlayerCar(runtime, kHatchback, materials);
}
// The coupe names no drive type, so its driven wheels come from the CarSpec default; a change
// there would alter this car as well as the muscle car.
platform::GameObject& BuildSportsCoupe(platform::Runtime& runtime,
                                       const VehicleMaterials& materials) {
  return BuildPlayerCar(runtime, kSportsCoupe, materials);
}
// The muscle car leaves suspension travel, force point distance, drive type and high-speed
// steering angle to the defaults.
platform::GameObject& BuildMuscleCar(platform::Runtime& runtime,
                                     const VehicleMaterials& materials) {
  return BuildPlayerCar(runtime, kMuscleCar, materials);
}
// The pickup sets every field that the other three specs set between them, so it is the least
// affected by a change of defaults.
platform::GameObject& BuildPickup(platform::Runtime& runtime, const VehicleMaterials& materials) {
  return BuildPlayerCar(runtime, kPickup, materials);
}

}  // namespace game
