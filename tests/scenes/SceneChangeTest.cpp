// Leaving or reloading the real "GamePlay" scene from its panels: quick
// repeated presses reload it once, a scene that does not exist leaves the
// running mission alone, a reload asked for while the scene still fills
// leaves the next scene with its own content only, and home opens the menu
// without the race's content.

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "ai/Vdc_ControlAssistant.h"
#include "content/DataLoader.h"
#include "core/GameManager.h"
#include "core/SessionLookups.h"
#include "garage/VehicleSelectionScript.h"
#include "missions/MissionsManager.h"
#include "missions/PlayerVehicleStatus.h"
#include "missions/SceneChanges.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/vehicle/VehicleAIController.h"
#include "scenes/gameplay/GamePlayScene.h"
#include "tests/support/GamePlaySession.h"
#include "ui/LevelsManager.h"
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

// A reload asked for while the scene still fills: its racers still coming,
// its map not yet made, or the self-driving cars still gathering their routes
// (long frames: the real-time wait passes in few of them).
constexpr int kWhenThePlayerCarIsOut = -1;

struct QuickReloadCase {
  const char* name;
  int32_t missionID;  // negative: free driving
  float frameSeconds;
  // One reload each, asked for this many frames after the scene showed, or
  // as soon as the player's car is out.
  std::vector<int> reloadsAt;
};

void PrintTo(const QuickReloadCase& reload, std::ostream* out) {
  *out << reload.name;
}

struct QuickReload : SceneChange, ::testing::WithParamInterface<QuickReloadCase> {
  // Runs until a scene other than the one seen last shows.
  bool RunUntilTheNextSceneShows() {
    const bool shown = h.RunUntil(
        [&] { return !shownScene || &h.runtime.scenes().GetActiveScene() != shownScene.get(); },
        400);
    shownScene = &h.runtime.scenes().GetActiveScene();
    return shown;
  }

  bool AllRoutesGathered() const {
    const auto cars = h.runtime.FindObjectsOfType<game::Vdc_ControlAssistant>(true);
    return std::all_of(cars.begin(), cars.end(), [](const game::Vdc_ControlAssistant* car) {
      return car->waypointSystemVdc.waypointsAreAssigned;
    });
  }

  platform::Ref<platform::Scene> shownScene;
};

TEST_P(QuickReload, LeavesTheNextSceneWithItsOwnContentOnlyAndNoErrorLine) {
  const QuickReloadCase& reload = GetParam();
  h.frameSeconds = reload.frameSeconds;
  Open(reload.missionID);
  for (int at : reload.reloadsAt) {
    ASSERT_TRUE(RunUntilTheNextSceneShows());
    if (at == kWhenThePlayerCarIsOut) {
      ASSERT_TRUE(h.RunUntil([&] { return Player() != nullptr; }, 300));
    } else {
      h.RunFrames(at);
    }
    game::DataLoader::instance()->LoadScene_(game::kGamePlaySceneName);
  }
  ASSERT_TRUE(RunUntilTheNextSceneShows());
  ASSERT_TRUE(h.RunUntil([&] { return Player() != nullptr; }, 300));
  ASSERT_TRUE(h.RunUntil([&] { return AllRoutesGathered(); }, 400));
  h.RunSeconds(3.0f);  // anything still in flight lands by now

  ExpectNoErrors();
  EXPECT_EQ(h.log->Count("Release Status False"), 0) << "nothing is released twice";
  ASSERT_EQ(session->environments.size(), 1u);
  EXPECT_TRUE(session->environments[0]);
  ASSERT_EQ(session->playerVehicles.size(), 1u);
  EXPECT_EQ(session->playerVehicles[0], session->selectedPlayerVehicle);
  EXPECT_EQ(session->selectedPlayerVehicle->id, 0) << "the chosen car stays chosen";
  EXPECT_EQ(PlayerCars(), 1u);
  const size_t racers =
      reload.missionID < 0 ? 0u : session->selectedMission_->aiVehiclesSpawnPosition.size();
  EXPECT_EQ(RacerCars(), racers);
  EXPECT_EQ(session->racingVehicles.size(), racers);
  for (const auto& racer : session->racingVehicles) EXPECT_TRUE(racer->racingVehicle);
}

