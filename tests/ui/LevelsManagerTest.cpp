// The menu: level unlocks, the first start, the player's name and the cash doubling.

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "ads/GlobalEventsListner.h"
#include "core/GameManager.h"
#include "garage/Specs.h"
#include "platform/device/Network.h"
#include "platform/save/SaveStore.h"
#include "tests/support/FakeMediation.h"
#include "tests/support/Harness.h"
#include "ui/GUI_DailyBonus_Script.h"
#include "ui/LevelsManager.h"

namespace {

using game::LevelsManager;
using platform::GameObject;

// Sets up a menu of two modes but runs no frame, so that a test can still change the store or the
// menu before the menu starts in its first frame.
struct MenuTest : ::testing::Test {
  MenuTest() {
    // A fixed answer keeps the tests independent of the connection of the machine they run on.
    h.runtime.AddModule<platform::Network>(h.runtime).SetReachabilityOverride(
        platform::Reachability::NotReachable);
    session = game::GameManager::instance();
    menu = &h.Create("Menu").AddComponent<LevelsManager>();
    // Goes through pointers to the menu's fields to give each an object that is switched off, so
    // one found active later was opened by the menu.
    for (auto* field : {&menu->playButton, &menu->unlockLevelButton, &menu->watchAdUnlockLevelBtn,
                        &menu->genericStatementPanel, &menu->dailyRewardPanel,
                        &menu->photoModePanel, &menu->enterYourNamePanel}) {
      *field = &h.Create("Panel");
      (*field)->SetActive(false);
    }
    menu->genericStatement = &h.Create("Statement").AddComponent<platform::Text>();
    menu->cashText = &h.Create("Cash").AddComponent<platform::Text>();
    // Mode 1 has a button; mode 2 has none.
    menu->totalModes = {Mode(1, true, {20, 21}), Mode(2, false, {30})};
  }

  // Builds a mode whose levels all cost 1000, the price around which the unlock tests choose their
  // cash. Without a button, modeButton stays null.
  game::Modes Mode(int id, bool withButton, const std::vector<int>& levels) {
    game::Modes mode;
    mode.id = id;
    if (withButton) mode.modeButton = &h.Create("Mode").AddComponent<platform::Button>();
    for (int levelId : levels) {
      game::Levels level;
      level.id = levelId;
      level.name = "Level " + std::to_string(levelId);
      GameObject& button = h.Create("LevelButton" + std::to_string(levelId));
      level.levelButton = &button.AddComponent<platform::Button>();
      auto& card = button.AddComponent<game::Specs>();
      card.price = 1000;
      card.specificationPanel = &h.Create("Details");
      card.titleText = &h.Create("Title").AddComponent<platform::Text>();
      level.lock_Image = &h.Create("Lock");
      mode.totalLevels.push_back(level);
    }
    return mode;
  }

  // Takes positions, not ids: Level(0, 1) is level 21 of mode 1.
  const game::Levels& Level(size_t mode, size_t level) const {
    return menu->totalModes[mode].totalLevels[level];
  }
  // Calls the handler directly, without a click or a frame. The button is all the menu is given to
  // find the level by.
  void Press(size_t mode, size_t level) {
    menu->OnSelectLevelButton(Level(mode, level).levelButton.get());
  }
  bool Active(const platform::Ref<GameObject>& object) const { return object->activeSelf(); }
  platform::SaveStore& save() { return h.runtime.save(); }

