#pragma once
// The computer racers: each drives round the waypoint container the race
// gives its VehicleAIController.

#include "core/GameDataManager.h"
#include "scenes/vehicles/CarSpec.h"

namespace platform {
class GameObject;
class Runtime;
}  // namespace platform

namespace game {

extern const CarSpec kStreetRacer;
extern const CarSpec kRallyRacer;
extern const CarSpec kTunerRacer;

platform::GameObject& BuildStreetRacer(platform::Runtime& runtime,
                                       const VehicleMaterials& materials);
platform::GameObject& BuildRallyRacer(platform::Runtime& runtime,
                                      const VehicleMaterials& materials);
platform::GameObject& BuildTunerRacer(platform::Runtime& runtime,
                                      const VehicleMaterials& materials);

}  // namespace game