INSTANTIATE_TEST_SUITE_P(
    WhileTheSceneFills, QuickReload,
    ::testing::Values(QuickReloadCase{"AsTheRacersSpawn", 20, 0.02f, {kWhenThePlayerCarIsOut}},
                      QuickReloadCase{"AsTheSceneShowsTwice", 20, 0.02f, {1, 1}},
                      QuickReloadCase{"AsTheFreeDriveShowsWithLongFrames", -1, 0.1f, {1}},
                      QuickReloadCase{"AsTheRacersSpawnWithLongFrames",
                                      20,
                                      0.1f,
                                      {kWhenThePlayerCarIsOut, kWhenThePlayerCarIsOut}}),
    [](const auto& reload) { return std::string(reload.param.name); });

// Two scene changes asked for from the panels before the first one's scene
// shows: the first wins, in the mode of play it asked for, the second is
// refused with one line, and the scene that shows holds its own content only.
using UiAction = void (UiManager::*)();

struct SecondRequestCase {
  const char* name;
  int32_t missionID;  // negative: free driving
  UiAction first;
  UiAction second;
  int gapFrames;
  const char* shows;  // the one scene that shows afterwards
  bool mission;       // the session's mode of play afterwards
  const char* refusal;
};

void PrintTo(const SecondRequestCase& request, std::ostream* out) {
  *out << request.name;
}

struct SecondRequest : SceneChange, ::testing::WithParamInterface<SecondRequestCase> {
  // The names of the scenes that show while `frames` frames run.
  std::vector<std::string> ScenesShownIn(int frames) {
    std::vector<std::string> shown;
    platform::Ref<platform::Scene> last = &h.runtime.scenes().GetActiveScene();
    h.RunUntil(
        [&] {
          platform::Scene& now = h.runtime.scenes().GetActiveScene();
          if (&now != last.get()) {
            shown.push_back(now.name());
            last = &now;
          }
          return false;
        },
        frames);
    return shown;
  }
};

TEST_P(SecondRequest, IsRefusedAndOnlyTheFirstSceneShows) {
  const SecondRequestCase& request = GetParam();
  Open(request.missionID);
  if (request.missionID < 0) {
    ASSERT_TRUE(h.RunUntil([&] { return Player() != nullptr; }, 300));
  } else {
    ASSERT_NE(RunRace(), nullptr);
  }
  UiManager* ui = UiManager::instance();
  (ui->*request.first)();
  h.RunFrames(request.gapFrames);
  ASSERT_EQ(UiManager::instance(), ui) << "the first change is still under way";
  (ui->*request.second)();

  EXPECT_EQ(ScenesShownIn(400), std::vector<std::string>{request.shows});
  EXPECT_EQ(session->levelIsLoaded, request.mission);
  EXPECT_EQ(h.log->Count(request.refusal), 1);
  EXPECT_EQ(h.log->Count("Release Status False"), 0) << "nothing is released twice";
  ExpectNoErrors();
  size_t racers = 0;
  size_t players = 1;  // the player's car in play
  if (request.shows == std::string(game::kGamePlayScene)) {
    if (request.mission) {
      game::MissionsManager* race = RunRace();
      ASSERT_NE(race, nullptr);
      racers = race->aiVehiclesSpawnPosition.size();
    }
  } else {
    const auto* garage = h.runtime.FindObjectOfType<game::VehicleSelectionScript>();
    ASSERT_NE(garage, nullptr);
    players = garage->playerVehicles.size();  // the garage's cars, and none of the race's
    ASSERT_TRUE(h.RunUntil([&] { return session->playerVehicles.size() == players; }, 300));
  }
  EXPECT_EQ(PlayerCars(), players);
  EXPECT_EQ(session->playerVehicles.size(), players);
  EXPECT_EQ(RacerCars(), racers);
  EXPECT_EQ(session->racingVehicles.size(), racers);
  EXPECT_EQ(session->environments.size(), 1u) << "the new scene's map only";
}

