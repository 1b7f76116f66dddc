/*
 * Sets up the game's town map with the modules that vehicles need, and offers places and routes to
 * drive on. The constructor adds the modules, registers tags and layers, and then builds the map;
 * the other methods put vehicles, waypoints or a flat pad into that world.
 */
#include "tests/platform/vehicle/TownDrive.h"

#include "core/GameTags.h"
#include "platform/physics/BoxCollider.h"
#include "scenes/GameLayers.h"
#include "scenes/maps/Maps.h"
#include "scenes/maps/TownLayout.h"

namespace testing_support {

using platform::GameObject;
using platform::Vec3;

TownDrive::TownDrive()
    : physics(h.runtime.AddModule<platform::PhysicsWorld>(h.runtime)),
      nav(h.runtime.AddModule<platform::NavMesh>()),
      input(h.runtime.AddModule<platform::Input>(h.runtime)),
      settings(h.runtime.AddModule<platform::VehicleSettings>()),
      scene(h.runtime.AddModule<platform::VehicleSceneManager>()) {
  // Tags and layers are registered before the map whose objects may carry them.
  game::RegisterGameTags(h.runtime);
  game::RegisterGameLayers(h.runtime);
  platform::Runtime::BuildScope build(h.runtime);
  game::BuildTownMap(h.runtime, game::MakeMapMaterials());
}

void TownDrive::Place(GameObject& vehicle, const Vec3& position, float yaw) {
  vehicle.transform().SetPositionAndRotation(position, platform::Euler(0, yaw, 0));
}

GameObject& TownDrive::AddLoopRoute(const std::vector<Vec3>& corners) {
  GameObject& route = h.Create("Route");
  for (size_t i = 0; i < corners.size(); ++i) {
    const Vec3& next = corners[(i + 1) % corners.size()];
    h.Create("Waypoint", &route.transform()).transform().SetPosition(corners[i]);
    // Each corner is followed by the midpoint to the next, the last wrapping round to the first:
    // four corners give eight waypoints. With no corners the loop never runs, so the modulo by
    // zero is not reached.
    h.Create("Waypoint", &route.transform()).transform().SetPosition((corners[i] + next) * 0.5f);
  }
  return route;
}

Vec3 TownDrive::StraightStart() {
  return Vec3(game::town::RoadCentre(2) + game::town::kLaneOffset, 0.0f,
              -game::town::kHalfExtent + 12.0f);
}

Vec3 TownDrive::AddSkidPad() {
  const Vec3 centre(1000.0f, 0.0f, 0.0f);
  platform::Runtime::BuildScope build(h.runtime);
  GameObject& pad = h.Create("SkidPad");
  pad.SetLayer(game::layers::kRoad);
  // The box is 1 high and sunk by 0.5, so its top lies at y 0.
  pad.transform().SetPosition(centre - Vec3(0.0f, 0.5f, 0.0f));
  pad.AddComponent<platform::BoxCollider>().size = Vec3(600.0f, 1.0f, 600.0f);
  // The pad reaches from z -300 to 300; starting at -250 leaves 550 ahead towards +Z.
  return centre - Vec3(0.0f, 0.0f, 250.0f);
}

bool TownDrive::OnBlock(const Vec3& p) {
  return game::town::OnBlock(p);
}

}  // namespace testing_support
