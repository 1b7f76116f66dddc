#pragma once
// The two maps of the catalogue: the garage (id 0), a showroom where the
// menu shows the chosen vehicle on a turntable, and the town (id 1), where
// play happens. Each builds one
// root object with its renderers, static colliders and, for the town, the
// navigation surface.

#include <memory>
#include <string>

#include "platform/render/Material.h"

namespace platform {
class GameObject;
class Runtime;
}  // namespace platform

namespace game {

// The town's own materials (asphalt, sidewalk, building) follow the day's
// light: their look lies in their texture, their colour is the light's tint.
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
// A material in `colour` that a tint can darken: a white material over a texture of the colour.
std::shared_ptr<platform::Material> LightTinted(const std::string& name, platform::Color colour);

platform::GameObject& BuildTownMap(platform::Runtime& runtime, const MapMaterials& materials);
platform::GameObject& BuildGarageMap(platform::Runtime& runtime, const MapMaterials& materials);

}  // namespace game