INSTANTIATE_TEST_SUITE_P(
    BeforeTheFirstSceneShows, SecondRequest,
    ::testing::Values(
        SecondRequestCase{"HomeThenRestart", kRace, &UiManager::GoToMainMenu,
                          &UiManager::OnRestartLevelButton, 5, game::kMainMenuScene, true,
                          "The change to scene \"MainMenu\" is already under way; the request "
                          "for scene \"GamePlay\" is refused"},
        SecondRequestCase{"RestartThenHome", kRace, &UiManager::OnRestartLevelButton,
                          &UiManager::GoToMainMenu, 40, game::kGamePlayScene, true,
                          "The change to scene \"GamePlay\" is already under way; the request "
                          "for scene \"MainMenu\" is refused"},
        SecondRequestCase{"FreeDriveHomeThenRestart", -1, &UiManager::GoToMainMenu,
                          &UiManager::RestartGamePlayScene, 70, game::kMainMenuScene, false,
                          "The change to scene \"MainMenu\" is already under way; the request "
                          "for scene \"GamePlay\" is refused"},
        SecondRequestCase{"RestartThenFreeDriving", kRace, &UiManager::OnRestartLevelButton,
                          &UiManager::RestartGamePlayScene, 1, game::kGamePlayScene, true,
                          "The change to scene \"GamePlay\" is already under way; the request "
                          "is ignored"},
        SecondRequestCase{"FreeDrivingThenRestart", kRace, &UiManager::RestartGamePlayScene,
                          &UiManager::OnRestartLevelButton, 20, game::kGamePlayScene, false,
                          "The change to scene \"GamePlay\" is already under way; the request "
                          "is ignored"}),
    [](const auto& request) { return std::string(request.param.name); });

TEST_F(SceneChange, AfterARefusedRequestTheMenusLoadingPanelOpensTheRaceAndItsRestartIsTaken) {
  Open(kRace);
  ASSERT_NE(RunRace(), nullptr);
  UiManager* left = UiManager::instance();
  left->GoToMainMenu();
  h.RunFrames(5);
  left->OnRestartLevelButton();
  ASSERT_TRUE(h.RunUntil(
      [&] { return h.runtime.scenes().GetActiveScene().name() == game::kMainMenuScene; }, 200));
  ASSERT_TRUE(h.RunUntil([&] { return game::LevelsManager::instance() != nullptr; }, 200));
  h.RunFrames(10);
  game::LevelsManager::instance()->OnPlayButton();  // its loading panel loads past the loader
  ASSERT_TRUE(h.RunUntil([&] { return UiManager::instance() != nullptr; }, 2000))
      << "the panel opens the gameplay scene";
  ASSERT_NE(RunRace(), nullptr);

  UiManager* opened = UiManager::instance();
  opened->OnRestartLevelButton();
  ASSERT_TRUE(h.RunUntil(
      [&] { return UiManager::instance() != nullptr && UiManager::instance() != opened; }, 400))
      << "the gameplay scene's own loader takes the restart";
  game::MissionsManager* race = RunRace();
  ASSERT_NE(race, nullptr);
  h.RunSeconds(3.0f);  // anything still in flight lands by now

  EXPECT_EQ(h.log->Count("The change to scene \"MainMenu\" is already under way; the request "
                         "for scene \"GamePlay\" is refused"),
            1);
  // The menu's panel loads past the loader, so the garage map's record, gone with the menu,
  // is still listed at the restart: its release finds nothing. Every live map is released once.
  EXPECT_EQ(h.log->Count("Release Status False"), 1);
  ExpectNoErrors();
  EXPECT_EQ(PlayerCars(), 1u);
  EXPECT_EQ(session->playerVehicles.size(), 1u);
  EXPECT_EQ(RacerCars(), race->aiVehiclesSpawnPosition.size());
  EXPECT_EQ(session->racingVehicles.size(), race->aiVehiclesSpawnPosition.size());
  EXPECT_EQ(session->environments.size(), 1u);
}

}  // namespace
