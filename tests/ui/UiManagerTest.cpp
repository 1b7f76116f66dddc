// The in-game screens: success pay and multipliers, failure events, the police bars,
// pause and resume, restarts, analytics names and the status displays.

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ads/GlobleEvents.h"
#include "content/DataLoader.h"
#include "core/GameManager.h"
#include "missions/MissionsManager.h"
#include "missions/PlayerVehicleStatus.h"
#include "platform/assets/AssetLoader.h"
#include "platform/audio/Audio.h"
#include "platform/device/Network.h"
#include "platform/save/SaveStore.h"
#include "platform/sdk/analytics/Analytics.h"
#include "platform/vehicle/VehicleController.h"
#include "tests/support/FakeMediation.h"
#include "tests/support/Harness.h"
#include "tests/support/TempDir.h"
#include "ui/UiManager.h"

namespace {

using game::GameManager;
using game::MissionsManager;
using game::UiManager;
using platform::GameObject;
using platform::Ref;
using platform::Runtime;
using testing_support::FakeMediation;
using testing_support::Harness;

// Only this exact text counts as an arrest. The failure test adds one trailing space to it and
// then expects the fail events.
constexpr const char* kBusted = "已被摧毁";

// A gameplay overlay as scene data builds it, with a running mission "Chase" id 3, the
// global events object, a fake ad manager, audio, network (online) and analytics.
struct Screens {
  // The modules, the ads object and the mission are set up before the UiManager, so they are all
  // in place when the screens first run.
  explicit Screens(platform::RuntimeSettings settings = {}) : h(settings) {
    audio = &h.runtime.AddModule<platform::Audio>(h.runtime);
    network = &h.runtime.AddModule<platform::Network>(h.runtime);
    // Tests start online; those about being offline call Online(false) before the step they check.
    network->SetReachabilityOverride(platform::Reachability::ReachableViaLocalAreaNetwork);
    analytics = &h.runtime.AddModule<platform::Analytics>(dir.path());
    session = GameManager::instance();
    ads = &h.Create("Ads").AddComponent<FakeMediation>();

    auto& globalObject = h.Create("Globle Events");
    globals = &globalObject.AddComponent<game::GlobleEvents>();
    // Mission and global listeners write to the same list, so a test can check their order as well
    // as their number.
    globals->globleEventsData.onMissionComplete.AddListener(
        [this] { raised.push_back("global complete"); });
    globals->globleEventsData.onMisisonFail.AddListener(
        [this] { raised.push_back("global fail"); });

    mission = &h.Create("Mission").AddComponent<MissionsManager>();
    mission->missionName = "Chase";
    mission->missionID = 3;
    mission->events.onMissionComplete.AddListener([this] { raised.push_back("mission complete"); });
    mission->events.onMisisonFail.AddListener([this] { raised.push_back("mission fail"); });
    session->selectedMission_ = mission;

    // The scope lasts to the end of the constructor, so the panels, texts and bars below are all
    // assigned before it closes.
    Runtime::BuildScope scope(h.runtime);  // fields first, as scene data sets them
    GameObject& canvas = h.Create("Screens");
    ui = &canvas.AddComponent<UiManager>();
    // All panels start hidden, so a panel found active later was opened by the code under test.
    for (auto* panel : {&ui->successPanel, &ui->failPanel, &ui->pausePanel, &ui->dataLoadingPanel,
                        &ui->loadingForIntersitial, &ui->copStatusPanel, &ui->raceStatusPanel,
                        &ui->checkpointsStatusPanel, &ui->raceResultPanel}) {
      GameObject& o = h.Create("Panel", &canvas.transform());
      o.SetActive(false);
      *panel = o;
    }
    for (auto* text :
         {&ui->failText, &ui->cashPrice, &ui->missionTriggerPanel_MissionName,
          &ui->totalCopVehiclesText, &ui->destroyedCopVehiclesText, &ui->collectedCheckpoints,
          &ui->requiredCheckpointsText, &ui->playerPositionText, &ui->totalAiPlayersText}) {
      *text = NewText();
    }
    for (auto* bar : {&ui->copVisionBar, &ui->evadeBar}) {
      auto& slider = h.Create("Bar", &canvas.transform()).AddComponent<platform::Slider>();
      // A value of 0.5 differs from the empty bar that the bar test expects, so a bar left
      // untouched is noticed.
      slider.SetValue(0.5f);  // as drawn in the editor: 0 to 1, half full
      *bar = slider;
    }
  }

  Ref<platform::Text> NewText() {
    return h.Create("Text", &ui->transform()).AddComponent<platform::Text>();
  }

  void Online(bool online) {
    network->SetReachabilityOverride(online ? platform::Reachability::ReachableViaCarrierDataNetwork
                                            : platform::Reachability::NotReachable);
  }

