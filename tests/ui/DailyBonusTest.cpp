// The daily bonus: which day a check offers, what a claim pays (through the counter and the
// session manager), doubling after a video, and stored values that cannot be trusted.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "ads/GlobalEventsListner.h"
#include "core/GameManager.h"
#include "core/SaveKeys.h"
#include "platform/audio/Audio.h"
#include "platform/device/LocalClock.h"
#include "platform/save/SaveStore.h"
#include "tests/support/FakeMediation.h"
#include "tests/support/Harness.h"
#include "ui/CoinsCounter.h"
#include "ui/GUI_DailyBonus_Script.h"

namespace {

using game::GUI_DailyBonus_Script;
using platform::GameObject;
using platform::LocalClock;
namespace keys = game::savekeys;

// Indexed by day, 0 to 6. The amounts all differ, so the amount on display tells which day it
// belongs to.
constexpr int32_t kRewards[] = {100, 200, 300, 400, 500, 600, 700};

// Pass only text that Parse accepts, such as "2026-03-02 08:00:00": the result is dereferenced
// straight away.
LocalClock::TimePoint At(const char* text) {
  return *LocalClock::Parse(text);
}

// The menu's daily reward panel as scene data builds it, checked at the first frame.
struct Panel {
  // Leaves 1000 cash in the store. A test sets its stored values and the clock after this and
  // before Build, because Build runs the frame in which the check takes place.
  Panel() {
    h.runtime.AddModule<platform::Audio>(h.runtime);
    session = game::GameManager::instance();
    store().SetInt(keys::kCash, 1000);
  }
  // The clock setting is static and would outlive the test, leaving later tests at a fixed time.
  ~Panel() { LocalClock::UseRealTime(); }

  platform::SaveStore& store() { return h.runtime.save(); }

  void Build() {
    GameObject& object = h.Create("DailyReward");
    bonus = &object.AddComponent<GUI_DailyBonus_Script>();
    bonus->thisPanel = &h.Create("Panel");
    // The panel, the notification and the markers start switched off, so one found active later
    // was switched on by the script.
    bonus->thisPanel->SetActive(false);
    bonus->rewardNotification = &h.Create("Notification");
    bonus->rewardNotification->SetActive(false);
    bonus->cashOrGoldText = &h.Create("Amount").AddComponent<platform::Text>();
    bonus->goldCoinsManager = &h.Create("Counter").AddComponent<game::CoinsCounter>();
    for (int32_t gold : kRewards) {
      bonus->rewards.push_back({gold});
      GameObject& selection = h.Create("Selection");
      selection.SetActive(false);
      bonus->selections.push_back(&selection);
      GameObject& claimedMarker = h.Create("Claimed");
      claimedMarker.SetActive(false);
      bonus->claimed.push_back(&claimedMarker);
    }
    // The check is made in this frame; whatever it should read must already be in the store.
    h.RunFrames(1);
  }

  // Indexes of the active markers.
  static std::vector<int> Active(const std::vector<platform::Ref<GameObject>>& markers) {
    std::vector<int> active;
    for (size_t i = 0; i < markers.size(); ++i) {
      if (markers[i]->activeSelf()) active.push_back(static_cast<int>(i));
    }
    return active;
  }

