// The ad manager on the simulated SDK: statuses, payouts, the return to the
// game, and many seeded runs with the SDK thread's timing left to chance.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/sdk/ads/BannerView.h"
#include "platform/sdk/analytics/Analytics.h"
#include "tests/ads/AdsRun.h"
#include "tests/support/TempDir.h"

namespace {

using game::AdLoadingStatus;
using game::AdmobAdsManager;
using platform::sdk::WatchBehaviour;
using testing_support::AdsRun;
using testing_support::FastAds;

// Drives the ad manager against a simulated ad SDK and checks its statuses, payouts, log lines and
// analytics. A typical test builds an AdsRun, starts it, acts through the manager and settles
// before looking at results, because the SDK answers later and from its own thread. Tests
// therefore wait on conditions instead of counting frames. The statuses are static members of the
// manager, which is why they are read through the class; they are gathered here in the order
// interstitial, small banner, medium banner, rewarded, so that one comparison covers all four.
std::vector<AdLoadingStatus> Statuses() {
  return {AdmobAdsManager::iAdStatus, AdmobAdsManager::smallBannerStatus,
          AdmobAdsManager::mediumBannerStatus, AdmobAdsManager::rAdStatus};
}

TEST(AdmobAdsManager, EveryFormatLoadsThroughLoadingToTheSdksAnswer) {
  struct Case {
    float fill;
    AdLoadingStatus answered;
  };
  for (const Case& c :
       {Case{1.0f, AdLoadingStatus::Loaded}, Case{0.0f, AdLoadingStatus::NoInventory}}) {
    SCOPED_TRACE(c.fill);
    AdsRun run(FastAds(c.fill));
    // The statuses are static and outlive a manager, so this also checks that the case before has
    // left nothing behind.
    EXPECT_EQ(std::vector<AdLoadingStatus>(4, AdLoadingStatus::NotLoaded), Statuses());
    // Calls Init directly and waits only for the SDK to be ready; settling first would skip past
    // the Loading state checked below.
    run.manager->Init();
    ASSERT_TRUE(run.Wait([&] { return run.manager->isAdmobInitialized; }));
    // The answers reach the manager only on the frames after the requests.
    EXPECT_EQ(std::vector<AdLoadingStatus>(4, AdLoadingStatus::Loading), Statuses());
    ASSERT_TRUE(run.Settle());
    EXPECT_EQ(std::vector<AdLoadingStatus>(4, c.answered), Statuses());
    // The fill is exactly 1 or 0 here, so one flag gives the expected answer for all the readiness
    // queries.
    const bool filled = c.fill > 0.5f;
    EXPECT_EQ(filled, AdmobAdsManager::isSmallBannerLoaded);
    EXPECT_EQ(filled, AdmobAdsManager::isMediumBannerLoaded);
    EXPECT_EQ(filled, run.manager->IsInterstitialAdReady());
    EXPECT_EQ(filled, run.manager->IsRewardedAdReady());
    EXPECT_EQ(filled, run.manager->IsAppOpenAdAvailable());
    EXPECT_TRUE(run.ads->appLovin().hasUserConsent);
  }
}

TEST(AdmobAdsManager, FullScreenAdsLeaveTheirStatusWhenTheyClose) {
  struct Case {
    const char* name;
    // The lambdas in the table capture nothing, so they convert to plain function pointers. The
    // status can be held as a pointer to a static member because it stays valid from one run to
    // the next.
    void (*show)(AdmobAdsManager&);
    AdLoadingStatus* status;
    AdLoadingStatus afterClose;  // rewarded videos load the next one themselves
    bool readyAfterClose;
    const char* paidLine;
  };
  const std::vector<Case> cases{{"interstitial", [](AdmobAdsManager& m) { m.ShowInterstitial(); },
                                 &AdmobAdsManager::iAdStatus, AdLoadingStatus::NotLoaded, false,
                                 "Interstitial ad received a paid event. (currency: USD, value: "},
                                {"rewarded", [](AdmobAdsManager& m) { m.ShowRewardedVideo([] {}); },
                                 &AdmobAdsManager::rAdStatus, AdLoadingStatus::Loaded, true,
                                 "Rewarded ad received a paid event. (currency: USD, value: "}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AdsRun run(FastAds(1.0f));
    ASSERT_TRUE(run.Start());
    c.show(*run.manager);
    // The flag must be up as soon as the show call returns, before any further frame: it tells a
    // return from the game's own ad apart from a real return to the game.
    EXPECT_TRUE(AdmobAdsManager::ForeGroundedAD);
    ASSERT_TRUE(run.Settle());
    EXPECT_EQ(c.afterClose, *c.status);
    // The status pointer doubles as the key for which format's readiness to ask for.
    EXPECT_EQ(c.readyAfterClose, c.status == &AdmobAdsManager::iAdStatus
                                     ? run.manager->IsInterstitialAdReady()
                                     : run.manager->IsRewardedAdReady());
    const std::vector<std::string> lines = run.h.log->Lines();
    // Only the start of the line is compared, so the amount paid is free to vary. Exactly one
    // match means that one show reported one payment.
    EXPECT_EQ(1, std::count_if(lines.begin(), lines.end(), [&](const std::string& line) {
                return line.starts_with(c.paidLine);
              }));
  }
}

TEST(AdmobAdsManager, AnInterstitialShowAfterNoFillLoadsNothing) {
  AdsRun run(FastAds(0.0f));
  ASSERT_TRUE(run.Start());
  run.manager->ShowInterstitial();
  ASSERT_TRUE(run.Settle());
  EXPECT_EQ(1, run.h.log->Count("QX >> Admob:Interstitial Ad No Inventory."));
  // Start-up has already made one request, which found no fill. A count still at 1 after the show
  // proves that the show did not send another.
  EXPECT_EQ(1, run.h.log->Count("QX >> Admob: inter ad :LoadRequest"));
  EXPECT_EQ(AdLoadingStatus::NoInventory, AdmobAdsManager::iAdStatus);
}

// How the game asks for rewarded videos in one case.
enum class Requests {
  One,            // one request for a ready video
  Overlapping,    // a second before the first one's payout
  OneAfterOne,    // the second once the first has closed and the next video loaded
  WhileLoading,   // one request while the video is still loading
  WhileOnScreen,  // the second while the first is on screen and the next video has loaded
};

TEST(AdmobAdsManager, PaysOncePerEarnedRewardOnTheMainThread) {
  struct Case {
    const char* name;
    WatchBehaviour watch;
    Requests requests;
    bool gamePaused;
    int firstPays;
    int secondPays;
  };
  // Where two requests overlap, the later callback takes the place of the earlier one: a watched
  // video pays 0 to the first and 1 to the second. A request made while the video is still loading
  // is dropped, not kept for later, so it pays nothing even after the load completes.
  const std::vector<Case> cases{
      {"watched", WatchBehaviour::Full, Requests::One, false, 1, 0},
      {"watched while the game is paused", WatchBehaviour::Full, Requests::One, true, 1, 0},
      {"skipped", WatchBehaviour::Skip, Requests::One, false, 0, 0},
      {"never shown", WatchBehaviour::Never, Requests::One, false, 0, 0},
      {"requested while loading", WatchBehaviour::Full, Requests::WhileLoading, false, 0, 0},
      {"two requests overlap", WatchBehaviour::Full, Requests::Overlapping, false, 0, 1},
      {"two requests overlap, skipped", WatchBehaviour::Skip, Requests::Overlapping, false, 0, 0},
      {"watched twice", WatchBehaviour::Full, Requests::OneAfterOne, false, 1, 1},
      {"watched twice while paused", WatchBehaviour::Full, Requests::OneAfterOne, true, 1, 1},
      {"second request while the first is on screen", WatchBehaviour::Full, Requests::WhileOnScreen,
       false, 0, 1},
  };
  const std::thread::id mainThread = std::this_thread::get_id();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    platform::sdk::MobileAdsSettings settings = FastAds(1.0f);
    // Long enough for the next video to load while the first one plays.
    if (c.requests == Requests::WhileOnScreen) settings.videoSeconds = 2000;
    AdsRun run(settings);
    int first = 0;
    int second = 0;
    int offMain = 0;
    // Makes a callback that counts its own calls and notes when it runs on another thread. The
    // counter is taken by reference, so the totals can be read after the run has settled.
    auto payout = [&](int& counter) {
      return [&] {
        ++counter;
        if (std::this_thread::get_id() != mainThread) ++offMain;
      };
    };
    run.ads->SetWatch(c.watch);
    // At this scale game time hardly moves, so a payout that waited on scaled time would not
    // arrive before the run settles.
    if (c.gamePaused) run.h.runtime.clock().timeScale = 0.001f;
    // Start would leave a loaded video behind, so this case stops at the moment the SDK is ready
    // and asserts that the video is still loading.
    if (c.requests == Requests::WhileLoading) {
      run.manager->Init();
      ASSERT_TRUE(run.Wait([&] { return run.manager->isAdmobInitialized; }));
      ASSERT_EQ(AdLoadingStatus::Loading, AdmobAdsManager::rAdStatus);
    } else {
      ASSERT_TRUE(run.Start());
    }
    run.manager->ShowRewardedVideo(payout(first));
    if (c.requests == Requests::Overlapping) run.manager->ShowRewardedVideo(payout(second));
    if (c.requests == Requests::WhileOnScreen) {
      // The status leaves Loaded once the first video is taken for showing. Only then is the next
      // one requested by hand, since the manager's own reload would come with the close.
      ASSERT_TRUE(
          run.Wait([] { return AdmobAdsManager::rAdStatus == AdLoadingStatus::NotLoaded; }));
      run.manager->LoadRewardedVideo();
      ASSERT_TRUE(run.Wait([&] { return run.manager->IsRewardedAdReady(); }));
      // Proves that the first video is still playing. Had it closed already, this would test the
      // same thing as OneAfterOne.
      ASSERT_TRUE(run.ads->fullScreenShowing());
      run.manager->ShowRewardedVideo(payout(second));
    }
    ASSERT_TRUE(run.Settle());
    if (c.requests == Requests::OneAfterOne) {
      // Nothing asks for this second video: the manager has to have loaded it by itself when the
      // first one closed.
      ASSERT_TRUE(run.manager->IsRewardedAdReady());
      run.manager->ShowRewardedVideo(payout(second));
      ASSERT_TRUE(run.Settle());
    }
    EXPECT_EQ(c.firstPays, first);
    EXPECT_EQ(c.secondPays, second);
    // Ties the payouts to the SDK's own count of rewards, so a lost reward shows up as well as a
    // doubled one.
    EXPECT_EQ(run.ads->rewardsGranted(), first + second);
    EXPECT_EQ(0, offMain);
  }
}

