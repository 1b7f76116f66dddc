// Every payout of the menus goes through the rewarded video: it pays once when
// the video is watched, nothing when it is closed early or never comes, once
// for two overlapping requests, and on the main thread when the SDK reports
// from another one, paused or not.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "core/GameManager.h"
#include "garage/VehicleSelectionScript.h"
#include "platform/save/SaveStore.h"
#include "tests/support/FakeMediation.h"
#include "tests/support/Harness.h"
#include "ui/GUI_DailyBonus_Script.h"
#include "ui/LevelsManager.h"

namespace {

using testing_support::FakeMediation;
using testing_support::Harness;

// The saved cash and the daily bonus differ, so a path that pays the other's amount misses its
// expected change.
constexpr int32_t kCash = 1000;
constexpr int32_t kLevel = 21;
constexpr int32_t kBonus = 300;

// One screen's offer: what asks for the video, and what the payout changes.
struct Path {
  const char* name;
  std::function<void(Harness&)> ask;
  // Returns the current total, not a change. The test reads it before and after and compares the
  // difference with paidOnce.
  std::function<int64_t(Harness&)> measure;
  int64_t paidOnce;  // the change of one payout
};

int64_t Cash(Harness& h) {
  return h.runtime.save().GetInt("Cash");
}

// Each ask creates its own object, so asking twice gives two separate components that compete for
// one video.
std::vector<Path> Paths() {
  return {
      {"menu cash doubling",
       [](Harness& h) {
         h.Create("Menu").AddComponent<game::LevelsManager>().DoubleCashOnRewardedAd();
       },
       Cash, kCash},
      {"menu level unlock",
       [](Harness& h) {
         auto& menu = h.Create("Menu").AddComponent<game::LevelsManager>();
         menu.selectedMode.selectedLevelID = kLevel;
         menu.UnlockLevelOnReward();
       },
       [](Harness& h) -> int64_t {
         // The key here is "Level21", whose value has to rise by 1 when the unlock is paid.
         return h.runtime.save().GetInt("Level" + std::to_string(kLevel));
       },
       1},
      {"garage free cash",
       [](Harness& h) {
         h.Create("Garage").AddComponent<game::VehicleSelectionScript>().OnWatchVideoReward();
       },
       Cash, game::VehicleSelectionScript::kVideoRewardCash},
      {"daily bonus doubling",
       [](Harness& h) {
         auto& bonus = h.Create("DailyReward").AddComponent<game::GUI_DailyBonus_Script>();
         bonus.rewards.push_back({kBonus});
         bonus.DoubleCashOnWatchAd();
       },
       Cash, kBonus},
  };
}

enum class Video { Watched, ClosedEarly, NeverComes, WatchedOnSdkThreadWhilePaused, TwoRequests };

struct Scenario {
  const char* name;
  Video video;
  int payouts;
};

// Runs every path against every scenario: measure, ask, end the video in the scenario's way, give
// the payout time to arrive, then measure again.
TEST(RewardPaths, PayOnceOnlyForAWatchedVideo) {
  const std::vector<Scenario> scenarios = {
      {"watched", Video::Watched, 1},
      {"closed early", Video::ClosedEarly, 0},
      {"never comes", Video::NeverComes, 0},
      {"sdk thread, paused", Video::WatchedOnSdkThreadWhilePaused, 1},
      {"two requests", Video::TwoRequests, 1}};
  for (const Path& path : Paths()) {
    for (const Scenario& scenario : scenarios) {
      SCOPED_TRACE(std::string(path.name) + ", " + scenario.name);
      // A new harness for each pair keeps saved cash and held rewards from leaking into the next
      // one.
      Harness h;
      game::GameManager::instance();
      h.runtime.save().SetInt("Cash", kCash);
      FakeMediation& ads = h.Create("Ads").AddComponent<FakeMediation>();
      ads.rewardedReady = scenario.video != Video::NeverComes;
      const int64_t before = path.measure(h);

      path.ask(h);
      if (scenario.video == Video::TwoRequests) path.ask(h);
      EXPECT_EQ(before, path.measure(h)) << "nothing before the video ends";
      switch (scenario.video) {
        case Video::Watched:
        case Video::TwoRequests:
          EXPECT_TRUE(ads.FinishVideoWithReward());
          break;
        case Video::ClosedEarly:
          ads.CloseVideoEarly();
          break;
        case Video::NeverComes:
          break;
        case Video::WatchedOnSdkThreadWhilePaused: {
          // The clock stays this slow to the end of the scenario, so the payout must arrive
          // without play being resumed.
          h.runtime.clock().timeScale = 0.001f;
          std::thread sdk([&ads] { ads.FinishVideoWithReward(); });
          // Joining first means the SDK's callback has returned, so the unchanged total below is
          // not just a matter of timing.
          sdk.join();
          EXPECT_EQ(before, path.measure(h)) << "paid on the main thread, not the SDK's";
          break;
        }
      }
      // The wait lets a queued payout arrive, and gives the unpaid scenarios time to show a wrong
      // one.
      h.RunSeconds(10.0f);
      EXPECT_FALSE(ads.FinishVideoWithReward()) << "no second video holds a payout";
      // With 1000 saved, cash doubling ends at 1000 + 1 * 1000 = 2000 when watched and stays at
      // 1000 when closed early.
      EXPECT_EQ(before + scenario.payouts * path.paidOnce, path.measure(h));
    }
  }
}

}  // namespace
