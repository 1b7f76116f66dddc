// The interval interstitial loader, the countdown panel of an awaited ad and
// the switch that starts ads once the device is online.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ads/Ads_Active.h"
#include "ads/AutoAdLoader.h"
#include "ads/LoadingTimer.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/device/Network.h"
#include "platform/ui/Text.h"
#include "tests/support/FakeMediation.h"
#include "tests/support/Harness.h"

namespace {

using game::AutoAdLoader;
using game::LoadingTimer;
using platform::GameObject;
using testing_support::FakeMediation;
using testing_support::Harness;

// Steps simulated frames through the ad timers and the online switch, then checks counters, texts
// and enabled flags. Interval pairs a fake ad manager with a loader and counts its announcements,
// while Countdown builds a closed panel around a timer. Both fixtures create their objects through
// the harness, which must stay the first member because members are initialised in declaration
// order.
struct Interval {
  Harness h;
  FakeMediation& ads = h.Create("Ads").AddComponent<FakeMediation>();
  AutoAdLoader& loader = h.Create("AutoAdLoader").AddComponent<AutoAdLoader>();
  int announced = 0;

  Interval() {
    loader.onCompleteTimeInterval.AddListener([this] { ++announced; });
  }
};

TEST(AutoAdLoaderInterval, ShowsAReadyInterstitialTwoAndAHalfSecondsAfterEachInterval) {
  Interval t;
  t.ads.interstitialReady = true;
  t.h.RunSeconds(60.0f);
  EXPECT_EQ(0, t.announced);
  // The delay has all but reached the 60 s interval without passing it; the next 0.1 s carries it
  // over.
  EXPECT_GT(t.loader.delay, 59.9f);

  t.h.RunSeconds(0.1f);
  EXPECT_EQ(1, t.announced);
  // The announcement comes first and the ad only after a further 2.5 s, so nothing may have been
  // shown yet.
  EXPECT_EQ(0, t.ads.calls.ShowInterstitial);
  EXPECT_EQ(std::vector<std::string>{"Ad is Started"}, t.h.log->Lines());
  t.h.RunSeconds(2.5f);
  EXPECT_EQ(1, t.ads.calls.ShowInterstitial);

  t.h.RunSeconds(60.0f);
  EXPECT_EQ(2, t.announced);
  EXPECT_EQ(0, t.ads.calls.LoadInterstitial);
}

TEST(AutoAdLoaderInterval, WithoutAReadyInterstitialLoadsOneAndStartsANewInterval) {
  Interval t;
  t.h.RunSeconds(60.1f);
  EXPECT_EQ(1, t.ads.calls.LoadInterstitial);
  EXPECT_EQ(0, t.announced);
  // A small delay shows that the timer restarted even though no ad was announced.
  EXPECT_LT(t.loader.delay, 1.0f);
  t.h.RunSeconds(5.0f);
  EXPECT_EQ(0, t.ads.calls.ShowInterstitial);
}

// Frame times that add up to the interval exactly.
TEST(AutoAdLoaderInterval, ADelayLandingExactlyOnTheIntervalStillShows) {
  Interval t;
  t.ads.interstitialReady = true;
  t.loader.maxDelayInSeconds = 1.0f;
  // Quarter seconds are exact in binary floating point, so four frames sum to exactly 1.0 and can
  // be compared for equality. The fourth frame only reaches the interval; the fifth announces and
  // resets the delay to 0.
  t.h.frameSeconds = 0.25f;
  t.h.RunFrames(4);
  ASSERT_EQ(1.0f, t.loader.delay);

  t.h.RunFrames(1);
  EXPECT_EQ(1, t.announced);
  EXPECT_EQ(0.0f, t.loader.delay);
}

TEST(AutoAdLoaderControl, StopHoldsTheIntervalAndStartRestartsIt) {
  Interval t;
  t.ads.interstitialReady = true;
  t.h.RunSeconds(30.0f);
  t.loader.StartOrStopAutoAdLoader(false);
  t.h.RunSeconds(120.0f);
  EXPECT_EQ(0, t.announced);

  t.loader.StartOrStopAutoAdLoader(true);
  // Had the 30 s from before the stop been kept, these 59 s would have passed the interval. From 0
  // it takes the further 1.5 s, 60.5 s in all.
  t.h.RunSeconds(59.0f);
  EXPECT_EQ(0, t.announced) << "the interval starts again from 0";
  t.h.RunSeconds(1.5f);
  EXPECT_EQ(1, t.announced);
}

TEST(AutoAdLoaderControl, WithoutAnAdManagerLogsTheFailedRequest) {
  Harness h;
  AutoAdLoader& loader = h.Create("AutoAdLoader").AddComponent<AutoAdLoader>();
  // With no ad manager in the scene the request must end in one logged error, and the loader stays
  // registered as the instance.
  loader.ShowInterstitialAd();
  EXPECT_EQ(1u, h.log->ErrorLines().size());
  EXPECT_EQ(&loader, AutoAdLoader::instance());
}

// The panel is closed before the timer is added, so the timer first becomes active when a test
// opens the panel, with both texts already assigned.
struct Countdown {
  Harness h;
  GameObject& panel = h.Create("AdLoadingPanel");
  LoadingTimer* timer = nullptr;

