#pragma once
// The missions of the gameplay scene, each on its own object under
// "Missions": sprint races 20-23, police chases 30-31 and checkpoint runs
// 40-41. A mission object holds its spawn points and either its waypoint
// container (racers' route, the finish line last) or its checkpoints.

#include <cstdint>
#include <vector>

#include "core/CatalogueEnums.h"

namespace platform {
class Runtime;
}

namespace game {

class MissionsManager;

namespace scene {

// Children of a mission object that scene callbacks and tests look up by name.
inline constexpr char kPlayerSpawn[] = "PlayerSpawn";
inline constexpr char kWaypoints[] = "Waypoints";      // inactive until the race starts
inline constexpr char kFinishLine[] = "Finish";        // the waypoints' last child
inline constexpr char kCheckpoints[] = "Checkpoints";  // inactive until the run starts

// A mission as the menu lists it: its id, name and kind, in id order.
struct MissionListing {
  int32_t missionID;
  const char* missionName;
  AiVehicleTypes kind;
};
std::vector<MissionListing> ListMissions();

// Builds every mission, in id order, and returns them in that order. Call it
// inside a build scope: colliders read their fields when they wake.
std::vector<MissionsManager*> BuildMissions(platform::Runtime& runtime);

}  // namespace scene
}  // namespace game
