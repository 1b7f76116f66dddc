// The menu's detail cards: the price text, and buying through a card.

#include <gtest/gtest.h>

#include "core/GameManager.h"
#include "garage/Specs.h"
#include "platform/save/SaveStore.h"
#include "tests/support/Harness.h"

namespace {

using game::Specs;

struct SpecsTest : ::testing::Test {
  SpecsTest() {
    // Called for its effect: the manager is created and seeds the accounts now, before a test
    // writes its own cash.
    game::GameManager::instance();
    card = &h.Create("Card").AddComponent<Specs>();
    card->priceText = &h.Create("Price").AddComponent<platform::Text>();
  }
  testing_support::Harness h;
  Specs* card = nullptr;
};

TEST_F(SpecsTest, ActivationShowsThePriceInDollars) {
  card->price = 1250;
  // The card woke before the price was set, so it must be switched off and on to write the text
  // again.
  card->gameObject().SetActive(false);
  card->gameObject().SetActive(true);
  EXPECT_EQ(card->priceText->text, "$1250");
}

struct DebitCase {
  int cash;
  int price;
  int cashAfter;
};

TEST_F(SpecsTest, UnloackOrBuyDebitsOnlyWhatTheAccountCovers) {
  // One below the price, exactly the price and one above: 999 is left alone, 1000 goes to 0 and
  // 1001 to 1.
  for (const DebitCase& c :
       {DebitCase{999, 1000, 999}, DebitCase{1000, 1000, 0}, DebitCase{1001, 1000, 1}}) {
    SCOPED_TRACE(c.cash);
    h.runtime.save().SetInt("Cash", c.cash);
    card->price = c.price;
    card->UnloackOrBuy();
    EXPECT_EQ(h.runtime.save().GetInt("Cash"), c.cashAfter);
  }
}

TEST_F(SpecsTest, ThePictureFallsBackToTheSpriteAndOtherwiseStays) {
  // Both textures have the same name and size, so the checks depend on which object is shown.
  auto picture = std::make_shared<platform::Texture>("t", 1, 1);
  auto sprite = std::make_shared<platform::Texture>("t", 1, 1);
  card->imageForDisplay = &h.Create("Display").AddComponent<platform::Image>();
  card->imageForDisplay->sprite = picture;
  card->DisplaySpecs();
  EXPECT_EQ(card->imageForDisplay->sprite, picture);  // neither source: kept
  card->selectedObjectSprite = sprite;
  card->DisplaySpecs();
  EXPECT_EQ(card->imageForDisplay->sprite, sprite);
}

}  // namespace
