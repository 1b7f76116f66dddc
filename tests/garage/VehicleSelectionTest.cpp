// The garage screen: browsing, buying vehicles and colour swatches.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "garage/UnlockPurchase.h"
#include "tests/garage/GarageFixture.h"
#include "tests/support/FakeMediation.h"

namespace {

using game::VehicleSelectionScript;
using garage_test::Garage;

// The Garage base builds the whole scene before this constructor body runs, so the screen's first
// frame finds all its buttons, vehicles and swatches.
struct GarageTest : ::testing::Test, Garage {
  GarageTest() { h.RunFrames(1); }  // the first frame
};

TEST_F(GarageTest, FirstStartOwnsTheFirstVehicleOnly) {
  EXPECT_EQ(Stored("playerVehicle0"), 1);
  EXPECT_EQ(Stored("playerVehicle1"), 0);
  EXPECT_EQ(Stored("playerVehicle2"), 0);
}

struct BrowseCase {
  const char* name;
  int start;  // position reached first by SelectVehicleByID
  std::function<void(VehicleSelectionScript&)> step;
  int shown;
};

// Positions wrap over the three vehicles: -1 leads to 2, 3 to 0 and 7 to 1, as 7 = 2 * 3 + 1.
TEST_F(GarageTest, BrowsingWrapsAndShowsExactlyOneVehicle) {
  const std::vector<BrowseCase> cases = {
      {"previous on the first", 0, [](auto& g) { g.PreviousVehicle(); }, 2},
      {"next on the last", 2, [](auto& g) { g.NextVehicle(); }, 0},
      {"next in the middle", 1, [](auto& g) { g.NextVehicle(); }, 2},
      {"position -1", 0, [](auto& g) { g.SelectVehicleByID(-1); }, 2},
      {"position n", 0, [](auto& g) { g.SelectVehicleByID(3); }, 0},
      {"position 2n + 1", 0, [](auto& g) { g.SelectVehicleByID(7); }, 1},
  };
  for (const BrowseCase& c : cases) {
    SCOPED_TRACE(c.name);
    garage->SelectVehicleByID(c.start);
    c.step(*garage);
    EXPECT_EQ(garage->currentVehicleNumber, c.shown);
    EXPECT_EQ(garage->currentVehicle.vehicleID, c.shown);
    // Looks at each model and not just the shown one, so a vehicle that was left visible is
    // caught.
    for (int i = 0; i < kVehicles; ++i) EXPECT_EQ(Active(models[i].object), i == c.shown) << i;
  }
}

TEST_F(GarageTest, ALockedVehicleShowsItsPriceAndKeepsTheSelection) {
  garage->SelectVehicleByID(0);
  ASSERT_EQ(Stored("SelectedVehicle"), 0);
  // The screen moves on to vehicle 1, but the session and the store must keep vehicle 0, the last
  // owned one shown.
  garage->NextVehicle();  // vehicle 1, not owned
  EXPECT_EQ(garage->RequiredCash->text, "1000");
  EXPECT_TRUE(Active(garage->buyVehicleButton.get()));
  EXPECT_TRUE(Active(garage->OnAdRewardCashButton.get()));
  EXPECT_TRUE(Active(garage->RequiredCashContainer.get()));
  EXPECT_FALSE(Active(garage->playButton.get()));
  EXPECT_EQ(session->selectedPlayerVehicle->id, 0);
  EXPECT_EQ(session->selectedPlayerVehicle->playerVehicle_.get(), models[0].object);
  EXPECT_EQ(Stored("SelectedVehicle"), 0);
}

struct BuyCase {
  int cash;
  bool bought;
  int cashAfter;
};

TEST_F(GarageTest, BuyingAVehicleDebitsAndUnlocksOnlyWhenCashCoversThePrice) {
  // Vehicle 1 costs 1000: 999 is refused and stays, 1000 leaves 0 and 1600 leaves 600.
  for (const BuyCase& c :
       {BuyCase{999, false, 999}, BuyCase{1000, true, 0}, BuyCase{1600, true, 600}}) {
    SCOPED_TRACE(c.cash);
    // The cases share one garage, so ownership, cash and the notice are put back each time.
    // Otherwise the purchase at 1000 would leave the vehicle owned for the 1600 case.
    h.runtime.save().SetInt("playerVehicle1", 0);
    h.runtime.save().SetInt("Cash", c.cash);
    garage->insufficiantCashText->SetActive(false);
    garage->SelectVehicleByID(0);
    garage->NextVehicle();  // vehicle 1 costs 1000
    // Cleared after browsing, which may itself write to the store, so that the list holds the
    // purchase's writes alone.
    writes().clear();
    garage->OnBuyVehicleButton();
    EXPECT_EQ(Stored("Cash"), c.cashAfter);
    EXPECT_EQ(Stored("playerVehicle1"), c.bought ? 1 : 0);
    EXPECT_EQ(Active(garage->insufficiantCashText.get()), !c.bought);
    EXPECT_EQ(Active(garage->playButton.get()), c.bought);
    EXPECT_EQ(session->selectedPlayerVehicle->id, c.bought ? 1 : 0);
    // A purchase leaves "SelectedVehicle" to the next browse; a refusal writes nothing.
    EXPECT_EQ(Stored("SelectedVehicle"), 0);
    if (c.bought) {
      // Ownership reaches the store before the cash goes.
      EXPECT_EQ(writes(), (std::vector<std::string>{"playerVehicle1", "Cash"}));
      EXPECT_EQ(garage->cashText->text, std::to_string(c.cashAfter));
    } else {
      EXPECT_TRUE(writes().empty());
    }
  }
}

TEST_F(GarageTest, TheInsufficientCashNoticeGoesAfterTwoAndAHalfSeconds) {
  // The fixture leaves the cash at 0, so buying vehicle 1 for 1000 is refused and the notice
  // appears.
  garage->SelectVehicleByID(1);
  garage->OnBuyVehicleButton();
  // The two runs bracket the limit: the notice is still up at 2.4 seconds and gone by 2.6.
  h.RunSeconds(2.4f);
  EXPECT_TRUE(Active(garage->insufficiantCashText.get()));
  h.RunSeconds(0.2f);
  EXPECT_FALSE(Active(garage->insufficiantCashText.get()));
}

TEST_F(GarageTest, APurchaseWhoseDebitFailsIsTakenBack) {
  h.runtime.save().SetInt("Cash", 1000);
  std::vector<int> flags;
  // Something spends the cash between the check and the debit.
  const bool bought = game::BuyForCash(*session, 800, [&](int flag) {
    // Stands in for the ownership write: 1 grants the item and 0 takes it back.
    flags.push_back(flag);
    if (flag == 1) h.runtime.save().SetInt("Cash", 100);
  });
  EXPECT_FALSE(bought);
  // 1000 covers 800, so the flag is set to 1. The callback then lowers the cash to 100, the debit
  // fails and the flag returns to 0, with the remaining 100 untouched.
  EXPECT_EQ(flags, (std::vector<int>{1, 0}));
  EXPECT_EQ(Stored("Cash"), 100);
}

TEST_F(GarageTest, AnUnboughtSwatchIsOnlyTriedOn) {
  // The stored choice is colour 4 and the one tried is 3, so a try-on that saved itself would be
  // noticed.
  h.runtime.save().SetInt("SelectedSkinID", 4);
  garage->SelectVehicleByID(0);
  Press(0);  // colour 3, red, not bought
  EXPECT_EQ(models[0].paint->color, platform::Color::red);
  EXPECT_EQ(models[0].renderer->materials.front(), models[0].paint);  // the colour skin is on
  EXPECT_EQ(Stored("SelectedSkinID"), 4);
  EXPECT_TRUE(Active(garage->skinsUiData.buySkinButton.get()));
  EXPECT_EQ(garage->RequiredCash->text, "400");
}

TEST_F(GarageTest, ABoughtSwatchBecomesTheChoiceAndDropsTheStockSkin) {
  // The purchase key is the vehicle's name followed by the swatch id: "Car0" and 3 give "Car03".
  h.runtime.save().SetInt("Car0" + std::to_string(3), 1);
  // Marks the stock skin as the one in use on vehicle 0. Choosing a bought colour has to clear
  // this mark, or both would count as chosen.
  h.runtime.save().SetInt("Stock0", 1);
  garage->SelectVehicleByID(0);
  Press(0);
  EXPECT_EQ(Stored("SelectedSkinID"), 3);
  EXPECT_EQ(Stored("Stock0"), 0);
  EXPECT_FALSE(Active(garage->skinsUiData.buySkinButton.get()));
  EXPECT_FALSE(Active(garage->RequiredCashContainer.get()));
}

struct SkinBuyCase {
  int cash;
  bool bought;
  const char* text;
  float seconds;
};

TEST_F(GarageTest, BuyingASwatchAfterTheStockSkinShowsTheBoughtColour) {
  // The swatch costs 400. With 399 it is refused with a three-second message; with 400 it is
  // bought, the cash drops to 0 and the message lasts two seconds. The refusal comes first and
  // leaves the swatch unowned for the second case.
  for (const SkinBuyCase& c :
       {SkinBuyCase{399, false, VehicleSelectionScript::kSkinTooExpensive, 3.0f},
        SkinBuyCase{400, true, VehicleSelectionScript::kSkinApplied, 2.0f}}) {
    SCOPED_TRACE(c.cash);
    h.runtime.save().SetInt("Cash", c.cash);
    garage->SelectVehicleByID(0);
    // Puts the factory material back on the body. From here a tint of the paint would not be
    // visible, so the purchase must end with the colour skin on again.
    garage->ApplyStockSkinOnVehicle();
    ASSERT_EQ(models[0].renderer->materials.front(), models[0].stock);
    Press(0);
    // Cleared after the press, so that a refused purchase can be shown to write nothing at all.
    writes().clear();
    garage->OnBuyColorSkinButton();
    EXPECT_EQ(menu->lastText, c.text);
    EXPECT_EQ(menu->lastSeconds, c.seconds);
    EXPECT_EQ(Stored("Car03"), c.bought ? 1 : 0);
    EXPECT_EQ(Stored("Cash"), c.bought ? 0 : c.cash);
    if (!c.bought) {
      EXPECT_TRUE(writes().empty());
      continue;
    }
    EXPECT_EQ(Stored("SelectedSkinID"), 3);
    EXPECT_EQ(Stored("Stock0"), 0);
    EXPECT_EQ(models[0].renderer->materials.front(), models[0].paint);
    EXPECT_EQ(models[0].paint->color, platform::Color::red);
    // The lock goes from the bought swatch alone; the one with id 4 keeps its own.
    EXPECT_FALSE(Active(garage->playerVehicleColorSkinsData[0].lockImage.get()));
    EXPECT_TRUE(Active(garage->playerVehicleColorSkinsData[1].lockImage.get()));
  }
}

TEST_F(GarageTest, TheChosenColourPaintsAnotherVehicleThatOwnsIt) {
  // Vehicles 0 and 2 both own colour 3, each under its own name. Vehicle 2 needs its own key for
  // the colour to be carried over.
  h.runtime.save().SetInt("Car03", 1);
  h.runtime.save().SetInt("Car23", 1);
  garage->SelectVehicleByID(0);
  Press(0);  // choose colour 3 on vehicle 0
  // Sets the current entry directly instead of browsing, so that the painting comes from the
  // UpdatePlayerSkin call and not from a vehicle change.
  garage->currentVehicle = garage->playerVehicles[2];
  garage->UpdatePlayerSkin();
  EXPECT_EQ(models[2].paint->color, platform::Color::red);
  EXPECT_EQ(models[2].renderer->materials.front(), models[2].paint);
}

TEST_F(GarageTest, TheVideoPays1200CashOnlyWhenWatchedToTheEnd) {
  auto& ads = h.Create("Ads").AddComponent<testing_support::FakeMediation>();
  ads.rewardedReady = true;
  h.runtime.save().SetInt("Cash", 50);
  garage->OnWatchVideoReward();
  // A video closed early pays nothing, so the cash is still 50 when the second one starts.
  ads.CloseVideoEarly();
  EXPECT_EQ(Stored("Cash"), 50);
  garage->OnWatchVideoReward();
  // Watched to the end, the video pays 50 + 1200 = 1250, and the cash text on the screen follows.
  ASSERT_TRUE(ads.FinishVideoWithReward());
  EXPECT_EQ(Stored("Cash"), 1250);
  EXPECT_EQ(garage->cashText->text, "1250");
}

}  // namespace
