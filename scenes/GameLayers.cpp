/*
 * Gives the six layers numbered 8 to 13 their names in the runtime's layer registry; layer 0, the
 * default, gets no name here.
 */
#include "scenes/GameLayers.h"

#include "platform/core/Runtime.h"

namespace game {

void RegisterGameLayers(platform::Runtime& runtime) {
  platform::LayerRegistry& registry = runtime.layers();
  registry.SetName(layers::kRoad, "Road");
  registry.SetName(layers::kVehicle, "Vehicle");
  registry.SetName(layers::kBuilding, "Building");
  registry.SetName(layers::kProp, "Prop");
  registry.SetName(layers::kVolume, "Volume");
  registry.SetName(layers::kMinimap, "Minimap");
}

}  // namespace game