TEST(AdmobAdsManager, ShowsAnAppOpenAdOnReturnButNotAfterItsOwnFullScreenAd) {
  struct Case {
    const char* name;
    bool startScene;
    void (*act)(AdsRun&);
    int appOpenShows;
  };
  // There are two ways back into the game: the runtime's pause and resume, and the SDK's
  // foreground event. In the start scene the first shows no ad while the second still does, so
  // both are covered there. The two full-screen cases expect 0 because the return comes from the
  // manager's own ad.
  const std::vector<Case> cases{
      {"the game resumes", false,
       [](AdsRun& r) {
         r.h.runtime.SetApplicationPaused(true);
         r.h.runtime.SetApplicationPaused(false);
       },
       1},
      {"an interstitial closes", false, [](AdsRun& r) { r.manager->ShowInterstitial(); }, 0},
      {"a rewarded video closes", false, [](AdsRun& r) { r.manager->ShowRewardedVideo([] {}); }, 0},
      {"the game resumes in the start scene", true,
       [](AdsRun& r) {
         r.h.runtime.SetApplicationPaused(true);
         r.h.runtime.SetApplicationPaused(false);
       },
       0},
      {"the device brings the game back in the start scene", true,
       [](AdsRun& r) {
         r.ads->SetAppForeground(false);
         r.ads->SetAppForeground(true);
       },
       1},
      {"the held ad is older than four hours", false,
       [](AdsRun& r) {
         // Moves the expiry one second into the past instead of letting hours go by. The resume
         // must then refuse the held ad, and the check at the end expects a new one in its place.
         r.manager->appOpenExpireTime = platform::LocalClock::Now() - std::chrono::seconds(1);
         r.h.runtime.SetApplicationPaused(true);
         r.h.runtime.SetApplicationPaused(false);
       },
       0},
  };
  const std::string shown = "QX >> Admob: AppOpen Ad:WillDisplay";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AdsRun run(FastAds(1.0f));
    // Scene 0 is registered and loaded before the manager starts, so the start scene is already
    // current during start-up.
    if (c.startScene) {
      run.h.runtime.scenes().Register("Start", 0, [](platform::Runtime&, platform::Scene&) {});
      run.h.runtime.scenes().LoadScene(0);
    }
    ASSERT_TRUE(run.Start());
    ASSERT_TRUE(run.manager->IsAppOpenAdAvailable());
    c.act(run);
    ASSERT_TRUE(run.Settle());
    EXPECT_EQ(c.appOpenShows, run.h.log->Count(shown));
    // The start scene leaves the flag of an ad shown there for the next resume.
    EXPECT_EQ(c.startScene && c.appOpenShows > 0, AdmobAdsManager::ForeGroundedAD);
    // A shown or expired ad is replaced by a fresh one.
    EXPECT_TRUE(run.manager->IsAppOpenAdAvailable());
  }
}