  // The events written to analytics.jsonl, in order.
  std::vector<std::string> AnalyticsEvents() const {
    // The file is read afresh on each call, so the result covers everything written since the
    // fixture was built.
    std::vector<std::string> events;
    std::ifstream file(dir / platform::kAnalyticsFileName);
    for (std::string line; std::getline(file, line);) {
      // The 9 skips the characters of "event":" with its quotes, so start is the first letter of
      // the name. The name then runs to the next quote.
      const auto start = line.find("\"event\":\"") + 9;
      events.push_back(line.substr(start, line.find('"', start) - start));
    }
    return events;
  }

  // The success sequence with no delay, run to its panel. Returns the cash before it.
  int32_t Succeed() {
    // The first frame runs before the cash is read, so the start of play is over and the later
    // difference comes only from the success pay.
    h.RunFrames(1);
    const int32_t before = session->cash;
    ui->ActiveSuccesPanel(0.0f);
    EXPECT_TRUE(h.RunUntil([&] { return ui->successPanel->activeSelf(); }, 5));
    return before;
  }

  std::vector<std::string> raised;  // written by hooks: before the harness
  // Members are destroyed in reverse order, so the directory outlives the harness whose analytics
  // module writes into it.
  testing_support::TempDir dir;
  Harness h;
  // These pointers are filled in by the constructor and do not own anything. Objects created
  // through the harness must not be used after it is gone, and ui dangles once a test destroys the
  // screens.
  platform::Audio* audio;
  platform::Network* network;
  platform::Analytics* analytics;
  GameManager* session;
  FakeMediation* ads;
  game::GlobleEvents* globals;
  MissionsManager* mission;
  UiManager* ui;
};

// --- success and multipliers ---------------------------------------------------

TEST(UiManagerSuccess, PaysAndShowsTheRewardAtOnceThenOpensThePanelAfterTheDelay) {
  Screens s;
  s.h.RunFrames(1);
  GameObject& car = s.h.Create("Car");
  auto& controller = car.AddComponent<platform::VehicleController>();
  // Starts away from 320, so the check below can only pass if the success call changed the speed.
  controller.maximumSpeed = 140.0f;
  car.AddComponent<game::PlayerVehicleStatus>();
  s.session->selectedPlayerVehicle->playerVehicle_ = car;
  // Play is slowed first to show that the success call itself brings the clock back to 1.
  s.h.runtime.clock().timeScale = 0.001f;
  const int32_t before = s.session->cash;

  s.ui->ActiveSuccesPanel(2.0f);

  EXPECT_EQ(320.0f, controller.maximumSpeed) << "free-driving settings come first";
  EXPECT_EQ(1.0f, s.h.runtime.clock().timeScale);
  // Everything down to the price text is checked before another frame runs, so the pay, the save
  // and the display belong to the call and not to the delayed part.
  const int32_t earned = s.ui->earnedCash();
  EXPECT_GE(earned, 200);
  EXPECT_LE(earned, 299);
  EXPECT_EQ(before + earned, s.session->cash);
  EXPECT_EQ(before + earned, s.h.runtime.save().GetInt("Cash"));
  EXPECT_EQ(std::to_string(earned), s.ui->cashPrice->text);

  // 1.9 seconds and then 0.2 more land on either side of the 2 second delay.
  s.h.RunSeconds(1.9f);
  EXPECT_FALSE(s.ui->successPanel->activeSelf());
  EXPECT_FALSE(s.h.log->Contains("Success call"));
  s.h.RunSeconds(0.2f);
  EXPECT_TRUE(s.ui->successPanel->activeSelf());
  EXPECT_EQ(1, s.h.log->Count("Success call"));
  // The mission's own listeners run before the global ones.
  EXPECT_EQ((std::vector<std::string>{"mission complete", "global complete"}), s.raised);
  EXPECT_TRUE(s.audio->isPaused());
  EXPECT_EQ(std::vector<std::string>{"GameSuccess_Mode_Chase_Level_3"}, s.AnalyticsEvents());
  EXPECT_EQ(before + earned, s.session->cash) << "the panel pays nothing more";
}

// No frame runs between the calls, so only the immediate pay is added up. Twenty rewards of 200 to
// 299 give between 4000 and 5980 in total.
TEST(UiManagerSuccess, EachCallPaysAgainAndTheRewardsStayInRange) {
  Screens s;
  s.h.RunFrames(1);
  int32_t expected = s.session->cash;
  for (int i = 0; i < 20; ++i) {
    s.ui->ActiveSuccesPanel(0.0f);
    EXPECT_GE(s.ui->earnedCash(), 200);
    EXPECT_LE(s.ui->earnedCash(), 299);
    expected += s.ui->earnedCash();
  }
  EXPECT_EQ(expected, s.session->cash);
}

TEST(UiManagerSuccess, WithoutAMissionOnlyTheGlobalEventsRunAndNoAnalytics) {
  Screens s;
  // Only the selection is cleared. The mission object and its listener still exist, so their
  // silence shows that events go through the selected mission.
  s.session->selectedMission_.reset();
  s.Succeed();
  EXPECT_EQ(std::vector<std::string>{"global complete"}, s.raised);
  EXPECT_TRUE(s.AnalyticsEvents().empty());
}

// The success call has already paid the reward once, so the video adds k - 1 more. With 250 earned
// and k = 4, it adds 750, and the price text shows 1000.
TEST(UiManagerMultipliers, AWatchedVideoShowsKTimesTheRewardAndTopsThePayUpToIt) {
  struct Case {
    void (UiManager::*button)();
    int32_t k;
  };
  for (const Case& c : std::vector<Case>{{&UiManager::DoubleCashOnRewardedAd, 2},
                                         {&UiManager::Cash4XOnRewardedAd, 4},
                                         {&UiManager::Cash6XOnRewardedAd, 6},
                                         {&UiManager::Cash8XOnRewardedAd, 8},
                                         {&UiManager::Cash10XOnRewardedAd, 10}}) {
    SCOPED_TRACE(std::to_string(c.k) + "x");
    Screens s;
    const int32_t before = s.Succeed();
    const int32_t earned = s.ui->earnedCash();
    // Set before the button is pressed, so that the request finds a video to show.
    s.ads->rewardedReady = true;

    (s.ui->*c.button)();
    // Asserted, because the payout checks below mean nothing unless the button left a reward with
    // the ads object.
    ASSERT_TRUE(s.ads->HoldsReward());
    EXPECT_EQ(before + earned, s.session->cash) << "nothing before the reward";
    EXPECT_TRUE(s.ads->FinishVideoWithReward());

    EXPECT_EQ(std::to_string(c.k * earned), s.ui->cashPrice->text);
    EXPECT_EQ(before + c.k * earned, s.session->cash);
    EXPECT_EQ(before + c.k * earned, s.h.runtime.save().GetInt("Cash"));
  }
}

TEST(UiManagerMultipliers, AVideoClosedEarlyPaysNothing) {
  Screens s;
  const int32_t before = s.Succeed();
  const int32_t earned = s.ui->earnedCash();
  s.ads->rewardedReady = true;
  s.ui->Cash6XOnRewardedAd();
  ASSERT_TRUE(s.ads->HoldsReward());
  s.ads->CloseVideoEarly();
  // Gives a late payout time to appear before the cash and the text are compared.
  s.h.RunSeconds(10.0f);
  EXPECT_EQ(before + earned, s.session->cash);
  EXPECT_EQ(std::to_string(earned), s.ui->cashPrice->text);
}

TEST(UiManagerMultipliers, ARewardEarnedAfterTheScreensAreGoneIsDroppedWithALine) {
  Screens s;
  const int32_t before = s.Succeed();
  const int32_t earned = s.ui->earnedCash();
  s.ads->rewardedReady = true;
  s.ui->DoubleCashOnRewardedAd();
  // The reward is still pending when its receiver goes. The callback must therefore notice that
  // the screens no longer exist instead of using them.
  s.h.runtime.Destroy(&s.ui->gameObject());
  s.h.RunFrames(1);  // the memory goes

  // The ads object still holds and delivers the reward. It is the receiving side that drops it,
  // which leaves the single error line checked below.
  EXPECT_TRUE(s.ads->FinishVideoWithReward());
  EXPECT_EQ(before + earned, s.session->cash);
  EXPECT_EQ(1u, s.h.log->ErrorLines().size());
}

// --- failure -------------------------------------------------------------------

TEST(UiManagerFailure, AnArrestRaisesNoFailEventsAndAnyOtherFailureDoes) {
  // Each case gives a call, the text it should show and the events it should raise. An empty event
  // list marks the arrest.
  struct Case {
    std::function<void(UiManager&)> fail;
    std::string shown;
    std::vector<std::string> raised;
  };
  const std::vector<std::string> failEvents{"mission fail", "global fail"};
  // The third case shows that the whole text is compared, since a trailing space makes it an
  // ordinary failure. The last one covers the default argument, which shows an empty text and
  // still raises both events.
  for (const Case& c : std::vector<Case>{
           {[](UiManager& ui) { ui.ActiveFailPanel(kBusted); }, kBusted, {}},
           {[](UiManager& ui) { ui.ActiveFailPanel("时间到"); }, "时间到", failEvents},
           {[](UiManager& ui) { ui.ActiveFailPanel(std::string(kBusted) + " "); },
            std::string(kBusted) + " ", failEvents},
           {[](UiManager& ui) { ui.ActiveFailPanel(); }, "", failEvents}}) {
    SCOPED_TRACE("\"" + c.shown + "\"");
    Screens s;
    s.h.RunFrames(1);
    const int32_t cash = s.session->cash;
    c.fail(*s.ui);
    EXPECT_EQ(c.shown, s.ui->failText->text);

    // The panel is still closed after 2.4 seconds and open after 2.6, so its delay lies between
    // the two. The text, in contrast, is set at once.
    s.h.RunSeconds(2.4f);
    EXPECT_FALSE(s.ui->failPanel->activeSelf());
    EXPECT_TRUE(s.raised.empty());
    s.h.RunSeconds(0.2f);
    EXPECT_TRUE(s.ui->failPanel->activeSelf());
    EXPECT_EQ(c.raised, s.raised);
    EXPECT_TRUE(s.audio->isPaused());
    EXPECT_TRUE(s.ui->loadingForIntersitial->activeSelf());
    // Analytics reports an arrest like any other failure; only the listeners are left out.
    EXPECT_EQ(std::vector<std::string>{"Gamefail_Mode_Chase_Level_3"}, s.AnalyticsEvents());
    EXPECT_EQ(cash, s.session->cash) << "a failure pays nothing";
  }
}

TEST(UiManagerFailure, OfflineOpensNoInterstitialPanel) {
  Screens s;
  s.Online(false);
  s.ui->ActiveFailPanel("时间到");
  // Runs just past the delay, so the failure panel is already open when the interstitial panel is
  // checked.
  s.h.RunSeconds(2.6f);
  EXPECT_TRUE(s.ui->failPanel->activeSelf());
  EXPECT_FALSE(s.ui->loadingForIntersitial->activeSelf());
}

TEST(UiManagerFailure, TheSequenceEndsWithTheScreensObject) {
  Screens s;
  s.ui->ActiveFailPanel("时间到");
  s.h.RunSeconds(1.0f);
  // Switching the object off one second in stops the sequence before its delay ends. The three
  // seconds that follow would otherwise have reached the events and the analytics.
  s.ui->gameObject().SetActive(false);
  s.h.RunSeconds(3.0f);
  EXPECT_TRUE(s.raised.empty());
  EXPECT_TRUE(s.AnalyticsEvents().empty());
}

// --- police bars ---------------------------------------------------------------

TEST(UiManagerBars, BothRunFromZeroToTenOnceCreated) {
  Screens s;
  // No frame has run yet, so the range and the zero are set while the screens are created,
  // replacing the half-full bar of the fixture.
  for (platform::Slider* bar : {s.ui->copVisionBar.get(), s.ui->evadeBar.get()}) {
    EXPECT_EQ(0.0f, bar->minValue());
    EXPECT_EQ(10.0f, bar->maxValue());
    EXPECT_EQ(0.0f, bar->value());
  }
}

// The rules of both bars are the running chase's (tests/missions); the bars
// feed its meters and show them.
TEST(UiManagerBars, FeedTheRunningChaseAndShowItsMeters) {
  Screens s;
  s.h.RunFrames(1);
  game::PoliceChase& chase = s.mission->chase();
  // Both meters start just below the top of the bars. The steps end at 9.75 for vision and 9.73
  // for evading, still under 10, so the sliders can show them without clamping.
  chase.copVision = 9.69f;
  chase.copEvade = 9.69f;
  EXPECT_TRUE(s.ui->UpdateCopVision(1.0f));
  EXPECT_FLOAT_EQ(9.69f + 3.0f * 0.02f, chase.copVision);
  EXPECT_TRUE(s.ui->UpdateCopEvade(300.0f));
  EXPECT_FLOAT_EQ(9.69f + 2.0f * 0.02f, chase.copEvade);
  EXPECT_EQ(chase.copVision, s.ui->copVisionBar->value());
  EXPECT_EQ(chase.copEvade, s.ui->evadeBar->value());
  // A reset has to clear the meter and the bar together, or the bar would show a value the chase
  // no longer has.
  s.ui->ResetToZeroCopEvade();
  EXPECT_EQ(0.0f, chase.copEvade);
  EXPECT_EQ(0.0f, s.ui->evadeBar->value());

  s.session->selectedMission_.reset();
  EXPECT_FALSE(s.ui->UpdateCopVision(1.0f)) << "no chase, nothing to fill";
  EXPECT_FALSE(s.ui->UpdateCopEvade(500.0f));
  // With no mission selected this call has no chase to reset, and simply has to return.
  s.ui->ResetToZeroCopEvade();
}

// Missing bars once meant the police never saw the player; they only show.
TEST(UiManagerBars, MissingBarsLeaveTheChaseItsMeters) {
  Screens s;
  s.h.RunFrames(1);
  // Both bars are removed before the meters are set, so every value checked below lives in the
  // chase and not in a slider.
  s.h.runtime.Destroy(&s.ui->copVisionBar->gameObject());
  s.h.runtime.Destroy(&s.ui->evadeBar->gameObject());
  s.mission->chase().copVision = 9.69f;
  s.mission->chase().copEvade = 9.69f;
  EXPECT_TRUE(s.ui->UpdateCopVision(1.0f));
  EXPECT_TRUE(s.ui->UpdateCopEvade(500.0f));
  s.ui->ResetToZeroCopEvade();
  EXPECT_EQ(0.0f, s.mission->chase().copEvade);
}

// --- pause and resume ----------------------------------------------------------

TEST(UiManagerPause, PauseCrawlsAtAThousandthAndResumeRestoresPlay) {
  Screens s;
  s.h.RunFrames(1);
  s.ui->ActivePausePanel();
  EXPECT_TRUE(s.ui->pausePanel->activeSelf());
  EXPECT_EQ(0.001f, s.h.runtime.clock().timeScale);
  EXPECT_TRUE(s.audio->isPaused());
  EXPECT_TRUE(s.ui->loadingForIntersitial->activeSelf());

  // At a scale of 0.001, one real second moves game time by about a thousandth of a second, which
  // is little but still more than nothing.
  const double gameTime = s.h.runtime.clock().time;
  s.h.RunSeconds(1.0f);
  EXPECT_GT(s.h.runtime.clock().time, gameTime) << "game time crawls, it does not stop";

  // The first frame has already hidden the banner once, so the test counts from here instead of
  // from zero.
  const int hides = s.ads->calls.HideMediumBannerEvent;
  s.ui->OnResumeButton();
  EXPECT_EQ(1.0f, s.h.runtime.clock().timeScale);
  EXPECT_FALSE(s.audio->isPaused());
  EXPECT_FALSE(s.ui->pausePanel->activeSelf());
  EXPECT_EQ(hides + 1, s.ads->calls.HideMediumBannerEvent);
  EXPECT_EQ(
      (std::vector<std::string>{"GamePause_Mode_Chase_Level_3", "GameResume_Mode_Chase_Level_3"}),
      s.AnalyticsEvents());
}

TEST(UiManagerPause, OfflinePauseOpensNoInterstitialPanel) {
  Screens s;
  s.Online(false);
  s.ui->ActivePausePanel();
  EXPECT_TRUE(s.ui->pausePanel->activeSelf());
  EXPECT_FALSE(s.ui->loadingForIntersitial->activeSelf());
}

TEST(UiManagerPause, LeavingAnyPanelRestoresTimeAndSound) {
  Screens s;
  s.ui->ActivePausePanel();
  // Called without OnResumeButton, so the time and the sound must be restored by this method
  // alone.
  s.ui->OnDisablePauseFailSuccessPanel();
  EXPECT_EQ(1.0f, s.h.runtime.clock().timeScale);
  EXPECT_FALSE(s.audio->isPaused());
}

// --- analytics -----------------------------------------------------------------

TEST(UiManagerAnalytics, EventNamesWithAndWithoutAMission) {
  struct Case {
    std::function<void(UiManager&)> call;
    std::vector<std::string> withMission;
    std::vector<std::string> withoutMission;
  };
  // Four of the calls send nothing without a mission. The free-driving restart sends the same name
  // either way, and the start of play has a separate name for the open world. Names are compared
  // whole, spaces included.
  for (const Case& c : std::vector<Case>{
           {[](UiManager& ui) { ui.ActivePausePanel(); }, {"GamePause_Mode_Chase_Level_3"}, {}},
           {[](UiManager& ui) { ui.OnResumeButton(); }, {"GameResume_Mode_Chase_Level_3"}, {}},
           {[](UiManager& ui) { ui.OnRestartLevelButton(); },
            {"GameRestart_Mode_Chase_Level_3"},
            {}},
           {[](UiManager& ui) { ui.GoToMainMenu(); }, {"HomeMode_Chase_Level_3"}, {}},
           {[](UiManager& ui) { ui.RestartGamePlayScene(); },
            {"GameRestart_Mode_ Open World"},
            {"GameRestart_Mode_ Open World"}},
           {[](UiManager& ui) { ui.CallFirebaseEventOnPlayGame(); },
            {"LevelStart_Mode_Chase_Level_3"},
            {"LevelStart_On OpenWorld"}}}) {
    for (bool withMission : {true, false}) {
      const auto& expected = withMission ? c.withMission : c.withoutMission;
      SCOPED_TRACE(expected.empty() ? "no event" : expected.front());
      // New screens for each combination give an empty analytics file and log, so each list holds
      // only what this one call sent.
      Screens s;
      if (!withMission) s.session->selectedMission_.reset();
      c.call(*s.ui);
      EXPECT_EQ(expected, s.AnalyticsEvents());
      for (const std::string& name : expected) {
        EXPECT_EQ(1, s.h.log->Count("Analytics event: " + name)) << "logged once";
        // The bare name is also part of the prefixed line counted above. Zero here therefore
        // relies on Count comparing whole lines.
        EXPECT_EQ(0, s.h.log->Count(name)) << "not logged twice";
      }
    }
  }
}

TEST(UiManagerAnalytics, MissionNamesGoUnchangedAndIdsInDecimal) {
  Screens s;
  s.mission->missionName = "警察 追逐";
  // A negative id keeps its sign, so the separator is followed by a minus as in "Level_-12".
  s.mission->missionID = -12;
  s.ui->CallFirebaseEventOnPlayGame();
  EXPECT_EQ(std::vector<std::string>{"LevelStart_Mode_警察 追逐_Level_-12"}, s.AnalyticsEvents());
}

TEST(UiManagerAnalytics, WithoutTheAnalyticsServiceTheEventStillReachesTheLog) {
  // Uses a bare harness, since the Screens fixture always adds analytics. Audio, network, ads and
  // panels are absent as well, so pausing has to work without any of them.
  Harness h;
  GameManager* session = GameManager::instance();
  auto& mission = h.Create("Mission").AddComponent<MissionsManager>();
  mission.missionName = "Sprint";
  mission.missionID = 7;
  session->selectedMission_ = mission;
  auto& ui = h.Create("Screens").AddComponent<UiManager>();
  ui.ActivePausePanel();
  // Here the name is logged without the "Analytics event: " prefix that it has when the service is
  // present.
  EXPECT_EQ(1, h.log->Count("GamePause_Mode_Sprint_Level_7"));
}

// --- restart and leave ---------------------------------------------------------

struct SceneChanges {
  // Adds what a real scene change needs to the usual screens: the asset loader, two registered
  // scenes and a DataLoader object.
  SceneChanges() {
    s.h.runtime.AddModule<platform::AssetLoader>(s.h.runtime);
    for (const char* name : {"MainMenu", "GamePlay"}) {
      // Each scene creates one object named after itself, such as "GamePlay root". The first
      // letter picks the scene's number: 1 for MainMenu and 2 for GamePlay.
      s.h.runtime.scenes().Register(
          name, name[0] == 'M' ? 1 : 2,
          [name](Runtime& rt, platform::Scene&) { rt.CreateObject(std::string(name) + " root"); });
    }
    s.h.Create("DataLoader").AddComponent<game::DataLoader>();
    s.h.RunFrames(1);
    // Set after the frame, because the first tick of the screens empties this list and the restart
    // tests need something to clear.
    s.session->collectedCheckpoints = {s.h.Create("Checkpoint 1"), s.h.Create("Checkpoint 2")};
  }
  // Runs until the scene's root object exists, which proves that the scene was built and not
  // merely requested. It returns false if the limit runs out first.
  bool Reaches(const char* scene) {
    return s.h.RunUntil([&] { return s.h.runtime.Find(std::string(scene) + " root") != nullptr; },
                        200);
  }
  Screens s;
};

TEST(UiManagerRestart, RestartPlaysTheMissionAgainFromNoCheckpoints) {
  SceneChanges c;
  // Starts at the opposite of the expected value, so the check shows that the restart set it.
  c.s.session->levelIsLoaded = false;
  c.s.ui->OnRestartLevelButton();
  EXPECT_TRUE(c.s.session->levelIsLoaded);
  EXPECT_TRUE(c.s.session->collectedCheckpoints.empty());
  EXPECT_TRUE(c.Reaches("GamePlay"));
}

TEST(UiManagerRestart, FreeDrivingRestartShowsTheLoadingPanelAndDrivesFreeAgain) {
  SceneChanges c;
  // Free driving goes the other way from a mission restart: the flag starts true and must end
  // false.
  c.s.session->levelIsLoaded = true;
  c.s.ui->RestartGamePlayScene();
  EXPECT_TRUE(c.s.ui->dataLoadingPanel->activeSelf());
  EXPECT_FALSE(c.s.session->levelIsLoaded);
  EXPECT_TRUE(c.s.session->collectedCheckpoints.empty());
  EXPECT_TRUE(c.Reaches("GamePlay"));
}

TEST(UiManagerRestart, HomeLoadsTheMenuAndHidesTheMediumBanner) {
  SceneChanges c;
  const int hides = c.s.ads->calls.HideMediumBannerEvent;
  c.s.ui->GoToMainMenu();
  EXPECT_EQ(hides + 1, c.s.ads->calls.HideMediumBannerEvent);
  EXPECT_TRUE(c.Reaches("MainMenu"));
}

TEST(UiManagerRestart, WithoutAContentLoaderTheSessionStillChangesAndALineSaysWhy) {
  // The plain fixture has no DataLoader, so the scene cannot load. The session must change
  // regardless, and the comparison below allows exactly one error line.
  Screens s;
  s.session->levelIsLoaded = false;
  s.ui->OnRestartLevelButton();
  EXPECT_TRUE(s.session->levelIsLoaded);
  EXPECT_EQ(std::vector<std::string>{"No content loader to load the scene \"GamePlay\""},
            s.h.log->ErrorLines());
}

// --- first frame and banners ---------------------------------------------------

TEST(UiManagerFirstTick, StartsPlayAtFullSpeedWithSoundAndNoCheckpoints) {
  Screens s;
  // Time, sound and checkpoints are left as an earlier scene might leave them, and nothing but the
  // first frame puts them right.
  s.h.runtime.clock().timeScale = 0.001f;
  s.audio->PauseAll();
  s.session->collectedCheckpoints = {s.h.Create("Checkpoint")};
  s.h.RunFrames(1);
  EXPECT_EQ(1.0f, s.h.runtime.clock().timeScale);
  EXPECT_FALSE(s.audio->isPaused());
  EXPECT_TRUE(s.session->collectedCheckpoints.empty());
  // An exact count, as this is the first frame and nothing has hidden the banner before.
  EXPECT_EQ(1, s.ads->calls.HideMediumBannerEvent);
}

TEST(UiManagerFirstTick, SoundPausedByAPanelAtFullSpeedResumesToo) {
  Screens s;
  // The clock is at full speed here, so a slowed clock cannot be the condition for resuming the
  // sound.
  s.audio->PauseAll();  // a success or failure panel of the last scene
  s.h.RunFrames(1);
  EXPECT_FALSE(s.audio->isPaused());
}

TEST(UiManagerFirstTick, ShowsAReadySmallBannerAtTheBottomOrLoadsOneOnlyWhenOnline) {
  struct Case {
    bool online;
    bool ready;
    int shows;
    int loads;
  };
  // Offline, even a ready banner is neither shown nor loaded. Online, exactly one of the two
  // happens, depending on whether the banner is ready.
  for (const Case& c :
       std::vector<Case>{{true, true, 1, 0}, {true, false, 0, 1}, {false, true, 0, 0}}) {
    SCOPED_TRACE(std::string(c.online ? "online" : "offline") + (c.ready ? ", ready" : ""));
    Screens s;
    s.Online(c.online);
    s.ads->smallBannerReady = c.ready;
    s.h.RunFrames(1);
    EXPECT_EQ(c.shows, s.ads->calls.ShowSmallBanner);
    EXPECT_EQ(c.loads, s.ads->calls.LoadSmallBanner);
    if (c.shows > 0) {
      EXPECT_EQ(game::AdPosition::Bottom, s.ads->lastSmallBannerPosition);
    }
  }
}

TEST(UiManagerBanners, ButtonsShowAndHideBannersAndOpenTheInterstitialPanelOnline) {
  Screens s;
  s.h.RunFrames(1);
  const int hides = s.ads->calls.HideMediumBannerEvent;
  s.ui->showsmallbannar();
  EXPECT_EQ(game::AdPosition::Bottom, s.ads->lastSmallBannerPosition);
  s.ui->hidebannar();
  // The show and hide calls together add two hides of the medium banner.
  EXPECT_EQ(hides + 2, s.ads->calls.HideMediumBannerEvent);

  s.Online(false);
  // Offline the call neither opens the panel nor hides the banner, so the count stays at two until
  // the online call makes it three.
  s.ui->Adcalling();
  EXPECT_FALSE(s.ui->loadingForIntersitial->activeSelf());
  EXPECT_EQ(hides + 2, s.ads->calls.HideMediumBannerEvent);
  s.Online(true);
  s.ui->Adcalling();
  EXPECT_TRUE(s.ui->loadingForIntersitial->activeSelf());
  EXPECT_EQ(hides + 3, s.ads->calls.HideMediumBannerEvent);
}

// --- status displays -----------------------------------------------------------

TEST(UiManagerStatus, RaceTableShowsAsManyPlacesAsItHasRows) {
  Screens s;
  // Three rows for four racers: the fourth, "Dee", has no row and must be left out without going
  // past the end of the table.
  for (int i = 0; i < 3; ++i) {
    s.ui->raceStatus.push_back({s.NewText(), s.NewText(), s.NewText()});
  }
  std::vector<game::OnRaceVehicles> ranking(4);
  const char* names[] = {"Ana", "Bo", "Cy", "Dee"};
  for (int i = 0; i < 4; ++i) {
    ranking[i].vehicleID = i + 1;
    ranking[i].vehicleName = names[i];
  }
  s.ui->UpdateRaceStatus(ranking);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(std::to_string(i + 1), s.ui->raceStatus[i].playerRankText->text);
    EXPECT_EQ(names[i], s.ui->raceStatus[i].playerNameText->text);
    EXPECT_EQ("", s.ui->raceStatus[i].raceTimeText->text);
  }

