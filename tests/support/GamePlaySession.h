#pragma once
// The real "GamePlay" scene for one test: the game set up in a fresh runtime
// with its data in a temporary directory, the first car chosen, and the scene
// opened as the menu leaves the session.
//
//   struct MyScene : testing_support::GamePlaySession {};
//   TEST_F(MyScene, ...) { Open(20); h.RunUntil([&] { return Player() != nullptr; }); }

#include <gtest/gtest.h>

#include <cstdint>

#include "core/GameManager.h"
#include "platform/core/GameObject.h"
#include "tests/support/Harness.h"
#include "tests/support/TempDir.h"

namespace platform {
class VehicleController;
}

namespace testing_support {

struct GamePlaySession : ::testing::Test {
  GamePlaySession();

  // Loads the scene for `missionID`; a negative id drives freely.
  void Open(int32_t missionID);

  // The player's car once the scene spawned it, else null.
  platform::GameObject* Player() const;
  platform::VehicleController* PlayerController() const;

  // Fails the test for every error line logged so far.
  void ExpectNoErrors() const;

  TempDir dataDir;
  Harness h;
  game::GameManager* session = nullptr;
};

}  // namespace testing_support
