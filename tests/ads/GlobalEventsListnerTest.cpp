// The rewarded-video entry point: show at once, or load and retry once after
// 8 s of game time; the one listener that lives for the whole run.

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "ads/GlobalEventsListner.h"
#include "ads/MediationHandler.h"
#include "platform/core/Runtime.h"
#include "tests/support/FakeMediation.h"
#include "tests/support/Harness.h"

namespace {

using game::GlobalEventsListner;
using game::MediationHandler;
using platform::GameObject;
using platform::Ref;
using testing_support::FakeMediation;
using testing_support::Harness;

// A screen that offers two payouts, with the ad manager and the listener in place.
struct RewardedVideo : ::testing::Test {
  // One counter for each payout tells which of two requests was paid.
  int paidFirst = 0;
  int paidSecond = 0;
  // The order of these members matters: `ads` and `listener` are set up inside the runtime that
  // `h` brings up, so `h` must come before them.
  Harness h;
  FakeMediation& ads = h.Create("Ads").AddComponent<FakeMediation>();
  GlobalEventsListner& listener = *GlobalEventsListner::instance();

  // The payout holds `this`, so it must not run after the fixture is gone.
  MediationHandler::RewardUserDelegate PayFirst() {
    return [this] { ++paidFirst; };
  }
  MediationHandler::RewardUserDelegate PaySecond() {
    return [this] { ++paidSecond; };
  }
};

// FinishVideoWithReward tells whether a payout was held: true the first time, false afterwards,
// because finishing uses the payout up.
TEST_F(RewardedVideo, AReadyVideoShowsAtOnceAndPaysOnlyWhenWatchedToTheEnd) {
  ads.rewardedReady = true;
  listener.CallRewardedVideo(PayFirst());

  EXPECT_EQ(1, ads.calls.ShowRewardedVideo);
  EXPECT_EQ(0, ads.calls.LoadRewardedVideo);
  EXPECT_EQ(0, paidFirst) << "nothing is paid before the video ends";
  ASSERT_TRUE(ads.FinishVideoWithReward());
  EXPECT_EQ(1, paidFirst);

  // Well past the 8 s delay, so a retry scheduled by mistake would show as a second call.
  h.RunSeconds(20.0f);
  EXPECT_EQ(1, ads.calls.ShowRewardedVideo) << "a video that showed is not retried";
  EXPECT_FALSE(ads.FinishVideoWithReward());
  EXPECT_EQ(1, paidFirst);
}

TEST_F(RewardedVideo, WithoutAReadyVideoItLoadsAndShowsOnceAfterEightSecondsOfGameTime) {
  for (float timeScale : {1.0f, 0.5f}) {
    SCOPED_TRACE("time scale " + std::to_string(timeScale));
    // Both rounds share one fixture, so the counters and the ready flag are put back by hand.
    ads.calls = {};
    ads.rewardedReady = false;
    paidFirst = 0;
    h.runtime.clock().timeScale = timeScale;
    // RunSeconds takes real time while the retry waits in game time: 8 s at scale 1 is 8 real
    // seconds, at scale 0.5 it is 16.
    const float retryAfter = GlobalEventsListner::kRetrySeconds / timeScale;  // real seconds

    listener.CallRewardedVideo(PayFirst());
    EXPECT_EQ(1, ads.calls.LoadRewardedVideo);
    EXPECT_EQ(0, ads.calls.ShowRewardedVideo);

    // The two runs bracket the retry within 0.2 s: nothing at 7.9 s, shown by 8.1 s, or 15.9 s and
    // 16.1 s at half speed.
    h.RunSeconds(retryAfter - 0.1f);
    EXPECT_EQ(0, ads.calls.ShowRewardedVideo);
    ads.rewardedReady = true;  // the load came in meanwhile
    h.RunSeconds(0.2f);
    EXPECT_EQ(1, ads.calls.ShowRewardedVideo);
    ASSERT_TRUE(ads.FinishVideoWithReward());
    EXPECT_EQ(1, paidFirst);

    h.RunSeconds(3 * retryAfter);
    EXPECT_EQ(1, ads.calls.ShowRewardedVideo) << "the retry happens once";
    EXPECT_EQ(1, ads.calls.LoadRewardedVideo);
  }
}

// The retry calls ShowRewardedVideo even though nothing is ready, which accounts for the one show.
// The manager keeps no payout from it, and a video that becomes ready later changes nothing.
TEST_F(RewardedVideo, ARetryThatFindsNoVideoIsFinal) {
  listener.CallRewardedVideo(PayFirst());
  h.RunSeconds(60.0f);

  EXPECT_EQ(1, ads.calls.LoadRewardedVideo);
  EXPECT_EQ(1, ads.calls.ShowRewardedVideo);
  EXPECT_FALSE(ads.HoldsReward());
  ads.rewardedReady = true;
  h.RunSeconds(20.0f);
  EXPECT_EQ(1, ads.calls.ShowRewardedVideo);
  EXPECT_EQ(0, paidFirst);
}

// Each call has its own retry, counted from its own start: the calls at 0 s and 3 s retry at 8 s
// and 11 s. The runs stop at 8.5 s and 11.5 s, just after each.
TEST_F(RewardedVideo, TwoCallsWithinEightSecondsLetOnlyTheSecondPay) {
  listener.CallRewardedVideo(PayFirst());
  h.RunSeconds(3.0f);
  listener.CallRewardedVideo(PaySecond());
  EXPECT_EQ(2, ads.calls.LoadRewardedVideo);
  ads.rewardedReady = true;

  h.RunSeconds(5.5f);  // the first retry
  EXPECT_EQ(1, ads.calls.ShowRewardedVideo);
  h.RunSeconds(3.0f);  // the second retry replaces the payout on screen
  EXPECT_EQ(2, ads.calls.ShowRewardedVideo);

  // The manager holds one payout at a time, so a single finish pays the second request and the
  // next finds nothing left.
  ASSERT_TRUE(ads.FinishVideoWithReward());
  EXPECT_FALSE(ads.FinishVideoWithReward());
  EXPECT_EQ(0, paidFirst);
  EXPECT_EQ(1, paidSecond);
}

TEST_F(RewardedVideo, TheWaitingTextShowsOnTheMenusPanelOnlyWhileAVideoLoads) {
  struct Shown {
    std::string text;
    float seconds;
  };
  std::vector<Shown> shown;
  struct Case {
    const char* name;
    bool panel;  // the menu's level manager is there
    bool ready;
    size_t texts;
  };
  for (const Case& c : std::vector<Case>{{"menu, loading", true, false, 1},
                                         {"menu, ready", true, true, 0},
                                         {"gameplay, loading", false, false, 0}}) {
    SCOPED_TRACE(c.name);
    shown.clear();
    ads.calls = {};
    // The panel is static state shared by all listeners, so every case sets it anew; null stands
    // for a screen without the menu.
    GlobalEventsListner::SetStatementPanel(
        c.panel
            ? GlobalEventsListner::StatementPanel([&shown](const std::string& text, float seconds) {
                shown.push_back({text, seconds});
              })
            : nullptr);
    ads.rewardedReady = c.ready;
    listener.CallRewardedVideo(PayFirst());

    ASSERT_EQ(c.texts, shown.size());
    // Loading depends only on whether a video is ready. The gameplay case has no panel and still
    // loads once.
    EXPECT_EQ(c.ready ? 0 : 1, ads.calls.LoadRewardedVideo);
    if (c.texts > 0) {
      EXPECT_EQ("等待广告正在加载！", shown[0].text);
      // The text stays up for as long as the retry waits.
      EXPECT_EQ(8.0f, shown[0].seconds);
    }
    // Lets this case's retry run out, so that it cannot fall into the next case.
    h.RunSeconds(10.0f);
  }
  // The stored panel refers to the local `shown`, so it must be dropped before the test returns.
  GlobalEventsListner::SetStatementPanel(nullptr);
}

// An ad manager that keeps every payout it is handed, as an SDK that reports
// a reward twice would.
class KeepingMediation : public FakeMediation {
 public:
  std::vector<RewardUserDelegate> handed;
  // Replaces the one-payout bookkeeping of FakeMediation, which would hide a repeated report.
  // Whatever limits the payout to one run must then be in the delegate the listener hands over.
  void ShowRewardedVideo(RewardUserDelegate _delegate) override {
    ++calls.ShowRewardedVideo;
    handed.push_back(std::move(_delegate));
  }
};

TEST(RewardedVideoPayout, RunsOnceOnTheMainThreadWhereverAndHoweverOftenItIsReported) {
  struct Case {
    const char* name;
    float timeScale;
    bool fromSdkThread;
    int reports;
  };
  // In the last case two frames hardly move the game clock, so the payout has to arrive by frames
  // and not by game time.
  const std::vector<Case> cases = {{"main thread", 1.0f, false, 1},
                                   {"main thread, twice", 1.0f, false, 2},
                                   {"sdk thread", 1.0f, true, 1},
                                   {"sdk thread, twice", 1.0f, true, 2},
                                   {"sdk thread while paused", 0.001f, true, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Harness h;
    KeepingMediation& ads = h.Create("Ads").AddComponent<KeepingMediation>();
    ads.rewardedReady = true;
    h.runtime.clock().timeScale = c.timeScale;
    int paid = 0;
    std::vector<std::thread::id> paidOn;
    GlobalEventsListner::instance()->CallRewardedVideo([&] {
      ++paid;
      paidOn.push_back(std::this_thread::get_id());
    });
    ASSERT_EQ(1u, ads.handed.size());

    for (int i = 0; i < c.reports; ++i) {
      if (c.fromSdkThread) {
        // std::thread runs its own copy of the delegate, so with two reports the copies must share
        // the knowledge that the payout has already run. The join makes sure the report is in
        // before the count is read.
        std::thread sdk(ads.handed[0]);
        sdk.join();
      } else {
        ads.handed[0]();
      }
    }
    // On the main thread the payout runs inside the report itself, and a second report adds
    // nothing.
    EXPECT_EQ(c.fromSdkThread ? 0 : 1, paid) << "an SDK thread's report waits for a frame";
    h.RunFrames(2);

    EXPECT_EQ(1, paid);
    // Comparing the whole list checks both the single run and the thread it ran on.
    EXPECT_EQ(std::vector<std::thread::id>{std::this_thread::get_id()}, paidOn);
  }
}

TEST(RewardedVideoRetry, GoesToTheAdManagerAsItIsThen) {
  struct Case {
    const char* name;
    bool replace;  // false: the ad manager is gone, none takes its place
  };
  for (const Case& c : std::vector<Case>{{"gone", false}, {"replaced", true}}) {
    SCOPED_TRACE(c.name);
    int paid = 0;
    Harness run;
    // A Ref turns false once its object is destroyed, which is checked below; a plain pointer
    // would dangle.
    const Ref<FakeMediation> first = &run.Create("Ads").AddComponent<FakeMediation>();
    GlobalEventsListner::instance()->CallRewardedVideo([&paid] { ++paid; });
    ASSERT_EQ(1, first->calls.LoadRewardedVideo);

    // The manager goes at 4 s and the run ends at 9 s, so the retry at 8 s must look up the
    // manager again and not use the one that took the request.
    run.RunSeconds(4.0f);
    run.runtime.Destroy(&first->gameObject());
    FakeMediation* second = nullptr;
    if (c.replace) {
      second = &run.Create("Ads again").AddComponent<FakeMediation>();
      second->rewardedReady = true;
    }
    run.RunSeconds(5.0f);

    EXPECT_FALSE(first);
    if (second != nullptr) {
      EXPECT_EQ(1, second->calls.ShowRewardedVideo);
      EXPECT_TRUE(second->FinishVideoWithReward());
      EXPECT_EQ(1, paid);
    }
    // With no manager left the retry ends quietly: that is not an error.
    EXPECT_TRUE(run.log->ErrorLines().empty());
  }
}

TEST_F(RewardedVideo, TheRetryOutlivesTheListenerAndASceneChange) {
  // Keeps the ad manager through the scene change, so that only the listener and the old scene
  // disappear.
  h.runtime.DontDestroyOnLoad(ads.gameObject());
  h.runtime.scenes().Register(
      "GamePlay", 2, [](platform::Runtime& rt, platform::Scene&) { rt.CreateObject("Ground"); });
  listener.CallRewardedVideo(PayFirst());
  ads.rewardedReady = true;

  ASSERT_TRUE(h.runtime.scenes().LoadScene("GamePlay"));
  h.RunFrames(2);
  // The listener goes while its retry is still waiting, so the retry cannot depend on that object
  // being alive.
  h.runtime.Destroy(&listener.gameObject());
  h.RunSeconds(8.0f);

  EXPECT_EQ(1, ads.calls.ShowRewardedVideo);
  ASSERT_TRUE(ads.FinishVideoWithReward());
  EXPECT_EQ(1, paidFirst);
}

// Without a manager the request is dropped at the call, not postponed: the 10 s run passes the
// retry time with a ready manager in place, and nothing is logged.
TEST(RewardedVideoWithoutAdManager, ReturnsWithoutLoadingOrRetrying) {
  int paid = 0;
  Harness h;
  GlobalEventsListner::instance()->CallRewardedVideo([&paid] { ++paid; });

  // An ad manager that comes up later does not get the dropped request.
  FakeMediation& late = h.Create("Ads").AddComponent<FakeMediation>();
  late.rewardedReady = true;
  h.RunSeconds(10.0f);

  EXPECT_EQ(0, late.calls.LoadRewardedVideo);
  EXPECT_EQ(0, late.calls.ShowRewardedVideo);
  EXPECT_EQ(0, paid);
  EXPECT_TRUE(h.log->Lines().empty());
}

// An SDK that throws while showing.
class ThrowingMediation : public FakeMediation {
 public:
  void ShowRewardedVideo(RewardUserDelegate) override {
    // Counted before the throw, so a failed attempt still shows in the calls.
    ++calls.ShowRewardedVideo;
    throw std::runtime_error("no fill");
  }
};

TEST(RewardedVideoFailure, AnExceptionFromTheAdManagerIsLoggedAndTheGameGoesOn) {
  // The exception leaves ShowRewardedVideo in two places, inside CallRewardedVideo when a video is
  // ready and inside the delayed retry when none is; both must catch it.
  for (bool ready : {true, false}) {
    SCOPED_TRACE(ready ? "shown at once" : "shown by the retry");
    Harness h;
    ThrowingMediation& ads = h.Create("Ads").AddComponent<ThrowingMediation>();
    ads.rewardedReady = ready;

    GlobalEventsListner::instance()->CallRewardedVideo([] {});
    h.RunSeconds(10.0f);

    EXPECT_EQ(1, ads.calls.ShowRewardedVideo);
    // The exact list also shows that a failure is logged once and not tried again.
    EXPECT_EQ(std::vector<std::string>{"QX >> Rewarded video failed: no fill"},
              h.log->ErrorLines());
    ads.rewardedReady = false;
    GlobalEventsListner::instance()->CallRewardedVideo([] {});
    // A ready video needs no load in the first call, so only the second call loads, giving 1;
    // otherwise both calls load, giving 2.
    EXPECT_EQ(ready ? 1 : 2, ads.calls.LoadRewardedVideo) << "the listener still works";
  }
}

// The rewarded video is loaded after every completed one, while the interstitial is loaded only if
// none is ready. Neither handler shows an interstitial.
TEST(ListenerAdActions, LoadRewardedAfterAVideoAndAnInterstitialOnlyWhenNoneIsReady) {
  struct Case {
    bool interstitialReady;
    int interstitialLoads;
  };
  for (const Case& c : std::vector<Case>{{false, 1}, {true, 0}}) {
    SCOPED_TRACE(c.interstitialReady ? "interstitial ready" : "no interstitial");
    Harness h;
    FakeMediation& ads = h.Create("Ads").AddComponent<FakeMediation>();
    ads.interstitialReady = c.interstitialReady;
    GlobalEventsListner& listener = *GlobalEventsListner::instance();

    listener.OnCompleteRewaredVideo();
    listener.OnCloseInterstitialAd();

    EXPECT_EQ(1, ads.calls.LoadRewardedVideo);
    EXPECT_EQ(c.interstitialLoads, ads.calls.LoadInterstitial);
    EXPECT_EQ(0, ads.calls.ShowInterstitial);
  }
  // With no ad manager present both handlers must return without doing or logging anything.
  Harness none;
  GlobalEventsListner::instance()->OnCompleteRewaredVideo();
  GlobalEventsListner::instance()->OnCloseInterstitialAd();
  EXPECT_TRUE(none.log->Lines().empty());
}

TEST(ListenerInstance, IsCreatedOnFirstReadAndSurvivesSceneChanges) {
  Harness h;
  auto ground = [](platform::Runtime& rt, platform::Scene&) { rt.CreateObject("Ground"); };
  h.runtime.scenes().Register("MainMenu", 1, ground);
  h.runtime.scenes().Register("GamePlay", 2, ground);
  ASSERT_TRUE(h.runtime.scenes().LoadScene("MainMenu"));
  h.RunFrames(1);
  // Loading a scene must not bring up a listener by itself; the read of instance() below does.
  ASSERT_TRUE(h.runtime.FindObjectsOfType<GlobalEventsListner>().empty());

  const Ref<GlobalEventsListner> created = GlobalEventsListner::instance();
  ASSERT_TRUE(created);
  EXPECT_EQ("Global Events Listner", created->gameObject().name());
  EXPECT_EQ(created.get(), GlobalEventsListner::instance());

  // The Ref would turn false if the scene change destroyed the listener, and the count of one
  // rules out a second listener made in its place.
  ASSERT_TRUE(h.runtime.scenes().LoadScene("GamePlay"));
  h.RunFrames(2);
  ASSERT_TRUE(created);
  EXPECT_EQ(created.get(), GlobalEventsListner::instance());
  EXPECT_EQ(1u, h.runtime.FindObjectsOfType<GlobalEventsListner>().size());
}

TEST(ListenerInstance, ALaterListenerStaysUnregisteredInItsScene) {
  Harness h;
  const Ref<GlobalEventsListner> first = GlobalEventsListner::instance();
  GameObject& laterObject = h.Create("Scene listener");
  const Ref<GlobalEventsListner> later = &laterObject.AddComponent<GlobalEventsListner>();

  EXPECT_EQ(first.get(), GlobalEventsListner::instance());
  ASSERT_TRUE(later) << "unlike the session manager, a duplicate is not destroyed";
  EXPECT_EQ(&h.runtime.scenes().GetActiveScene(), laterObject.scene());

  // With the registered listener gone, instance() makes a new one in the persistent scene,
  // although another listener still exists in the active scene.
  h.runtime.Destroy(&first->gameObject());
  GlobalEventsListner* fresh = GlobalEventsListner::instance();
  ASSERT_NE(nullptr, fresh);
  EXPECT_NE(later.get(), fresh) << "the unregistered one is never promoted";
  EXPECT_EQ("Global Events Listner", fresh->gameObject().name());
  EXPECT_EQ(&h.runtime.scenes().persistentScene(), fresh->gameObject().scene());
}

}  // namespace
