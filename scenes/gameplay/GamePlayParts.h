#pragma once
// The parts of the gameplay scene that live in files of their own, each built
// into the active scene inside its build scope.

#include <memory>
#include <vector>

#include "platform/render/Material.h"

namespace platform {
class GameObject;
class Runtime;
}  // namespace platform

namespace game::scene {

struct GamePlayOverlay;

// The action camera, the camera shake, the clipping distances and the minimap.
void BuildCameras(platform::Runtime& runtime, platform::GameObject& mainCamera,
                  const GamePlayOverlay& overlay);
// Street lights, hurdles and the multiplier pickups along the roads.
void BuildStreetFurniture(platform::Runtime& runtime);
// Traffic vehicles on their waypoint routes.
void BuildTraffic(platform::Runtime& runtime);
// Trees, cones, benches and lamps, switched on near the player. Returns their materials,
// which the day's light tints.
std::vector<std::shared_ptr<platform::Material>> BuildProps(platform::Runtime& runtime);
// Cars that drive themselves and can be entered.
void BuildSelfDrivingCars(platform::Runtime& runtime, const GamePlayOverlay& overlay);

}  // namespace game::scene
