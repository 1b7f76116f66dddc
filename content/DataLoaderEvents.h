#pragma once
// What the content loader announces; scene data binds the callbacks.

#include "platform/events/SceneEvent.h"

namespace game {

struct DataLoaderEvents {
  platform::SceneEvent<> onSpawnPlayerVehicle;   // a player vehicle instance is registered
  platform::SceneEvent<> onUnloadPlayerVehicle;  // one player vehicle was released by id
  platform::SceneEvent<> onStartLoadGameMap;     // a map instance was requested
  platform::SceneEvent<> onSpawnGameMap;         // a map instance exists (not yet listed)
  platform::SceneEvent<> onUnloadAllMaps;        // releasing all map instances has finished
};

}  // namespace game