TEST(AdmobAdsManager, ReportsItsStepsToAnalytics) {
  struct Case {
    float fill;
    std::vector<std::string> events;
  };
  // The no-fill case lists just the events that a missing fill adds; the initialising and request
  // events are covered by the first case.
  const std::vector<Case> cases{
      {1.0f,
       {"Admob_Initializing", "Admob_Initialized", "Admob_iAd_Request_H_Ecpm",
        "Admob_iAd_Loaded_H_Ecpm", "Admob_rAd_Request_H_Ecpm", "Admob_SB_Loaded_H_Ecpm",
        "Admob_MB_Loaded_H_Ecpm", "Admob_AppOpen_Request_H_Ecpm"}},
      {0.0f,
       {"Admob_iAd_NoInventory_H_Ecpm", "Admob_rAd_NoInventory_H_Ecpm",
        "Admob_SB_NoInventory_H_Ecpm", "Admob_MB_NoInventory_H_Ecpm",
        "Admob_AppOpen_NoInventory_H_Ecpm"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fill);
    testing_support::TempDir dir;
    {
      // The inner block destroys the run before the file is opened, so the module that writes it
      // is gone by the time it is read. The temporary directory is declared outside the block
      // because it has to outlive the run.
      AdsRun run(FastAds(c.fill));
      // Added before Start, or the initialising events would have nowhere to go.
      run.h.runtime.AddModule<platform::Analytics>(dir.path());
      ASSERT_TRUE(run.Start());
    }
    std::ifstream file(dir / platform::kAnalyticsFileName);
    std::stringstream text;
    text << file.rdbuf();
    // The search includes the key and both quotes, so a longer event name can't match by accident.
    // Order and repeats are not checked.
    for (const std::string& event : c.events) {
      EXPECT_NE(std::string::npos, text.str().find("\"event\":\"" + event + "\"")) << event;
    }
  }
}

TEST(AdmobAdsManager, RequestsBeforeTheSdkIsReadyInitialiseItAndShowNothing) {
  AdsRun run(FastAds(1.0f));
  int paid = 0;
  // Neither Init nor Start has been called, so the requests themselves have to bring the SDK up.
  // They are not replayed once it is ready: after settling there is no payout and no display line.
  run.manager->ShowInterstitial();
  run.manager->ShowRewardedVideo([&paid] { ++paid; });
  EXPECT_EQ(2u, run.ads->appStateListenerCount());
  ASSERT_TRUE(run.Settle());
  EXPECT_TRUE(run.manager->isAdmobInitialized);
  EXPECT_EQ(0, paid);
  EXPECT_EQ(0, run.h.log->Count("QX >> Admob:iad:WillDisplay"));
  EXPECT_EQ(0, run.h.log->Count("QX >> Admob:rad:willdisplay"));
}

TEST(AdmobAdsManager, PlacesBannersWhereTheOperationSays) {
  using game::AdPosition;
  using SdkPosition = platform::sdk::AdPosition;
  struct Case {
    const char* name;
    void (*show)(AdmobAdsManager&);
    bool medium;
    SdkPosition expected;
  };
  // The default-place cases pass Top but expect Bottom and Center, which shows that the plain
  // calls ignore their argument. Only the custom calls carry the requested position through to the
  // SDK's view.
  const std::vector<Case> cases{
      {"small, default place", [](AdmobAdsManager& m) { m.ShowSmallBanner(AdPosition::Top); },
       false, SdkPosition::Bottom},
      {"small, custom place",
       [](AdmobAdsManager& m) { m.ShowCustomSmallBanner(AdPosition::TopLeft); }, false,
       SdkPosition::TopLeft},
      {"medium, default place", [](AdmobAdsManager& m) { m.ShowMediumBanner(AdPosition::Top); },
       true, SdkPosition::Center},
      {"medium, custom place",
       [](AdmobAdsManager& m) { m.ShowCustomMediumBanner(AdPosition::BottomRight); }, true,
       SdkPosition::BottomRight},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AdsRun run(FastAds(1.0f));
    ASSERT_TRUE(run.Start());
    c.show(*run.manager);
    const auto& view = c.medium ? run.manager->mediumbanner : run.manager->banner;
    ASSERT_NE(nullptr, view);
    EXPECT_EQ(c.expected, view->position());
    EXPECT_TRUE(view->visible());
  }
}

TEST(AdmobAdsManager, ASmallBannerThatFoundNoFillIsLoadedAgainInANewView) {
  AdsRun run(FastAds(0.0f));
  ASSERT_TRUE(run.Start());
  // Copied, not bound by reference: LoadSmallBanner replaces the manager's view, and a reference
  // would then be compared with itself.
  const auto failed = run.manager->banner;
  ASSERT_NE(nullptr, failed);
  ASSERT_EQ(AdLoadingStatus::NoInventory, AdmobAdsManager::smallBannerStatus);
  run.manager->LoadSmallBanner();
  EXPECT_EQ(AdLoadingStatus::Loading, AdmobAdsManager::smallBannerStatus);
  EXPECT_NE(failed, run.manager->banner);
}

TEST(AdmobAdsManager, ALaterManagerDestroysItself) {
  AdsRun run(FastAds(1.0f));
  platform::GameObject& later = run.h.Create("Ads again");
  later.AddComponent<AdmobAdsManager>();
  // One frame is enough for the second manager to be gone. The first must still be both the
  // instance and the manager that the mediation handler returns.
  run.h.RunFrames(1);
  EXPECT_EQ(run.manager, AdmobAdsManager::Instance.get());
  EXPECT_EQ(run.manager, game::MediationHandler::AdManager());
  EXPECT_EQ(1u, run.h.runtime.FindObjectsOfType<AdmobAdsManager>().size());
}

// Seeded runs: random fill, latencies, watching, interstitials and trips to
// the background, with the frames and the SDK thread racing each other. Every
// reward the SDK grants pays exactly once, on the main thread.
TEST(AdmobAdsManager, SeededRunsPayEveryEarnedRewardOnce) {
  const std::thread::id mainThread = std::this_thread::get_id();
  int granted = 0;
  for (uint64_t seed = 1; seed <= 1000; ++seed) {
    // Names the failing seed. The seed repeats the random choices but not the interleaving of the
    // threads, so a failure may need several tries to come back.
    SCOPED_TRACE(seed);
    std::mt19937 random(static_cast<uint32_t>(seed));
    auto uniform = [&random] { return std::uniform_real_distribution<float>(0, 1)(random); };
    // Fill lies between 0.3 and 1.0, so runs range from frequent misses to nearly always having an
    // ad. The seed goes to the SDK too, which ties its own random choices to the run.
    platform::sdk::MobileAdsSettings settings = FastAds(0.3f + 0.7f * uniform(), seed);
    settings.timeFactor = 2e-5;
    settings.behaviour.latency = 0.2f + 2.0f * uniform();
    AdsRun run(settings);
    ASSERT_TRUE(run.Start());
    // One counter for each step; a step that requests no video, or whose video earns nothing,
    // leaves its counter at 0.
    std::vector<int> paid(6, 0);
    int offMain = 0;
    for (size_t step = 0; step < paid.size(); ++step) {
      run.RandomStep(random, [&, step] {
        // The step is captured by value because the payout can run after the loop has moved on; by
        // reference it would credit the wrong counter.
        run.manager->ShowRewardedVideo([&, step] {
          ++paid[step];
          if (std::this_thread::get_id() != mainThread) ++offMain;
        });
      });
    }
    ASSERT_TRUE(run.Settle());
    int total = 0;
    // Both checks are needed: the total alone would miss one callback paying twice while another's
    // reward was lost, since the two errors cancel out.
    for (int p : paid) {
      EXPECT_LE(p, 1);
      total += p;
    }
    ASSERT_EQ(run.ads->rewardsGranted(), total);
    ASSERT_EQ(0, offMain);
    // Summed over the seeds because a single run may rightly earn nothing, and 0 == 0 would
    // satisfy the checks above without testing a payout.
    granted += total;
  }
  EXPECT_GT(granted, 100);  // the runs do pay
}

}  // namespace