  // Two entries now face three rows. Row 0 changes to "Dee", while row 2 gets no update and still
  // shows "Cy".
  ranking.resize(2);
  ranking[0].vehicleName = "Dee";
  s.ui->UpdateRaceStatus(ranking);
  EXPECT_EQ("Dee", s.ui->raceStatus[0].playerNameText->text);
  EXPECT_EQ("Cy", s.ui->raceStatus[2].playerNameText->text) << "a row with no entry keeps its text";
}

TEST(UiManagerStatus, CopTotalsCountDestroyedAgainstTheSpawnedNumber) {
  Screens s;
  // With an empty vehicle list the total stays 0 and the text is not even set to "0".
  s.ui->UpDateTotalCopCars();
  EXPECT_EQ(0, s.ui->totalCopCars);
  EXPECT_EQ("", s.ui->totalCopVehiclesText->text) << "no police: nothing changes";

  for (int i = 0; i < 3; ++i)
    s.session->copVehicles.push_back(std::make_shared<game::AiCopVehicles>());
  s.ui->UpDateTotalCopCars();
  EXPECT_EQ(3, s.ui->totalCopCars);
  EXPECT_EQ("3", s.ui->totalCopVehiclesText->text);
  EXPECT_EQ("0", s.ui->destroyedCopVehiclesText->text);

  // Destroyed is the stored total minus the vehicles left: 3 - 2 = 1 here, and 3 - 0 = 3 once the
  // list is empty. The total must therefore be taken before vehicles start to disappear.
  s.session->copVehicles.pop_back();
  EXPECT_EQ(1, s.ui->UpdateDestroyedCopCars());
  EXPECT_EQ("1", s.ui->destroyedCopVehiclesText->text);
  s.session->copVehicles.clear();
  EXPECT_EQ(3, s.ui->UpdateDestroyedCopCars());
  // An empty list does not overwrite the total, which would otherwise drop to 0 and spoil the
  // destroyed count.
  s.ui->UpDateTotalCopCars();
  EXPECT_EQ(3, s.ui->totalCopCars) << "the last total stays";
}

