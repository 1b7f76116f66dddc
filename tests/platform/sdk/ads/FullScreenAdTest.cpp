// A full-screen ad of the simulated SDK: with a player in front of the screen
// the video plays its length, earns a rewarded video's reward, then waits for
// the player's close; the simulated player closes it as the watch behaviour
// says. Either way the SDK counts it as showing until it closed or failed.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <thread>

#include "platform/core/Runtime.h"
#include "platform/sdk/ads/MobileAds.h"

namespace {

namespace sdk = platform::sdk;

// Real time for the SDK's thread, until `done` holds (at most 5 s).
bool Within(const std::function<bool()>& done) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::microseconds(100));
  }
  return true;
}

struct Shown {
  explicit Shown(sdk::MobileAdsSettings settings) : ads(runtime, Fast(settings)) {
    ads.SetFullScreenPresenter([this](std::shared_ptr<sdk::FullScreenAd> ad) { presented = ad; });
    std::atomic<bool> loaded{false};
    ads.LoadRewarded("unit", {}, [&](std::shared_ptr<sdk::FullScreenAd> loadedAd, auto) {
      ad = std::move(loadedAd);
      loaded = true;
    });
    EXPECT_TRUE(Within([&] { return loaded.load(); }));
    sdk::FullScreenAdEvents events;
    events.closed = [this] { ++closed; };
    ad->SetEvents(events);
  }

  static sdk::MobileAdsSettings Fast(sdk::MobileAdsSettings settings) {
    settings.timeFactor = 1e-3;  // a 15 s video plays in 15 ms
    return settings;
  }

  void Show() {
    ad->Show([this](const sdk::Reward&) { ++earned; });
  }

  platform::Runtime runtime;
  sdk::MobileAds ads;
  std::shared_ptr<sdk::FullScreenAd> ad;
  std::shared_ptr<sdk::FullScreenAd> presented;
  std::atomic<int> earned{0};
  std::atomic<int> closed{0};
};

TEST(FullScreenAdClosedByPlayer, TheVideoPlaysItsLengthPaysOnceAndWaitsForTheClose) {
  sdk::MobileAdsSettings settings;
  settings.closedByPlayer = true;
  Shown run(settings);
  run.Show();
  EXPECT_TRUE(run.ads.fullScreenShowing());
  run.ad->Close();  // before the video has played: nothing
  ASSERT_TRUE(Within([&] { return run.ad->progress().closable; }));
  run.ads.mainThread().Drain();
  EXPECT_EQ(run.presented, run.ad) << "the opened ad went to the screen";
  EXPECT_EQ(run.earned, 1);
  EXPECT_TRUE(run.ad->progress().rewardEarned);
  EXPECT_EQ(run.ad->progress().secondsLeft, 0.0);
  std::this_thread::sleep_for(std::chrono::milliseconds(50));  // three more videos' length
  EXPECT_EQ(run.closed, 0) << "it waits for the player";
  EXPECT_TRUE(run.ads.fullScreenShowing());

  run.ad->Close();
  run.ad->Close();
  ASSERT_TRUE(Within([&] { return !run.ads.fullScreenShowing(); }));
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_EQ(run.closed, 1);
  EXPECT_EQ(run.earned, 1);
  EXPECT_TRUE(run.ad->progress().closed);
  EXPECT_FALSE(run.ad->progress().closable);
}

TEST(FullScreenAdClosedBySimulatedPlayer, ShowsUntilItClosesOrFails) {
  struct Case {
    sdk::WatchBehaviour watch;
    int earned;
    int closed;
  };
  for (const Case& c :
       {Case{sdk::WatchBehaviour::Full, 1, 1}, Case{sdk::WatchBehaviour::Skip, 0, 1},
        Case{sdk::WatchBehaviour::Never, 0, 0}}) {
    SCOPED_TRACE(static_cast<int>(c.watch));
    sdk::MobileAdsSettings settings;
    settings.behaviour.watch = c.watch;
    Shown run(settings);
    run.Show();
    EXPECT_TRUE(run.ads.fullScreenShowing());
    ASSERT_TRUE(Within([&] { return !run.ads.fullScreenShowing(); }));
    EXPECT_EQ(run.earned, c.earned);
    EXPECT_EQ(run.closed, c.closed);
    EXPECT_EQ(run.ad->progress().closed, c.closed == 1);
  }
}

}  // namespace
