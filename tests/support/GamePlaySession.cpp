/*
 * Sets the game up at construction; Open then stores the mission and loads the scene, so a test
 * can change the session in between.
 */
#include "tests/support/GamePlaySession.h"

#include <string>

#include "platform/vehicle/VehicleController.h"
#include "scenes/GameSetup.h"
#include "scenes/gameplay/GamePlayScene.h"

namespace testing_support {

GamePlaySession::GamePlaySession() {
  game::SetUpGame(h.runtime, {dataDir.path()});
  session = game::GameManager::instance();
  session->selectedPlayerVehicle->id = 0;
  session->playerName = "Tester";
}

void GamePlaySession::Open(int32_t missionID) {
  // Mission 0 counts as a level: 0 sets the flag, -1 clears it.
  session->levelIsLoaded = missionID >= 0;
  session->currentMissionID = missionID;
  // A failed load ends only Open; the calling test body runs on.
  ASSERT_TRUE(h.runtime.scenes().LoadScene(game::kGamePlaySceneName));
}

platform::GameObject* GamePlaySession::Player() const {
  return session->selectedPlayerVehicle->playerVehicle_.get();
}

platform::VehicleController* GamePlaySession::PlayerController() const {
  platform::GameObject* player = Player();
  return player ? player->GetComponent<platform::VehicleController>() : nullptr;
}

void GamePlaySession::ExpectNoErrors() const {
  // Non-fatal, so three logged lines give three failures.
  for (const std::string& line : h.log->ErrorLines()) ADD_FAILURE() << "error line: " << line;
}

}  // namespace testing_support
