#pragma once
// The game's loadable content: registers every map, vehicle, effect, sky and
// sound with the asset loader and returns the catalogue that lists them.
// Ids: maps 0 garage, 1 town; player vehicles 0 hatchback, 1 sports coupe,
// 2 muscle car, 3 pickup; racers 0 street, 1 rally, 2 tuner; police
// 0 cruiser, 1 interceptor; sky 0 day.

#include <memory>

#include "core/GameDataManager.h"
#include "platform/render/Material.h"

namespace platform {
class AssetLoader;
}

namespace game {

std::shared_ptr<GameDataManager> RegisterContent(platform::AssetLoader& loader);

// The day's sky (sky 0): a new material each call, so a scene can show it before the
// catalogue's own is loaded.
std::shared_ptr<platform::Material> MakeDaySky();

}  // namespace game
