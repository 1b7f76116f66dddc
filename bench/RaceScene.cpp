/*
 * Brings a race up in order: data directory, game set-up, the session's choices, the scene load
 * that follows them, then warm-up frames. The directory is deleted with the object.
 */
#include "bench/RaceScene.h"

#include <string>

#include <unistd.h>

#include "core/GameManager.h"
#include "platform/device/Network.h"
#include "scenes/GameSetup.h"
#include "scenes/gameplay/GamePlayScene.h"

namespace bench {

// The process id in the name keeps benchmark processes running side by side apart.
RaceScene::RaceScene()
    : dataDirectory(std::filesystem::temp_directory_path() /
                    ("tc-race-bench-" + std::to_string(getpid()))) {
  std::filesystem::create_directories(dataDirectory);
  game::SetUpGame(runtime, {dataDirectory});
  runtime.GetModule<platform::Network>()->SetReachabilityOverride(
      platform::Reachability::NotReachable);
  game::GameManager& session = *game::GameManager::instance();
  session.selectedPlayerVehicle->id = 0;
  session.levelIsLoaded = true;
  session.currentMissionID = kRace;
  runtime.scenes().LoadScene(game::kGamePlaySceneName);
  // 400 frames of 0.02 s make 8 s of game time.
  for (int i = 0; i < kWarmUpFrames; ++i) runtime.Frame(kFrameSeconds);
}

RaceScene::~RaceScene() {
  // With an error_code, a failed removal does not throw out of the destructor.
  std::error_code ignored;
  std::filesystem::remove_all(dataDirectory, ignored);
}

}  // namespace bench
