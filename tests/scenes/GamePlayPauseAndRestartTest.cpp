// The real "GamePlay" scene interrupted: the pause screen holds a checkpoint
// run's clock, its interstitial waits with the game paused, and a free-driving restart is normal
// play that hands the new car to the props' walkers without an error.

#include <gtest/gtest.h>

#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/device/Network.h"
#include "proximity/DistanceCalculator.h"
#include "tests/support/FakeMediation.h"
#include "tests/support/GamePlaySession.h"
#include "ui/UiManager.h"
#include "world/CustomTimer.h"

namespace {

using game::UiManager;

struct GamePlayPauseAndRestart : testing_support::GamePlaySession {};

TEST_F(GamePlayPauseAndRestart, OneHundredPausedFramesCostTheCheckpointClockNextToNothing) {
  Open(40);
  ASSERT_TRUE(h.RunUntil([&] { return Player() != nullptr; }, 20));
  game::CustomTimer* timer = game::CustomTimer::instance();
  ASSERT_NE(timer, nullptr);
  h.RunFrames(10);
  ASSERT_TRUE(timer->timerState);
  const float before = timer->timeInSeconds;

  UiManager::instance()->ActivePausePanel();
  h.RunFrames(100);
  EXPECT_NEAR(before, timer->timeInSeconds, 0.005f);

  UiManager::instance()->OnResumeButton();
  h.RunFrames(50);
  EXPECT_NEAR(before - 1.0f, timer->timeInSeconds, 0.01f) << "the clock runs on";
  ExpectNoErrors();
}

// Online, the pause screen opens the interstitial's loading panel: the race stays paused while
// its bar fills, and the interstitial shows when it is full.
TEST_F(GamePlayPauseAndRestart, ThePauseScreensInterstitialWaitsWithTheGamePaused) {
  h.runtime.GetModule<platform::Network>()->SetReachabilityOverride(
      platform::Reachability::ReachableViaLocalAreaNetwork);
  auto& ads = h.Create("Ads").AddComponent<testing_support::FakeMediation>();
  h.runtime.DontDestroyOnLoad(ads.gameObject());
  ads.interstitialReady = true;
  Open(40);
  ASSERT_TRUE(h.RunUntil([&] { return Player() != nullptr; }, 20));
  game::CustomTimer* timer = game::CustomTimer::instance();
  ASSERT_NE(timer, nullptr);
  h.RunFrames(10);
  const float before = timer->timeInSeconds;

  UiManager::instance()->ActivePausePanel();
  platform::GameObject* panel = UiManager::instance()->loadingForIntersitial.get();
  ASSERT_NE(panel, nullptr);
  EXPECT_TRUE(panel->activeSelf());
  h.RunSeconds(3.9f);
  EXPECT_TRUE(panel->activeSelf());
  EXPECT_EQ(0, ads.calls.ShowInterstitial);
  h.RunSeconds(0.2f);
  EXPECT_FALSE(panel->activeSelf());
  EXPECT_EQ(1, ads.calls.ShowInterstitial);
  EXPECT_FLOAT_EQ(0.001f, h.runtime.clock().timeScale);
  EXPECT_NEAR(before, timer->timeInSeconds, 0.01f) << "the race's clock held";
}

TEST_F(GamePlayPauseAndRestart, AFreeDrivingRestartLogsNoErrorAndThePropsFollowTheNewCar) {
  Open(-1);
  ASSERT_TRUE(h.RunUntil([&] { return Player() != nullptr; }, 20));
  h.RunSeconds(6.0f);  // the props' walkers have taken the car
  const platform::GameObject* first = Player();

  UiManager::instance()->RestartGamePlayScene();
  ASSERT_TRUE(h.RunUntil([&] { return Player() != nullptr && Player() != first; }, 500));
  h.RunSeconds(6.0f);
  game::DistanceCalculator* props = h.runtime.FindObjectOfType<game::DistanceCalculator>();
  ASSERT_NE(props, nullptr);
  EXPECT_EQ(props->player.get(), Player());
  ExpectNoErrors();
}

}  // namespace
