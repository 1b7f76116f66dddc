// Leaving or reloading the real "GamePlay" scene from its panels: quick
// repeated presses reload it once, a scene that does not exist leaves the
// running mission alone, and home opens the menu without the race's content.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/GameManager.h"
#include "core/SessionLookups.h"
#include "garage/VehicleSelectionScript.h"
#include "missions/MissionsManager.h"
#include "missions/PlayerVehicleStatus.h"
#include "platform/ui/Button.h"
#include "platform/vehicle/VehicleAIController.h"
#include "tests/support/GamePlaySession.h"
#include "ui/UiManager.h"

namespace {

using game::UiManager;

constexpr int kRace = 23;

struct SceneChange : testing_support::GamePlaySession {
  // Runs the race until its racers are out and the countdown has begun.
  game::MissionsManager* RunRace() {
    if (!h.RunUntil(
            [&] { return session->selectedMission_ && session->selectedMission_->isRaceMission; },
            300)) {
      return nullptr;
    }
    return session->selectedMission_.get();
  }

  void Press(platform::GameObject* panel, const char* button) {
    platform::Transform* found = panel->transform().Find(button);
    ASSERT_NE(found, nullptr) << button;
    auto* control = found->gameObject().GetComponent<platform::Button>();
    ASSERT_NE(control, nullptr) << button;
    control->Click();
  }

  size_t PlayerCars() const {
    return h.runtime.FindObjectsOfType<game::PlayerVehicleStatus>(true).size();
  }
  size_t RacerCars() const {
    return h.runtime.FindObjectsOfType<platform::VehicleAIController>(true).size();
  }
};

struct RestartPressedTwice : SceneChange, ::testing::WithParamInterface<int> {};

TEST_P(RestartPressedTwice, ReloadsTheRaceOnceWithOnePlayerCarAndItsRacers) {
  const int gapFrames = GetParam() / 20;  // a frame is 20 ms
  Open(kRace);
  game::MissionsManager* before = RunRace();
  ASSERT_NE(before, nullptr);
  const size_t racers = before->aiVehiclesSpawnPosition.size();

  UiManager* ui = UiManager::instance();
  ui->ActivePausePanel();
  platform::GameObject* pause = ui->pausePanel.get();
  Press(pause, "RestartButton");
  h.RunFrames(gapFrames);
  ASSERT_TRUE(pause->activeInHierarchy()) << "the panel stays up while the reload waits";
  Press(pause, "RestartButton");

  ASSERT_TRUE(h.RunUntil([&] { return UiManager::instance() != ui; }, 200));
  game::MissionsManager* after = RunRace();
  ASSERT_NE(after, nullptr);
  h.RunSeconds(3.0f);  // anything still in flight lands by now

  EXPECT_EQ(PlayerCars(), 1u);
  EXPECT_EQ(RacerCars(), racers);
  EXPECT_EQ(session->racingVehicles.size(), racers);
  EXPECT_EQ(session->playerVehicles.size(), 1u);
  EXPECT_EQ(h.log->Count("The change to scene \"GamePlay\" is already under way; the request "
                         "is ignored"),
            1);
  ExpectNoErrors();
}

INSTANTIATE_TEST_SUITE_P(MillisecondsApart, RestartPressedTwice, ::testing::Values(20, 80, 160),
                         [](const auto& gap) { return std::to_string(gap.param) + "ms"; });

TEST_F(SceneChange, HomeWithoutAMenuSceneSaysSoAndTheRaceGoesOn) {
  if (h.runtime.scenes().IsRegistered("MainMenu")) {
    GTEST_SKIP() << "the game registers its menu; the content loader's tests cover a missing scene";
  }
  Open(kRace);
  game::MissionsManager* race = RunRace();
  ASSERT_NE(race, nullptr);
  const size_t racers = session->racingVehicles.size();
  platform::GameObject* map = session->environments.at(0).get();
  platform::GameObject* player = Player();
  UiManager* ui = UiManager::instance();
  ui->ActivePausePanel();
  Press(ui->pausePanel.get(), "HomeButton");
  h.RunSeconds(3.0f);

  EXPECT_EQ(h.log->ErrorLines(),
            std::vector<std::string>{
                "Scene \"MainMenu\" is not registered; the scene stays and nothing is released"});
  EXPECT_EQ(UiManager::instance(), ui) << "still the same scene";
  ASSERT_EQ(session->environments.size(), 1u);
  EXPECT_EQ(session->environments[0].get(), map);
  EXPECT_EQ(Player(), player);
  EXPECT_EQ(PlayerCars(), 1u);
  EXPECT_EQ(session->racingVehicles.size(), racers);
  EXPECT_EQ(RacerCars(), racers);
  for (const auto& racer : session->racingVehicles) EXPECT_TRUE(racer->racingVehicle);
  EXPECT_EQ(session->selectedMission_.get(), race);
  EXPECT_TRUE(race->isRaceMission);
  EXPECT_TRUE(PlayerController()->acceptsInput) << "the countdown ran out: the race is on";
}

// Home opens the real menu: the race's cars and town go with the race, and
// what the session lists afterwards is the menu's garage alone.
TEST_F(SceneChange, HomeLeavesTheRaceForTheMenusGarage) {
  Open(kRace);
  ASSERT_NE(RunRace(), nullptr);
  ASSERT_EQ(session->environments.size(), 1u);
  const platform::Ref<platform::GameObject> town = session->environments[0];
  const platform::Ref<platform::GameObject> car = game::PlayerVehicleObject();
  std::vector<platform::Ref<platform::GameObject>> racers;
  for (const auto& racer : session->racingVehicles) racers.push_back(racer->racingVehicle);
  ASSERT_TRUE(car);
  ASSERT_FALSE(racers.empty());

  UiManager* ui = UiManager::instance();
  ui->ActivePausePanel();
  Press(ui->pausePanel.get(), "HomeButton");
  ASSERT_TRUE(
      h.RunUntil([&] { return h.runtime.scenes().GetActiveScene().name() == "MainMenu"; }, 200));
  const auto* garage = h.runtime.FindObjectOfType<game::VehicleSelectionScript>();
  ASSERT_NE(garage, nullptr);
  const size_t garageCars = garage->playerVehicles.size();
  ASSERT_GT(garageCars, 1u);
  ASSERT_TRUE(h.RunUntil([&] { return session->playerVehicles.size() == garageCars; }, 300));
  h.RunFrames(10);

  EXPECT_EQ(UiManager::instance(), nullptr);
  EXPECT_FALSE(town) << "the town went with the race";
  EXPECT_FALSE(car) << "the race's car went with it";
  for (const auto& racer : racers) EXPECT_FALSE(racer);
  EXPECT_EQ(RacerCars(), 0u);
  EXPECT_TRUE(session->racingVehicles.empty());
  ASSERT_EQ(session->environments.size(), 1u);
  ASSERT_TRUE(session->environments[0]);
  EXPECT_EQ(session->environments[0]->name(), "Garage");
  EXPECT_EQ(PlayerCars(), garageCars) << "the garage's cars only";
  const platform::GameObject* root = h.runtime.Find("VehicleRoot");
  ASSERT_NE(root, nullptr);
  for (const auto& record : session->playerVehicles) {
    ASSERT_TRUE(record->playerVehicle_);
    EXPECT_EQ(record->playerVehicle_->transform().parent(), &root->transform());
  }
  ExpectNoErrors();
}

}  // namespace
