#pragma once
// Everything one run of the game needs in a runtime: the engine modules, the
// game's tags and layers, the loadable content and the scenes. The game and
// the tests that play real scenes set up alike through this.

#include <filesystem>
#include <memory>
#include <utility>

#include "core/GameDataManager.h"
#include "platform/sdk/behaviour/SdkBehaviour.h"

namespace platform {
class Runtime;
}

namespace game {

struct GameSetupOptions {
  // Not an aggregate, so callers may name only the directory.
  GameSetupOptions(std::filesystem::path directory = {}, platform::sdk::SdkBehaviour behaviour = {})
      : dataDirectory(std::move(directory)), sdk(behaviour) {}

  std::filesystem::path dataDirectory;  // where analytics.jsonl goes
  platform::sdk::SdkBehaviour sdk;      // how the simulated consent service behaves
};

// Returns the catalogue the scenes' content loaders use.
std::shared_ptr<GameDataManager> SetUpGame(platform::Runtime& runtime,
                                           const GameSetupOptions& options);

}  // namespace game
