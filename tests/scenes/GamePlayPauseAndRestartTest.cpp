// The real "GamePlay" scene interrupted: the pause screen holds a checkpoint
// run's clock.

#include <gtest/gtest.h>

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

}  // namespace