  testing_support::Harness h;
  game::GameManager* session = nullptr;
  LevelsManager* menu = nullptr;
};

// Level 30 is the first of its mode too, but that mode has no button and so it stays locked. A
// level that was never unlocked reads as 0 from the store.
TEST_F(MenuTest, TheFirstLevelOfEachModeWithAButtonIsUnlocked) {
  h.RunFrames(1);
  EXPECT_EQ(save().GetInt("Level20"), 1);
  EXPECT_EQ(save().GetInt("Level21"), 0);
  EXPECT_EQ(save().GetInt("Level30"), 0);
  EXPECT_FALSE(Active(Level(0, 0).lock_Image));
  EXPECT_TRUE(Active(Level(0, 1).lock_Image));
  EXPECT_EQ(Level(0, 1).levelButton->GetComponent<game::Specs>()->titleText->text, "Level 21");
}

// The store holds no "FirstTime" yet, and that makes this the very first start. The menu then sets
// it to 1, so the next start is an ordinary one.
TEST_F(MenuTest, TheVeryFirstStartShowsTheDailyReward) {
  auto& bonus = h.Create("Bonus").AddComponent<game::GUI_DailyBonus_Script>();
  bonus.selections = {&h.Create("Day1"), &h.Create("Day2")};
  for (const auto& day : bonus.selections) day->SetActive(false);
  menu->dailyRewardScript = &bonus;
  // Switched on beforehand, so that finding it closed proves that the menu closed it.
  menu->photoModePanel->SetActive(true);
  h.RunFrames(1);
  EXPECT_TRUE(Active(menu->dailyRewardPanel));
  EXPECT_FALSE(Active(menu->photoModePanel));
  EXPECT_TRUE(Active(bonus.selections[0]));
  EXPECT_FALSE(Active(bonus.selections[1]));
  EXPECT_EQ(save().GetInt("FirstTime"), 1);
  // A blank stored name asks for one.
  EXPECT_TRUE(Active(menu->enterYourNamePanel));
}

TEST_F(MenuTest, ALaterStartLeavesTheDailyRewardClosed) {
  save().SetInt("FirstTime", 1);
  h.RunFrames(1);
  EXPECT_FALSE(Active(menu->dailyRewardPanel));
}

struct UnlockCase {
  int cash;
  bool cashUnlockOffered;
};

// The price itself is not enough: with exactly 1000 the menu still offers the video, and only from
// 1001 the unlock for cash. One of the two is offered in each case, never both.
TEST_F(MenuTest, OnlyMoreCashThanThePriceOffersTheCashUnlock) {
  h.RunFrames(1);
  for (const UnlockCase& c :
       {UnlockCase{999, false}, UnlockCase{1000, false}, UnlockCase{1001, true}}) {
    SCOPED_TRACE(c.cash);
    // The cash changes between presses without a frame in between, so the menu has to read it from
    // the store at the press.
    save().SetInt("Cash", c.cash);
    Press(0, 1);  // level 21, locked, 1000
    EXPECT_FALSE(Active(menu->playButton));
    EXPECT_EQ(Active(menu->unlockLevelButton), c.cashUnlockOffered);
    EXPECT_EQ(Active(menu->watchAdUnlockLevelBtn), !c.cashUnlockOffered);
    // A locked level still becomes the selected one; the unlock handlers work on this selection.
    EXPECT_EQ(menu->selectedMode.selectedLevelID, 21);
  }
}

// 1001 is the least cash for which the unlock is offered, so 1 is left after paying. The unlock
// also makes the level the one to play and refreshes the buttons, the lock and the cash text
// without another press.
TEST_F(MenuTest, UnlockingForCashLeavesTheRestAndRecordsTheLevel) {
  h.RunFrames(1);
  save().SetInt("Cash", 1001);
  Press(0, 1);
  EXPECT_EQ(save().GetInt("CurrentMissionID"), 0);  // locked: not the level to play yet
  menu->OnUnlockLevelButton();
  EXPECT_EQ(save().GetInt("Cash"), 1);
  EXPECT_EQ(save().GetInt("Level21"), 1);
  EXPECT_EQ(save().GetInt("CurrentMissionID"), 21);
  EXPECT_TRUE(Active(menu->playButton));
  EXPECT_FALSE(Active(Level(0, 1).lock_Image));
  EXPECT_EQ(menu->cashText->text, "1");
}

// The handler is called although its button is hidden at 999 cash, so it has to check the price
// itself.
TEST_F(MenuTest, UnlockingWithoutEnoughCashChangesNothingAndSaysSo) {
  h.RunFrames(1);
  save().SetInt("Cash", 999);
  Press(0, 1);
  menu->OnUnlockLevelButton();
  EXPECT_EQ(save().GetInt("Cash"), 999);
  EXPECT_EQ(save().GetInt("Level21"), 0);
  EXPECT_EQ(menu->genericStatement->text, LevelsManager::kCashShort);
  EXPECT_TRUE(Active(menu->genericStatementPanel));
  // The statement closes by itself within this time. Its text is then a single space, not an empty
  // string.
  h.RunSeconds(2.1f);
  EXPECT_FALSE(Active(menu->genericStatementPanel));
  EXPECT_EQ(menu->genericStatement->text, " ");
}

// Unlike the unlock for cash, the reward does not refresh the buttons. The lock goes at once, but
// the play button appears only when the level is pressed again.
TEST_F(MenuTest, AVideoUnlockHidesTheLockAtOnceAndThePlayButtonWaitsForAPress) {
  auto& ads = h.Create("Ads").AddComponent<testing_support::FakeMediation>();
  ads.rewardedReady = true;
  h.RunFrames(1);
  Press(0, 1);
  menu->UnlockLevelOnReward();
  ASSERT_TRUE(ads.FinishVideoWithReward());
  EXPECT_FALSE(Active(Level(0, 1).lock_Image));
  EXPECT_FALSE(Active(menu->playButton));
  Press(0, 1);
  EXPECT_TRUE(Active(menu->playButton));
}

// The mediation is present but rewardedReady is not set, so the request finds no video to show and
// the menu puts up its notice instead.
TEST_F(MenuTest, AVideoStillLoadingSaysSoOnTheStatementPanelForEightSeconds) {
  h.Create("Ads").AddComponent<testing_support::FakeMediation>();
  h.RunFrames(1);
  menu->DoubleCashOnRewardedAd();

  EXPECT_TRUE(Active(menu->genericStatementPanel));
  EXPECT_EQ(menu->genericStatement->text, "等待广告正在加载！");
  // The checks stand 0.1 s, or five frames, on either side of the eight seconds: still open at 7.9
  // s and closed by 8.1 s.
  h.RunSeconds(7.9f);
  EXPECT_TRUE(Active(menu->genericStatementPanel));
  h.RunSeconds(0.2f);
  EXPECT_FALSE(Active(menu->genericStatementPanel));
}

// Spaces, tabs and line breaks alone count as blank, as does an empty name. The result goes to the
// store and to the session, and both must agree.
TEST_F(MenuTest, ABlankNameStoresPlayer01) {
  for (const auto& [entered, stored] : std::vector<std::pair<std::string, std::string>>{
           {"   ", "Player01"}, {"", "Player01"}, {"\t\n", "Player01"}, {"Ann", "Ann"}}) {
    SCOPED_TRACE(entered);
    menu->SavePlayerName(entered);
    EXPECT_EQ(save().GetString("playerName"), stored);
    EXPECT_EQ(session->playerName, stored);
  }
}

struct DoubleCase {
  int32_t cash;
  int32_t doubled;
};

// Half the limit plus one is 1073741824; doubled it would be 2147483648, one more than an int32_t
// holds, so the cash stops at 2147483647. A full account stays as it is.
TEST_F(MenuTest, DoublingTheCashStopsAtTheLimitOfTheAccount) {
  auto& ads = h.Create("Ads").AddComponent<testing_support::FakeMediation>();
  ads.rewardedReady = true;
  constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
  for (const DoubleCase& c :
       {DoubleCase{600, 1200}, DoubleCase{kMax / 2 + 1, kMax}, DoubleCase{kMax, kMax}}) {
    SCOPED_TRACE(c.cash);
    save().SetInt("Cash", c.cash);
    menu->DoubleCashOnRewardedAd();
    // The cash is doubled when the video pays, not when it is asked for, so each case has to
    // finish its own video.
    ASSERT_TRUE(ads.FinishVideoWithReward());
    EXPECT_EQ(save().GetInt("Cash"), c.doubled);
  }
}

// RateUs goes first to show that it does not ask to quit. The quit button sets the request at
// once, without a frame having to run.
TEST_F(MenuTest, QuitStopsTheRuntimeAndRateUsOnlyLogsWithoutABrowser) {
  menu->rateUsAddress = "https://example.invalid/rate";
  menu->RateUs();
  EXPECT_TRUE(h.log->Contains("Open address (no browser here): https://example.invalid/rate"));
  EXPECT_FALSE(h.runtime.quitRequested());
  menu->OnQuitYesButton();
  EXPECT_TRUE(h.runtime.quitRequested());
}

}  // namespace
