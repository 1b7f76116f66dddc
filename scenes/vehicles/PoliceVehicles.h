#pragma once
// The police: each chases the target the mission gives its
// VehicleAIController over the navigation mesh, and carries the opponent
// status (NPC_Status) the missions read. Tagged "Cop".

#include "core/GameDataManager.h"
#include "scenes/vehicles/CarSpec.h"

namespace platform {
class GameObject;
class Runtime;
}  // namespace platform

namespace game {

extern const CarSpec kPoliceCruiser;
extern const CarSpec kPoliceInterceptor;

platform::GameObject& BuildPoliceCruiser(platform::Runtime& runtime,
                                         const VehicleMaterials& materials);
platform::GameObject& BuildPoliceInterceptor(platform::Runtime& runtime,
                                             const VehicleMaterials& materials);

}  // namespace game
