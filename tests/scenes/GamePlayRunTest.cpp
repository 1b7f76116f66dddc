// The real "GamePlay" scene, headless: one mission of each kind and free
// driving start as the game promises (opponents spawned one per frame, the
// countdown, the panels), on the real town and the real cars.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/GameManager.h"
#include "missions/MissionsManager.h"
#include "platform/vehicle/VehicleController.h"
#include "tests/support/GamePlaySession.h"
#include "ui/UiManager.h"
#include "world/CustomTimer.h"

namespace {

using game::UiManager;

// Supplies the two counting helpers for the tests below. They read the session and the overlay as
// they stand, so a test calls Open() first and then steps frames through the harness.
struct GamePlayRun : testing_support::GamePlaySession {
  // Runs frames until the mission's opponents stand, noting the frame each arrived on.
  std::vector<int> SpawnFrames(size_t expected, const std::function<size_t()>& count) {
    std::vector<int> frames;
    // The limit of 200 frames ends the wait when an opponent never arrives; the caller then sees a
    // list shorter than `expected`. Opponents that already stand on entry are not noted, so the
    // call must come before the first spawn.
    for (int frame = 0; frame < 200 && frames.size() < expected; ++frame) {
      const size_t before = count();
      h.RunFrames(1);
      EXPECT_LE(count(), before + 1) << "two opponents in one frame";
      // Frame numbers count from the start of this call, not from the opening of the scene, so
      // just the gaps between them carry meaning.
      if (count() > before) frames.push_back(frame);
    }
    return frames;
  }

