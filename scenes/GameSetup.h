#pragma once
// Everything one run of the game needs in a runtime: the engine modules, the
// game's tags and layers, the loadable content and the scenes. The game and
// the tests that play real scenes set up alike through this.

#include <filesystem>
#include <memory>

#include "core/GameDataManager.h"

namespace platform {
class Runtime;
}

namespace game {

struct GameSetupOptions {
  std::filesystem::path dataDirectory;  // where analytics.jsonl goes
};

// Returns the catalogue the scenes' content loaders use.
std::shared_ptr<GameDataManager> SetUpGame(platform::Runtime& runtime,
                                           const GameSetupOptions& options);

}  // namespace game
