#pragma once
// The two maps of the catalogue: the garage (id 0), a showroom where the
// menu shows the chosen vehicle on a turntable, and the town (id 1), where
// play happens. Each builds one
// root object with its renderers, static colliders and, for the town, the
// navigation surface.

#include <memory>

#include "platform/render/Material.h"

namespace platform {
class GameObject;
class Runtime;
}  // namespace platform

namespace game {

struct MapMaterials {
  std::shared_ptr<platform::Material> asphalt;
  std::shared_ptr<platform::Material> sidewalk;
  std::shared_ptr<platform::Material> building;
  std::shared_ptr<platform::Material> wall;
  std::shared_ptr<platform::Material> garageFloor;
  std::shared_ptr<platform::Material> showroomBackWall;
  std::shared_ptr<platform::Material> turntable;
  std::shared_ptr<platform::Material> trim;
  std::shared_ptr<platform::Material> lamp;
  std::shared_ptr<platform::Material> tyre;
};

MapMaterials MakeMapMaterials();

platform::GameObject& BuildTownMap(platform::Runtime& runtime, const MapMaterials& materials);
platform::GameObject& BuildGarageMap(platform::Runtime& runtime, const MapMaterials& materials);

}  // namespace game
