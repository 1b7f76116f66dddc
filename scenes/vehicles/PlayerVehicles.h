#pragma once
// The cars the player drives: a compact hatch, a sports coupe, a muscle car
// and a pickup. Tagged "Player", driven from the player's input.

#include "core/GameDataManager.h"
#include "scenes/vehicles/CarSpec.h"

namespace platform {
class GameObject;
class Runtime;
}  // namespace platform

namespace game {

extern const CarSpec kHatchback;
extern const CarSpec kSportsCoupe;
extern const CarSpec kMuscleCar;
extern const CarSpec kPickup;

platform::GameObject& BuildHatchback(platform::Runtime& runtime, const VehicleMaterials& materials);
platform::GameObject& BuildSportsCoupe(platform::Runtime& runtime,
                                       const VehicleMaterials& materials);
platform::GameObject& BuildMuscleCar(platform::Runtime& runtime, const VehicleMaterials& materials);
platform::GameObject& BuildPickup(platform::Runtime& runtime, const VehicleMaterials& materials);

}  // namespace game
