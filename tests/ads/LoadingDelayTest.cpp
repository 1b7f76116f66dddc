// The loading bar of an ad panel: how fast it fills for the ads it waits on,
// what it loads and shows, and how it leaves the panel.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ads/LoadingDelay.h"
#include "ads/MediationHandler.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/device/Network.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "tests/support/FakeMediation.h"
#include "tests/support/Harness.h"

namespace {

using game::AdPosition;
using game::LoadingDelay;
using platform::GameObject;
using testing_support::FakeMediation;
using testing_support::Harness;

// A closed panel with its bar and percentage text, on a network that is up.
struct Panel {
  Harness h;
  // The network has to be a module of the same runtime as the panel. A test can go offline later
  // by overriding the reachability again through this reference.
  platform::Network& network = h.runtime.AddModule<platform::Network>(h.runtime);
  GameObject& object = h.Create("LoadingForInterstitial");
  LoadingDelay* bar = nullptr;

  Panel() {
    network.SetReachabilityOverride(platform::Reachability::ReachableViaLocalAreaNetwork);
    // Closed before the bar is added, so its first opening comes when a test activates the panel,
    // with the image and the text already in place.
    object.SetActive(false);
    bar = &object.AddComponent<LoadingDelay>();
    bar->SliderBar = &h.Create("SliderBar", &object.transform()).AddComponent<platform::Image>();
    bar->SliderBar->SetFillAmount(0.0f);
    bar->loadingText = &h.Create("LoadingText", &object.transform()).AddComponent<platform::Text>();
  }

