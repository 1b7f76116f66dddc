#pragma once
// Where the autopilot drives in each kind of play. A planner looks at the
// running scene before every frame and hands the autopilot a new route when
// it needs one:
// - a race: the mission's waypoints to the finish line and on through it;
// - a checkpoint run: over the navigation mesh through the checkpoints still
//   standing, in their order;
// - a police chase: from one crossing far from the police to the next, on
//   long straights that pass none of them, until they lose it;
// - free driving: from crossing to crossing of the town, picked by the seed.

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Math.h"

namespace platform {
class NavMesh;
class Runtime;
class VehicleController;
}  // namespace platform

namespace game {
class MissionsManager;
}

namespace game::autoplay {

class Autopilot;

class RoutePlanner {
 public:
  virtual ~RoutePlanner() = default;
  // Called before each frame in which the player's car exists.
  virtual void Update(platform::Runtime& runtime, const platform::VehicleController& car,
                      Autopilot& pilot) = 0;
};

std::unique_ptr<RoutePlanner> MakeRacePlanner(MissionsManager& race);
std::unique_ptr<RoutePlanner> MakeCheckpointPlanner(MissionsManager& run);
std::unique_ptr<RoutePlanner> MakeChasePlanner();
std::unique_ptr<RoutePlanner> MakeFreeDrivingPlanner(uint64_t seed);

// From `from` over the mesh through each stop in turn; the mesh's two corners
// at a street corner become one, set off the kerb the mesh hugs. A stop the
// mesh cannot reach is driven at straight.
std::vector<platform::Vec3> RouteThrough(const platform::NavMesh& mesh, const platform::Vec3& from,
                                         const std::vector<platform::Vec3>& stops);

}  // namespace game::autoplay
