#pragma once
// The player's game on a data directory: the directory's save file is the
// runtime's store and the game is set up with the saved controls. Started as
// drive starts it, the start scene opens (the privacy agreement and the
// start pictures, then the menu) on the simulated ad and consent services,
// which the start scene's ad manager uses; started with the playable content,
// "GamePlay" opens at once on the saved car and the saved mission (free
// driving when none is saved or it is no mission of the scene).
// Ending it closes the runtime and the save file; the window stays open.
//
//   PlayerGame game(window, dataDirectory);
//   while (!game.runtime().quitRequested()) game.RunFrame(WindowedGame::ClampedDelta(seconds));

#include <cstdint>
#include <filesystem>
#include <memory>

#include "app/autoplay/AutoplayRun.h"
#include "platform/core/Runtime.h"
#include "platform/sdk/behaviour/SdkBehaviour.h"

namespace platform {
class SqliteSaveStore;
class Window;
}  // namespace platform

namespace game::window {

class WindowedGame;

class PlayerGame {
 public:
  PlayerGame(platform::Window& window, const std::filesystem::path& dataDirectory,
             const platform::sdk::SdkBehaviour& sdk = {});
  PlayerGame(platform::Window& window, const std::filesystem::path& dataDirectory,
             const autoplay::PlayableContent& content);
  ~PlayerGame();
  PlayerGame(const PlayerGame&) = delete;
  PlayerGame& operator=(const PlayerGame&) = delete;

  // See WindowedGame::RunFrame.
  bool RunFrame(float dt, const std::filesystem::path& screenshot = {});

  platform::Runtime& runtime() { return runtime_; }
  WindowedGame& windowed() { return *game_; }
  // Writes that did not reach the save file so far.
  int64_t unsavedWrites() const;

 private:
  // Set up on the directory, before a scene opens; on the simulated ad SDK unless `sdk` is null.
  void SetUp(platform::Window& window, const std::filesystem::path& dataDirectory,
             const platform::sdk::SdkBehaviour* sdk);

  platform::Runtime runtime_;
  const platform::SqliteSaveStore& saveFile_;
  std::unique_ptr<WindowedGame> game_;
};

}  // namespace game::window