  // Opens the panel and runs it until it closes; the real seconds it stayed open.
  float SecondsOpen() {
    object.SetActive(true);
    int frames = 0;
    // The frame cap ends the loop for a panel that never closes, so a stuck bar shows up as a
    // wrong duration and not as a hanging test.
    while (object.activeSelf() && frames < 5000) {
      h.RunFrames(1);
      ++frames;
    }
    // Counts frames and not game time, so the result is the same whatever the clock's time scale
    // is.
    return static_cast<float>(frames) * h.frameSeconds;
  }
};

// Slow only when both its ads are still loading, or it has no ads at all.
TEST(LoadingDelayBar, FillsFastUnlessItWaitsOnUnloadedAdsOrHasNoAdsToShow) {
  struct Case {
    const char* name;
    bool adManager;
    bool online;
    bool isInterstitial;
    bool isRewardVideo;
    bool ready;  // the panel's ad is loaded when it opens
    // Time from opening to closing. 4 s means the bar fills a quarter per second, and 20 s means a
    // twentieth per second.
    float seconds;
    // The counts differ by ad kind: an interstitial that is not ready is loaded but not shown,
    // while a video that is not ready is both loaded and shown. Offline, nothing is asked of the
    // ads even though they are ready.
    int interstitialLoads;
    int interstitialShows;
    int videoLoads;
    int videoShows;
  };
  const std::vector<Case> cases = {
      {"interstitial ready", true, true, true, false, true, 4.0f, 0, 1, 0, 0},
      {"interstitial not loaded", true, true, true, false, false, 4.0f, 1, 0, 0, 0},
      {"video ready", true, true, false, true, true, 4.0f, 0, 0, 0, 1},
      {"video not loaded", true, true, false, true, false, 4.0f, 0, 0, 1, 1},
      {"interstitial and video not loaded", true, true, true, true, false, 20.0f, 1, 0, 1, 1},
      {"offline", true, false, true, true, true, 20.0f, 0, 0, 0, 0},
      {"no ad manager", false, true, true, true, true, 20.0f, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Panel p;
    // Overrides the reachable state set by the Panel constructor, and must come before the panel
    // opens.
    if (!c.online) p.network.SetReachabilityOverride(platform::Reachability::NotReachable);
    FakeMediation* ads = nullptr;
    if (c.adManager) {
      ads = &p.h.Create("Ads").AddComponent<FakeMediation>();
      ads->interstitialReady = c.ready;
      ads->rewardedReady = c.ready;
    }
    p.bar->IsInterStitial = c.isInterstitial;
    p.bar->IsRewardVideo = c.isRewardVideo;

    EXPECT_NEAR(c.seconds, p.SecondsOpen(), 0.05f);
    EXPECT_TRUE(p.bar->once);
    // Closing winds the bar and its text back to zero, so the next opening starts from an empty
    // bar.
    EXPECT_FLOAT_EQ(0.0f, p.bar->SliderBar->fillAmount());
    EXPECT_EQ("0", p.bar->loadingText->text);
    // Without an ad manager there are no calls to count; the duration and the reset above are the
    // whole check.
    if (ads == nullptr) continue;
    EXPECT_EQ(c.interstitialLoads, ads->calls.LoadInterstitial);
    EXPECT_EQ(c.interstitialShows, ads->calls.ShowInterstitial);
    EXPECT_EQ(c.videoLoads, ads->calls.LoadRewardedVideo);
    EXPECT_EQ(c.videoShows, ads->calls.ShowRewardedVideo);
  }
}

// The first run goes at 0.05 per second and takes 20 s. It leaves the rate multiplied by 1.2, so
// the second run goes at 0.06 per second and takes about 16.7 s. The rate is carried from one
// opening to the next and not reset.
TEST(LoadingDelayBar, ALaterOpeningWithoutAdsRunsAtTheRateTheLastRunLeft) {
  Panel p;
  EXPECT_NEAR(20.0f, p.SecondsOpen(), 0.05f);
  EXPECT_NEAR(1.0f / (0.05f * 1.2f), p.SecondsOpen(), 0.05f);
}

TEST(LoadingDelayBar, ShowsThePercentageWithNoDecimals) {
  Panel p;
  p.h.Create("Ads").AddComponent<FakeMediation>().interstitialReady = true;
  p.bar->IsInterStitial = true;
  p.object.SetActive(true);
  p.h.RunSeconds(2.0f);  // half of 4 s

  EXPECT_EQ("<size=65>50%</size>", p.bar->loadingText->text);
  EXPECT_TRUE(p.object.activeSelf());
}

TEST(LoadingDelayBar, OnAPausedGameItFillsInRealTimeAndKeepsTheGamePaused) {
  Panel p;
  p.h.Create("Ads").AddComponent<FakeMediation>().interstitialReady = true;
  p.bar->IsInterStitial = true;
  // At this scale 4 s of game time would take 4000 real seconds, so a close after 4 s is possible
  // only if the bar ignores the time scale.
  p.h.runtime.clock().timeScale = 0.001f;

  EXPECT_NEAR(4.0f, p.SecondsOpen(), 0.05f);
  EXPECT_FLOAT_EQ(0.001f, p.h.runtime.clock().timeScale);
}

TEST(LoadingDelayBanner, ShowsAReadyMediumBannerWhereThePanelSaysAndHidesItOnClose) {
  struct Case {
    const char* name;
    bool ready;
    bool keepOnPanel;
    int shows;
    int hides;
  };
  // Closing hides the banner unless the panel keeps it. The hide does not depend on a banner
  // having been shown: the case that is not loaded shows none and still hides once.
  for (const Case& c : std::vector<Case>{{"ready", true, false, 1, 1},
                                         {"kept after close", true, true, 1, 0},
                                         {"not loaded", false, false, 0, 1}}) {
    SCOPED_TRACE(c.name);
    Panel p;
    FakeMediation& ads = p.h.Create("Ads").AddComponent<FakeMediation>();
    ads.mediumBannerReady = c.ready;
    p.bar->IsMediumRactangle = true;
    p.bar->IsMediumOnPanel = c.keepOnPanel;
    p.bar->medRecBannerPosition = AdPosition::BottomLeft;

    p.object.SetActive(true);
    // Checked right after activation with no frame run, so the banner belongs to the opening
    // itself and not to the filling of the bar. The plain medium banner call stays at zero because
    // the panel names a position.
    EXPECT_EQ(c.shows, ads.calls.ShowCustomMediumBanner);
    EXPECT_EQ(0, ads.calls.ShowMediumBanner);
    if (c.shows > 0) {
      EXPECT_EQ(AdPosition::BottomLeft, ads.lastMediumBannerPosition);
    }
    p.object.SetActive(false);
    EXPECT_EQ(c.hides, ads.calls.HideMediumBannerEvent);
  }
}

TEST(LoadingDelayClose, ActivatesThePoliceObjectWhenSet) {
  for (bool police : {false, true}) {
    SCOPED_TRACE(police ? "police" : "no police");
    Panel p;
    GameObject& policeman = p.h.Create("Policeman");
    policeman.SetActive(false);
    p.bar->Police = police;
    // The object is assigned in both cases, so only the Police flag decides whether it is
    // activated.
    p.bar->pOLICEMan = &policeman;

    p.SecondsOpen();
    EXPECT_EQ(police, policeman.activeSelf());
  }
}

TEST(LoadingDelayClose, APanelWithoutABarSaysSoAndClosesAtOnce) {
  Panel p;
  // The image is destroyed while the panel is closed, so the bar first meets the missing image
  // when it opens.
  p.h.runtime.Destroy(&p.bar->SliderBar->gameObject());
  p.h.RunFrames(1);

  EXPECT_LE(p.SecondsOpen(), 0.05f);
  // One line in all: the problem is reported once and not once per frame.
  ASSERT_EQ(1u, p.h.log->ErrorLines().size());
  EXPECT_NE(std::string::npos, p.h.log->ErrorLines()[0].find("has no loading bar"));
}

}  // namespace