  int ActiveCountdownImages() const {
    int active = 0;
    for (const auto& image : UiManager::instance()->raceCounterImages) {
      // An image that is switched on under a hidden parent is not on the screen, hence
      // activeInHierarchy rather than activeSelf.
      if (image && image->gameObject().activeInHierarchy()) ++active;
    }
    return active;
  }
};

TEST_F(GamePlayRun, ASprintRaceSpawnsItsRacersOneByOneThenCountsDownAndRanks) {
  Open(20);
  // Stops as soon as the mission is chosen, which leaves the spawning itself to be watched by
  // SpawnFrames.
  ASSERT_TRUE(h.RunUntil([&] { return static_cast<bool>(session->selectedMission_); }, 20));
  game::MissionsManager& race = *session->selectedMission_;
  EXPECT_EQ(race.missionID, 20);
  EXPECT_TRUE(race.AiVehicleWaypoints->activeSelf());
  const size_t racers = race.aiVehiclesSpawnPosition.size();
  ASSERT_GE(racers, 3u);

  const std::vector<int> frames =
      SpawnFrames(racers, [&] { return session->racingVehicles.size(); });
  ASSERT_EQ(frames.size(), racers);
  // At least one frame without a spawn lies between two racers: arrivals on frames 4, 6 and 8
  // pass, 4 and 5 do not.
  for (size_t i = 1; i < frames.size(); ++i) EXPECT_GE(frames[i] - frames[i - 1], 2);

  // The countdown holds everybody, one image a second.
  ASSERT_TRUE(h.RunUntil([&] { return race.isRaceMission; }, 5));
  ASSERT_NE(PlayerController(), nullptr);
  EXPECT_FALSE(PlayerController()->acceptsInput);
  for (const auto& racer : session->racingVehicles) {
    EXPECT_FALSE(racer->racingVehicle->GetComponent<platform::VehicleController>()->acceptsInput);
  }
  EXPECT_EQ(ActiveCountdownImages(), 1);
  EXPECT_TRUE(UiManager::instance()->raceStatusPanel->activeSelf());
  // Three images at one second each take 3 s; the extra 0.1 s steps past the last one, when the
  // cars must be released.
  h.RunSeconds(3.1f);
  EXPECT_EQ(ActiveCountdownImages(), 0);
  EXPECT_TRUE(PlayerController()->acceptsInput);
  for (const auto& racer : session->racingVehicles) {
    EXPECT_TRUE(racer->racingVehicle->GetComponent<platform::VehicleController>()->acceptsInput);
  }
  EXPECT_EQ(PlayerController()->maximumSpeed, static_cast<float>(race.playerVehicleSpeed));

  // The ranking names the player among 1..N.
  h.RunFrames(2);
  const std::string place = UiManager::instance()->playerPositionText->text;
  // std::stoi throws on an empty text, so the test has to stop here if no place was written.
  ASSERT_FALSE(place.empty());
  EXPECT_GE(std::stoi(place), 1);
  // The player counts as one of the field: with three racers the places run from 1 to 4.
  EXPECT_LE(std::stoi(place), static_cast<int>(racers) + 1);
  ExpectNoErrors();
}

TEST_F(GamePlayRun, APoliceChaseSpawnsItsPoliceThenStartsTheChase) {
  Open(30);
  ASSERT_TRUE(h.RunUntil([&] { return static_cast<bool>(session->selectedMission_); }, 20));
  game::MissionsManager& chase = *session->selectedMission_;
  EXPECT_EQ(chase.AiVehicleType, game::AiVehicleTypes::CopVehicles);
  const size_t police = chase.aiVehiclesSpawnPosition.size();
  const std::vector<int> frames = SpawnFrames(police, [&] { return session->copVehicles.size(); });
  ASSERT_EQ(frames.size(), police);
  ASSERT_TRUE(h.RunUntil([&] { return chase.isCopMission; }, 5));
  // One log line for each police car, so a car spawned twice or silently shows up here.
  EXPECT_EQ(h.log->Count("Cops Spawn"), static_cast<int>(police));
  EXPECT_TRUE(UiManager::instance()->copStatusPanel->activeSelf());
  EXPECT_FALSE(PlayerController()->acceptsInput) << "held by the countdown";
  h.RunSeconds(3.1f);
  EXPECT_TRUE(PlayerController()->acceptsInput);
  ExpectNoErrors();
}

TEST_F(GamePlayRun, ACheckpointRunStartsItsClock) {
  Open(40);
  ASSERT_TRUE(h.RunUntil([&] { return Player() != nullptr; }, 20));
  game::MissionsManager& run = *session->selectedMission_;
  EXPECT_EQ(run.AiVehicleType, game::AiVehicleTypes::None);
  game::CustomTimer* timer = game::CustomTimer::instance();
  ASSERT_NE(timer, nullptr);
  EXPECT_TRUE(timer->timerState);
  EXPECT_EQ(timer->timerType, game::TimerType::countDown);
  // The clock counts down and may have ticked since the player appeared, so its time can be a
  // little under the mission's, but not above it.
  EXPECT_LE(timer->timeInSeconds, run.timeInSeconds);
  EXPECT_TRUE(timer->timerText->gameObject().activeInHierarchy());
  EXPECT_EQ(UiManager::instance()->requiredCheckpointsText->text,
            std::to_string(run.requiredCheckpoints));
  // Time for opponents to turn up if this kind of mission wrongly spawned them.
  h.RunSeconds(2.0f);
  EXPECT_TRUE(session->racingVehicles.empty());
  EXPECT_TRUE(session->copVehicles.empty());
  ExpectNoErrors();
}

TEST_F(GamePlayRun, FreeDrivingStartsAtTheOpenWorldPoint) {
  Open(-1);
  ASSERT_TRUE(h.RunUntil([&] { return Player() != nullptr; }, 20));
  EXPECT_FALSE(session->onMissionState);
  // Without a mission there is no playerVehicleSpeed to take, so the limit checked below is a
  // fixed 320.
  EXPECT_FALSE(session->selectedMission_);
  h.RunSeconds(1.6f);
  EXPECT_EQ(PlayerController()->maximumSpeed, 320.0f);
  EXPECT_TRUE(PlayerController()->acceptsInput);
  ExpectNoErrors();
}

}  // namespace