  Countdown() {
    panel.SetActive(false);
    timer = &panel.AddComponent<LoadingTimer>();
    timer->timer = &h.Create("Timer", &panel.transform()).AddComponent<platform::Text>();
    timer->adloadingstatus = &h.Create("Status", &panel.transform()).AddComponent<platform::Text>();
  }
  bool TimerShown() const { return timer->timer->gameObject().activeSelf(); }
};

TEST(LoadingTimerCountdown, CountsFiveWholeSecondsDownThenHidesTheCount) {
  Countdown c;
  // Opening the panel must bring a nearly frozen game back to normal time, or the countdown would
  // crawl.
  c.h.runtime.clock().timeScale = 0.001f;
  c.panel.SetActive(true);
  EXPECT_EQ(1.0f, c.h.runtime.clock().timeScale);
  // 5 - 1.3 leaves 3.7 and reads "4"; 3 s later 0.7 is left and reads "1". The fraction is not cut
  // off, so "0" is not shown early.
  c.h.RunSeconds(1.3f);
  EXPECT_EQ("4", c.timer->timer->text);
  c.h.RunSeconds(3.0f);
  EXPECT_EQ("1", c.timer->timer->text);
  c.h.RunSeconds(1.0f);
  EXPECT_FALSE(c.timer->allowcheck);
  EXPECT_FALSE(c.TimerShown());

  // Closing and reopening must undo the finished state: the count is visible again and starts from
  // 5.
  c.panel.SetActive(false);
  c.panel.SetActive(true);
  EXPECT_TRUE(c.TimerShown());
  EXPECT_EQ(5.0f, c.timer->timeRemaining);
}

TEST(LoadingTimerTexts, ShowTheFailureAndCloseThePanelAfterTheNoInternetText) {
  Countdown c;
  c.panel.SetActive(true);
  c.timer->showfailtext();
  EXPECT_EQ(LoadingTimer::kFailText, c.timer->adloadingstatus->text);

  c.timer->showfailtextnointernet();
  EXPECT_EQ("No Internet Connection.", c.timer->adloadingstatus->text);
  EXPECT_FALSE(c.TimerShown());
  // The two runs bracket a close 3 s after the text: still open at 2.9 s, closed at 3.1 s. The
  // texts are then back in the state the next opening needs.
  c.h.RunSeconds(2.9f);
  EXPECT_TRUE(c.panel.activeSelf());
  c.h.RunSeconds(0.2f);
  EXPECT_FALSE(c.panel.activeSelf());
  EXPECT_EQ("", c.timer->adloadingstatus->text);
  EXPECT_FALSE(c.timer->adloadingstatus->gameObject().activeSelf());
  EXPECT_TRUE(c.TimerShown());
}

// An ad manager on the switch's object that starts disabled, as the scene data leaves it.
TEST(AdsActiveSwitch, EnablesConsentAndTheAdManagerOnTheFirstOnlineFrameOnly) {
  Harness h;
  auto& network = h.runtime.AddModule<platform::Network>(h.runtime);
  network.SetReachabilityOverride(platform::Reachability::NotReachable);
  GameObject& object = h.Create("AdsManager");
  FakeMediation& ads = object.AddComponent<FakeMediation>();
  ads.SetEnabled(false);
  FakeMediation& consent = object.AddComponent<FakeMediation>(false);
  consent.SetEnabled(false);
  auto& adsActive = object.AddComponent<game::Ads_Active>();
  adsActive.consent = &consent;

  // Time alone must not trip the switch: five seconds offline leave both components disabled.
  h.RunSeconds(5.0f);
  EXPECT_FALSE(adsActive.Active);
  EXPECT_FALSE(ads.enabled());
  EXPECT_FALSE(consent.enabled());

  network.SetReachabilityOverride(platform::Reachability::ReachableViaCarrierDataNetwork);
  h.RunFrames(1);
  EXPECT_TRUE(adsActive.Active);
  EXPECT_TRUE(ads.enabled());
  EXPECT_TRUE(consent.enabled());
  // The switch turns itself off once it has acted, so it does its work a single time.
  EXPECT_FALSE(adsActive.enabled());
}

}  // namespace