TEST(UiManagerStatus, RacersCountWithThePlayerAndCheckpointsShowCollectedOfRequired) {
  Screens s;
  // With no racers the text stays empty instead of showing the player alone as 1.
  s.ui->UpdateTotalPlayersInRace();
  EXPECT_EQ("", s.ui->totalAiPlayersText->text);
  for (int i = 0; i < 3; ++i) {
    s.session->racingVehicles.push_back(std::make_shared<game::AiRacingVehicles>());
  }
  // Three racers plus the player make 4.
  s.ui->UpdateTotalPlayersInRace();
  EXPECT_EQ("4", s.ui->totalAiPlayersText->text);
  s.ui->UpDatePlayerPositionInRace(2);
  EXPECT_EQ("2", s.ui->playerPositionText->text);

  s.session->collectedCheckpoints = {s.h.Create("Checkpoint 1"), s.h.Create("Checkpoint 2")};
  s.mission->requiredCheckpoints = 5;
  // The collected number comes from the session's list and the required one from the mission
  // passed in.
  s.ui->UpdateCheckpointsStatus(*s.mission);
  EXPECT_EQ("2", s.ui->collectedCheckpoints->text);
  EXPECT_EQ("5", s.ui->requiredCheckpointsText->text);
}

TEST(UiManagerStatus, PanelsAndTheMissionName) {
  Screens s;
  s.ui->EnableDisableCopStatusPanel(true);
  s.ui->EnableDisableRaceStatusPanel(true);
  s.ui->EnableDisableCheckpointsPanel(true);
  s.ui->ActiveRaceResultPanel();
  EXPECT_TRUE(s.ui->copStatusPanel->activeSelf());
  EXPECT_TRUE(s.ui->raceStatusPanel->activeSelf());
  EXPECT_TRUE(s.ui->checkpointsStatusPanel->activeSelf());
  EXPECT_TRUE(s.ui->raceResultPanel->activeSelf());
  // Only one panel is switched off again, which shows that the flag works in both directions.
  s.ui->EnableDisableCopStatusPanel(false);
  EXPECT_FALSE(s.ui->copStatusPanel->activeSelf());
  s.ui->AssignMissionNameInMissionPanel("警察追逐");
  EXPECT_EQ("警察追逐", s.ui->missionTriggerPanel_MissionName->text);
}

TEST(UiManagerInstance, TheLatestScreensRegisterAndADestroyedOneClears) {
  Screens s;
  EXPECT_EQ(s.ui, UiManager::instance());
  // The newer object takes over the registration although the first one still exists.
  auto& later = s.h.Create("Later").AddComponent<UiManager>();
  EXPECT_EQ(&later, UiManager::instance());
  // Destroying the registered object clears the instance at once, before another frame runs. It
  // does not fall back to the older screens, so callers have to expect null.
  s.h.runtime.Destroy(&later.gameObject());
  EXPECT_EQ(nullptr, UiManager::instance());
}

}  // namespace