  testing_support::Harness h;
  game::GameManager* session = nullptr;
  GUI_DailyBonus_Script* bonus = nullptr;
};

// The wait is counted to the second: 23:59:59 after the last claim nothing is offered, and at
// 24:00:00 day 2 is, with days 0 and 1 marked as claimed. After three days away the streak
// restarts at day 0. A last claim that lies in the future offers nothing and keeps the day, so
// setting the clock back does not cost the player the streak.
TEST(DailyBonus, TheCheckOffersADayOnlyAfterAWholeDayAndRestartsTheStreakAfterTwo) {
  struct Case {
    const char* name;
    std::optional<const char*> lastClaim;  // nothing: never claimed
    int32_t bonusDay;
    const char* now;
    bool offered;
    bool panelShown;
    int32_t dayAfter;
    std::vector<int> selections;
    std::vector<int> claimed;
  };
  const std::vector<Case> cases = {
      {"first start", std::nullopt, 0, "2026-03-02 08:00:00", true, false, 0, {}, {}},
      {"a second short of a day",
       "2026-03-01 20:00:00",
       2,
       "2026-03-02 19:59:59",
       false,
       false,
       2,
       {},
       {0, 1}},
      {"a whole day", "2026-03-01 20:00:00", 2, "2026-03-02 20:00:00", true, true, 2, {2}, {0, 1}},
      {"three days at day 4",
       "2026-02-27 09:00:00",
       4,
       "2026-03-02 09:30:00",
       true,
       true,
       0,
       {0},
       {}},
      {"clock set back",
       "2026-03-05 10:00:00",
       3,
       "2026-03-02 10:00:00",
       false,
       false,
       3,
       {},
       {0, 1, 2}},
      {"clock set back past a day",
       "2026-03-05 10:00:00",
       3,
       "2026-03-03 09:00:00",
       false,
       false,
       3,
       {},
       {0, 1, 2}},
      {"stored day past the week",
       "2026-03-01 08:00:00",
       9,
       "2026-03-02 08:00:00",
       true,
       true,
       0,
       {0},
       {}},
      {"stored day below zero",
       "2026-03-01 08:00:00",
       -1,
       "2026-03-02 08:00:00",
       true,
       true,
       0,
       {0},
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Panel p;
    // On a first start the key stays unset. The reward is then on offer, yet the script neither
    // opens its panel nor switches on a marker.
    if (c.lastClaim) p.store().SetString(keys::kDailyBonus, *c.lastClaim);
    p.store().SetInt(keys::kBonusDay, c.bonusDay);
    LocalClock::Set(At(c.now));
    p.Build();
    EXPECT_EQ(p.bonus->rewardTime, c.offered);
    EXPECT_EQ(p.bonus->thisPanel->activeSelf(), c.panelShown);
    // The check stores the day it settled on. Day 4 after a long gap and the out-of-range days 9
    // and -1 are all written back as 0.
    EXPECT_EQ(p.store().GetInt(keys::kBonusDay), c.dayAfter);
    EXPECT_EQ(Panel::Active(p.bonus->selections), c.selections);
    EXPECT_EQ(Panel::Active(p.bonus->claimed), c.claimed);
  }
}

// No last claim is stored, which would otherwise count as a first start and offer a reward. The
// refusal therefore comes from the completed flag, and the log line shows that the other branch
// ran.
TEST(DailyBonus, ACompletedBonusSkipsTheCheck) {
  Panel p;
  p.store().SetInt(keys::kBonusComplete, 1);
  LocalClock::Set(At("2026-03-02 08:00:00"));
  p.Build();
  EXPECT_FALSE(p.bonus->rewardTime);
  EXPECT_TRUE(p.h.log->Contains("Else ="));
}

// One press pays two days, the one on offer and the one after it. Day 3 pays 400 + 500 and leaves
// 1900; day 6 wraps round to day 0 and pays 700 + 100, leaving 1800.
TEST(DailyBonus, AClaimPaysTheDayThroughTheCounterAndTheNextDayThroughTheSession) {
  struct Case {
    int32_t day;
    int32_t next;
  };
  for (const Case& c : std::vector<Case>{{0, 1}, {3, 4}, {6, 0}}) {
    SCOPED_TRACE(c.day);
    Panel p;
    p.store().SetString(keys::kDailyBonus, "2026-03-01 08:00:00");
    p.store().SetInt(keys::kBonusDay, c.day);
    p.store().SetInt(keys::kBonusComplete, 2);  // not done: any value but 1
    LocalClock::Set(At("2026-03-02 08:00:00"));
    p.Build();
    ASSERT_TRUE(p.bonus->rewardTime);

    p.bonus->ClaimButton();
    const int32_t paid = kRewards[c.day] + kRewards[c.next];
    EXPECT_EQ(p.store().GetInt(keys::kCash), 1000 + paid);
    // The session keeps its own copy of the cash, which has to agree with the store after both
    // payments.
    EXPECT_EQ(p.session->cash, 1000 + paid);
    EXPECT_EQ(p.store().GetInt(keys::kBonusDay), c.next);
    // Claiming the last day of the week resets the flag to 0; on the other days the 2 stored above
    // is left alone.
    EXPECT_EQ(p.store().GetInt(keys::kBonusComplete), c.day == 6 ? 0 : 2);
    // The claim is stored with the time of the press, from which the next day's wait is counted.
    EXPECT_EQ(p.store().GetString(keys::kDailyBonus), "2026-03-02 08:00:00");
    // The text has already moved on to the following day: after claiming day 3 it shows 500, not
    // 400.
    EXPECT_EQ(p.bonus->cashOrGoldText->text, std::to_string(kRewards[c.next]));
    EXPECT_TRUE(p.bonus->rewardNotification->activeSelf());
    EXPECT_FALSE(p.bonus->selections[static_cast<size_t>(c.day)]->activeSelf());
    EXPECT_TRUE(p.bonus->claimed[static_cast<size_t>(c.day)]->activeSelf());

    p.bonus->ClaimButton();
    EXPECT_EQ(p.store().GetInt(keys::kCash), 1000 + paid) << "a second press pays nothing";
  }
}

// Neither a day nor a last claim is stored. The missing day counts as 0, so the press pays 100 +
// 200 and the cash ends at 1300.
TEST(DailyBonus, TheFirstClaimEverPaysDaysZeroAndOne) {
  Panel p;
  LocalClock::Set(At("2026-03-02 08:00:00"));
  p.Build();
  p.bonus->ClaimButton();
  EXPECT_EQ(p.store().GetInt(keys::kCash), 1000 + kRewards[0] + kRewards[1]);
  EXPECT_EQ(p.bonus->cashOrGoldText->text, std::to_string(kRewards[1]));
}

// The stored text has the wrong form for a date. The check replaces it with the current time,
// which costs the player one day of waiting but not the streak.
TEST(DailyBonus, AnUnreadableLastClaimOffersNothingTodayAndTheDayAfterAgain) {
  Panel first;
  first.store().SetString(keys::kDailyBonus, "02/03/2026 8:00");
  first.store().SetInt(keys::kBonusDay, 2);
  LocalClock::Set(At("2026-03-02 08:00:00"));
  first.Build();
  // Pressed although nothing is on offer, to show that the claim itself refuses to pay.
  first.bonus->ClaimButton();
  EXPECT_FALSE(first.bonus->rewardTime);
  EXPECT_EQ(first.store().GetInt(keys::kCash), 1000);
  EXPECT_EQ(first.h.log->ErrorLines(),
            std::vector<std::string>{"Stored \"DailyBonus\" \"02/03/2026 8:00\" is not a date and "
                                     "time; no daily bonus until a day from now"});
  const std::string restarted = first.store().GetString(keys::kDailyBonus);
  EXPECT_EQ(restarted, "2026-03-02 08:00:00");

  // A second Panel has a runtime and an in-memory store of its own, so the repaired date and the
  // day have to be carried over by hand. The clock is shared by both.
  Panel dayAfter;
  dayAfter.store().SetString(keys::kDailyBonus, restarted);
  dayAfter.store().SetInt(keys::kBonusDay, 2);
  LocalClock::Set(At("2026-03-03 08:00:00"));
  dayAfter.Build();
  EXPECT_TRUE(dayAfter.bonus->rewardTime);
  EXPECT_EQ(dayAfter.store().GetInt(keys::kBonusDay), 2) << "the streak goes on";
}

// A claim pays the following day's single amount in advance: claiming day 2 also pays day 3's 400
// and stores day 3. The video therefore adds just one more 400, although the text shows the
// doubled 800.
TEST(DailyBonus, DoublingShowsTwiceTheNextDayAndCreditsItOnceWhenTheVideoPays) {
  Panel p;
  auto& ads = p.h.Create("Ads").AddComponent<testing_support::FakeMediation>();
  ads.rewardedReady = true;
  p.store().SetInt(keys::kBonusDay, 3);
  LocalClock::Set(At("2026-03-02 08:00:00"));
  p.Build();
  p.bonus->DoubleCashOnWatchAd();
  EXPECT_EQ(p.store().GetInt(keys::kCash), 1000) << "nothing before the video pays";
  ASSERT_TRUE(ads.FinishVideoWithReward());
  EXPECT_EQ(p.store().GetInt(keys::kCash), 1000 + kRewards[3]);
  EXPECT_EQ(p.bonus->cashOrGoldText->text, std::to_string(2 * kRewards[3]));
}

TEST(CoinsCounter, PaysAtOnceAndCountsUpWithItsSoundPlayingThroughAPause) {
  Panel p;
  auto& counter = p.h.Create("Counter").AddComponent<game::CoinsCounter>();
  counter.counterText = &p.h.Create("Shown").AddComponent<platform::Text>();
  auto& sound = p.h.Create("Sound").AddComponent<platform::AudioSource>();
  sound.playOnAwake = false;
  sound.clip = std::make_shared<platform::AudioClip>("count", 0.5f);
  counter.countingSound = &sound;
  p.h.RunFrames(1);

  counter.IncreaseCoins(300);
  // The store gets the whole amount before any counting; only the text takes its time, so a count
  // that is cut short loses no money.
  EXPECT_EQ(p.store().GetInt(keys::kCash), 1300);
  // 225 is three quarters of 300. Counted per second, that takes about 1.33 s, so the text is
  // still on its way at 0.5 s and has finished by 1.5 s.
  EXPECT_FLOAT_EQ(counter.countingSpeed, 225.0f);
  // Looping lets the sound last as long as the count, and ignoring the listener's pause keeps it
  // audible while other sounds are paused.
  EXPECT_TRUE(sound.loop);
  EXPECT_TRUE(sound.ignoreListenerPause);
  p.h.RunSeconds(0.5f);
  EXPECT_TRUE(sound.isPlaying());
  const int shown = std::stoi(counter.counterText->text);
  // Bounds rather than an exact number, since the value on display depends on how the frames fall.
  EXPECT_GT(shown, 0);
  EXPECT_LT(shown, 300);
  p.h.RunSeconds(1.0f);
  EXPECT_EQ(counter.counterText->text, "300");
  EXPECT_FALSE(sound.isPlaying());
}

}  // namespace
