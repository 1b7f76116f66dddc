// The menu scene's data and the real "MainMenu": its levels are the gameplay
// scene's missions, its prices let a new player buy the second car on the
// first day, and the garage fills with every player car of the catalogue,
// painted through the catalogue's shared materials.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "content/AsyncSceneLoading.h"
#include "content/DataLoader.h"
#include "core/GameManager.h"
#include "garage/ModelSkinsManager.h"
#include "garage/Specs.h"
#include "garage/VehicleSelectionScript.h"
#include "missions/MissionsManager.h"
#include "platform/core/Runtime.h"
#include "platform/core/SceneManager.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/save/SaveStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Panel.h"
#include "platform/ui/UiEventSystem.h"
#include "scenes/Catalogue.h"
#include "scenes/gameplay/GamePlayMissions.h"
#include "scenes/menu/MainMenuScene.h"
#include "tests/support/GamePlaySession.h"
#include "ui/GUI_DailyBonus_Script.h"
#include "ui/LevelsManager.h"

namespace {

using game::AiVehicleTypes;
using game::MainMenuOffers;
using game::MakeMainMenuOffers;

// The least a won level is taken to pay in the affordability sum below. It is written by hand, not
// read from the missions, so it has to be kept in step with them.
constexpr int32_t kLeastMissionReward = 200;

// For each kind, the mission ids are gathered in ListMissions order and the level ids in mode
// order, then compared as vectors, so a swapped order fails as well as a lost or extra level.
TEST(MainMenuOffers, EachModeListsTheGamePlayMissionsOfItsKindInTheirOrder) {
  const MainMenuOffers offers = MakeMainMenuOffers();
  std::set<int32_t> listed;
  for (const AiVehicleTypes kind :
       {AiVehicleTypes::RacingVehicles, AiVehicleTypes::CopVehicles, AiVehicleTypes::None}) {
    std::vector<int32_t> missions;
    for (const auto& mission : game::scene::ListMissions()) {
      if (mission.kind == kind) missions.push_back(mission.missionID);
    }
    std::vector<int32_t> levels;
    // Modes of the same kind have their levels joined, so missions of one kind may be split over
    // several modes as long as the joined order matches.
    for (const auto& mode : offers.modes) {
      if (mode.kind != kind) continue;
      for (const auto& level : mode.levels) levels.push_back(level.id);
    }
    EXPECT_FALSE(missions.empty());
    EXPECT_EQ(levels, missions) << "kind " << static_cast<int>(kind);
    listed.insert(levels.begin(), levels.end());
  }
  // The set drops repeated ids, so the sizes agree only if no id occurs twice and no mission has a
  // kind outside the three looped over.
  EXPECT_EQ(listed.size(), game::scene::ListMissions().size()) << "every mission, once";
}

// Listing and built missions are paired by index, so ListMissions and BuildMissions have to keep
// the same order, not just the same contents.
TEST(MainMenuOffers, TheListedMissionsAreTheOnesTheGamePlaySceneBuilds) {
  testing_support::Harness h;
  std::vector<game::MissionsManager*> built;
  {
    platform::Runtime::BuildScope scope(h.runtime);
    built = game::scene::BuildMissions(h.runtime);
  }
  const std::vector<game::scene::MissionListing> listed = game::scene::ListMissions();
  // Stops the test on unequal lengths, as the loop indexes both lists with one counter.
  ASSERT_EQ(listed.size(), built.size());
  for (size_t i = 0; i < listed.size(); ++i) {
    EXPECT_EQ(listed[i].missionID, built[i]->missionID);
    EXPECT_EQ(listed[i].missionName, built[i]->missionName);
    EXPECT_EQ(listed[i].kind, built[i]->AiVehicleType);
  }
}

TEST(MainMenuOffers, TheFirstLevelOfEachModeIsFreeAndEveryOtherHasAPrice) {
  // Ranging over a member of the returned object is sound: binding the range to the member keeps
  // the whole temporary alive until the loop ends.
  for (const auto& mode : MakeMainMenuOffers().modes) {
    // Has to stop the test, since front() on an empty list is undefined.
    ASSERT_FALSE(mode.levels.empty()) << mode.name;
    EXPECT_EQ(mode.levels.front().price, 0) << mode.name;
    for (size_t i = 1; i < mode.levels.size(); ++i) {
      EXPECT_GT(mode.levels[i].price, 0) << mode.levels[i].id;
    }
  }
}

// The second car has to cost no more than the starting cash, two daily rewards and one least
// mission reward together.
TEST(MainMenuOffers, ANewPlayerBuysTheSecondCarWithTheFirstBonusAndOneWonLevel) {
  const MainMenuOffers offers = MakeMainMenuOffers();
  ASSERT_GE(offers.dailyRewards.size(), 7u);
  ASSERT_GE(offers.vehiclePrices.size(), 2u);
  EXPECT_EQ(offers.vehiclePrices[0], 0) << "the first car is free";
  // A claim pays the day's reward and the next day's.
  const int32_t firstDay = game::GameManager::kStartingCash + offers.dailyRewards[0] +
                           offers.dailyRewards[1] + kLeastMissionReward;
  EXPECT_LE(offers.vehiclePrices[1], firstDay);
  // Strictly rising prices from a first price of 0 also mean that no later car is free.
  for (size_t i = 1; i < offers.vehiclePrices.size(); ++i) {
    EXPECT_GT(offers.vehiclePrices[i], offers.vehiclePrices[i - 1]) << "dearer along the list";
  }
}

// The test of tried colours below presses "Swatch 8", so it relies on there being this many.
TEST(MainMenuOffers, EightSwatchesOrMoreEachWithItsOwnIdAndAPrice) {
  const MainMenuOffers offers = MakeMainMenuOffers();
  EXPECT_GE(offers.swatches.size(), 8u);
  std::set<int32_t> ids;
  for (const auto& swatch : offers.swatches) {
    // insert reports false in second when the id is already in the set, which names the repeated
    // id in the failure.
    EXPECT_TRUE(ids.insert(swatch.skinID).second) << swatch.skinID;
    EXPECT_GT(swatch.price, 0) << swatch.name;
  }
  EXPECT_FALSE(offers.rimColors.empty());
}

struct MainMenuScene : testing_support::GamePlaySession {
  // Null until OpenMenu has run, and looked up again at each opening, because loading the scene
  // anew brings another garage.
  game::VehicleSelectionScript* garage = nullptr;

  // Presses an active button as the player would; a swatch is the selected control first.
  void Click(const std::string& name) {
    platform::GameObject* object = h.runtime.Find(name);
    // A failed ASSERT leaves only this helper; the calling test records the failure and goes on to
    // its next step.
    ASSERT_NE(object, nullptr) << name << " is not shown";
    if (auto* events = h.runtime.GetModule<platform::UiEventSystem>()) {
      events->SetSelectedGameObject(object);
    }
    object->GetComponent<platform::Button>()->Click();
  }

  // Waits up to 600 frames for the player's car and reads the first material of its "Body" child.
  // It uses EXPECT because ASSERT cannot be used in a function that returns a value, so each later
  // step checks for null and falls back to a default colour.
  platform::Color DrivenBodyColour() {
    EXPECT_TRUE(h.RunUntil([&] { return Player() != nullptr; }, 600)) << "the car spawns";
    const platform::Transform* body = Player() ? Player()->transform().Find("Body") : nullptr;
    const auto* renderer =
        body ? body->gameObject().GetComponent<platform::MeshRenderer>() : nullptr;
    return renderer && !renderer->materials.empty() ? renderer->materials.front()->color
                                                    : platform::Color{};
  }

  // Loads the menu and waits up to 300 frames until the garage exists and has a current vehicle.
  // Tests call it before they touch garage; it can be called again to reopen the menu.
  void OpenMenu() {
    ASSERT_TRUE(h.runtime.scenes().LoadScene(game::kMainMenuSceneName));
    ASSERT_TRUE(h.RunUntil(
        [&] {
          // Assigned before it is read on each poll, so a pointer left from an earlier opening is
          // not followed.
          garage = h.runtime.FindObjectOfType<game::VehicleSelectionScript>();
          return garage != nullptr && garage->currentVehicle.vehicle.get() != nullptr;
        },
        300));
  }
};

TEST_F(MainMenuScene, TheGarageHoldsEveryCatalogueCarByItsPlaceWithTheCataloguesMaterials) {
  OpenMenu();
  const auto& catalogue = game::DataLoader::instance()->dataManager->spawningData.playerVehicles;
  // Equal sizes are needed before the loop reads both lists at the same index.
  ASSERT_EQ(garage->playerVehicles.size(), catalogue.size());
  int shown = 0;
  for (size_t i = 0; i < catalogue.size(); ++i) {
    const game::VehicleSetting& entry = garage->playerVehicles[i];
    EXPECT_EQ(entry.vehicleID, static_cast<int32_t>(i)) << "the id is the place in the list";
    EXPECT_EQ(entry.name, catalogue[i].vehicleName);
    ASSERT_NE(entry.vehicle.get(), nullptr) << entry.name;
    EXPECT_NE(entry.vehicle->GetComponent<game::ModelSkinsManager>(), nullptr) << entry.name;
    ASSERT_FALSE(entry.vehicleMaterials.bodyColorMaterials.empty());
    // Compares the material pointers, not their colours: the garage and the catalogue have to
    // share one object, or paint put on in the garage would not reach the driven car.
    EXPECT_EQ(entry.vehicleMaterials.bodyColorMaterials.front(),
              catalogue[i].vehicleMaterials.bodyColorMaterials.front())
        << "the garage paints the material the car drives with";
    EXPECT_EQ(entry.vehicleMaterials.rimMaterials, catalogue[i].vehicleMaterials.rimMaterials);
    // Counts the cars switched on; the check after the loop wants one on display and the others
    // hidden.
    if (entry.vehicle->activeSelf()) ++shown;
  }
  EXPECT_EQ(shown, 1);
  EXPECT_EQ(garage->playerVehicles[1].requiredCash, MakeMainMenuOffers().vehiclePrices[1]);
  ExpectNoErrors();
}

TEST_F(MainMenuScene, EveryLevelButtonCarriesItsCardWithThePriceAndTheFirstLevelsAreOpen) {
  OpenMenu();
  const game::LevelsManager* menu = game::LevelsManager::instance();
  ASSERT_NE(menu, nullptr);
  const MainMenuOffers offers = MakeMainMenuOffers();
  // Menu and offers are matched by position, so the sizes of modes and levels are asserted before
  // either is indexed.
  ASSERT_EQ(menu->totalModes.size(), offers.modes.size());
  for (size_t m = 0; m < offers.modes.size(); ++m) {
    const auto& levels = menu->totalModes[m].totalLevels;
    ASSERT_EQ(levels.size(), offers.modes[m].levels.size());
    for (size_t l = 0; l < levels.size(); ++l) {
      const auto* specs = levels[l].levelButton->gameObject().GetComponent<game::Specs>();
      ASSERT_NE(specs, nullptr) << levels[l].id;
      EXPECT_EQ(specs->price, offers.modes[m].levels[l].price);
      EXPECT_EQ(levels[l].id, offers.modes[m].levels[l].id);
      // In each mode the lock is expected off for l = 0 and on for l = 1 and above.
      EXPECT_EQ(levels[l].lock_Image->activeSelf(), l != 0) << "only the first is open";
    }
  }
  ExpectNoErrors();
}

TEST_F(MainMenuScene, TheLoadingPanelOpensGamePlayAndTheFirstStartShowsTheDailyBonus) {
  OpenMenu();
  const auto* bonus = h.runtime.FindObjectOfType<game::GUI_DailyBonus_Script>();
  ASSERT_NE(bonus, nullptr);
  EXPECT_EQ(bonus->rewards.size(), 7u);
  EXPECT_TRUE(bonus->thisPanel->activeInHierarchy()) << "opened by itself on the first start";
  // This lookup passes true, unlike the one for the bonus, whose panel is already open here.
  const auto* loading = h.runtime.FindObjectOfType<game::AsyncSceneLoading>(true);
  ASSERT_NE(loading, nullptr);
  EXPECT_EQ(loading->loadingSceneName, "GamePlay");
  // The panel knows its scene only by a string, so the name is also checked against the scenes the
  // manager has registered.
  EXPECT_TRUE(h.runtime.scenes().IsRegistered(loading->loadingSceneName));
  EXPECT_TRUE(loading->useAsyncLoading);
  ExpectNoErrors();
}

// Whether any of `object`'s own shapes can be seen: not covered by an opaque
// panel or image drawn after it over the whole of its rectangle.
bool SeenOnScreen(const platform::Canvas& canvas, const platform::GameObject& object) {
  // Elements visited before the object are taken to lie beneath it, so covering is looked for only
  // once this is set. An object the walk never meets counts as not seen.
  bool reached = false;
  bool covered = false;
  platform::Rect own;
  canvas.ForEachElement([&](platform::GameObject& element, const platform::Rect& rect) {
    // Returns at once so that the object's own panel or image does not count as its cover. Its
    // children come later in the walk and can count.
    if (&element == &object) {
      reached = true;
      own = rect;
      return;
    }
    if (!reached || covered) return;
    for (const platform::Graphic* shape : element.GetComponents<platform::Graphic>()) {
      // Only an enabled panel or image at full alpha hides what is below; text or a translucent
      // shade does not.
      const bool opaque = (dynamic_cast<const platform::Panel*>(shape) != nullptr ||
                           dynamic_cast<const platform::Image*>(shape) != nullptr) &&
                          shape->isActiveAndEnabled() && shape->color.a >= 1.0f;
      // One shape has to cover the whole rectangle: for an object at 10,10 sized 20 by 20, a panel
      // at 0,0 sized 100 by 100 does (0 <= 10, 100 >= 30), one starting at x = 15 does not. Two
      // shapes covering half each are not added up.
      covered = covered || (opaque && rect.x <= own.x && rect.y <= own.y &&
                            rect.x + rect.width >= own.x + own.width &&
                            rect.y + rect.height >= own.y + own.height);
    }
  });
  return reached && !covered;
}

// Both open by themselves on the first start: the bonus is what the player
// sees, and the name entry comes up once the bonus is closed.
TEST_F(MainMenuScene, OnTheFirstStartTheDailyBonusHidesTheNameEntryUntilItCloses) {
  OpenMenu();
  const platform::Canvas& canvas =
      *h.runtime.Find("MainMenuCanvas")->GetComponent<platform::Canvas>();
  ASSERT_NE(h.runtime.Find("DailyRewardPanel"), nullptr);
  // Found even though it is hidden, so the panel is already active and merely lies under the
  // bonus.
  const platform::GameObject* namePanel = h.runtime.Find("EnterYourNamePanel");
  ASSERT_NE(namePanel, nullptr) << "the menu asks for the name";
  const std::vector<std::string> nameEntry{"Title", "NameField", "SaveNameButton"};
  // A missing element fails on its own here; otherwise its false result would pass as "not seen"
  // in the first loop.
  auto nameSeen = [&](const std::string& path) {
    const platform::Transform* element = namePanel->transform().Find(path);
    EXPECT_NE(element, nullptr) << path;
    return element != nullptr && SeenOnScreen(canvas, element->gameObject());
  };
  for (const std::string& path : nameEntry) EXPECT_FALSE(nameSeen(path)) << path;
  // Shows that the walk does report visible elements, so the false results above come from being
  // covered.
  EXPECT_TRUE(SeenOnScreen(canvas, *h.runtime.Find("ClaimButton")));

  Click("CloseDailyRewardButton");
  h.RunFrames(1);
  EXPECT_EQ(h.runtime.Find("DailyRewardPanel"), nullptr);
  for (const std::string& path : nameEntry) EXPECT_TRUE(nameSeen(path)) << path;
  ExpectNoErrors();
}

// Exact, without tolerance: the colours compared are expected to be handed on unchanged.
bool SameColour(const platform::Color& a, const platform::Color& b) {
  return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

// What the store holds before the garage opens, and how the player leaves it.
struct TriedColourCase {
  const char* name;
  int32_t boughtSkin;  // bought for the first car and chosen; 0: none
  // When set, the factory paint is expected even though a skin is bought and selected.
  bool stockChosen;
  std::vector<const char*> leave;  // the buttons pressed from the paint shop on
};

// Each case writes the store, opens the garage, tries an unbought swatch, leaves for play and
// compares the car's paint with what the store held: the factory colour, then the colour of Swatch
// 1, then the factory colour again.
TEST_F(MainMenuScene, AColourOnlyTriedInTheGarageIsNotTheOneDriven) {
  // The cases share one store and nothing erases a bought skin, so the case with nothing bought
  // has to stay first.
  const std::vector<TriedColourCase> cases{
      {"nothing bought",
       0,
       false,
       {"CustomizationDoneButton", "GarageBackButton", "MenuFreeDrivingButton"}},
      {"a colour bought",
       1,
       false,
       {"CustomizationDoneButton", "GarageBackButton", "MenuFreeDrivingButton"}},
      {"the stock paint chosen",
       1,
       true,
       {"CustomizationDoneButton", "GarageBackButton", "MenuFreeDrivingButton"}},
  };
  OpenMenu();
  // Read before any swatch is pressed, because trying a colour repaints this very material.
  const platform::Color factory =
      garage->currentVehicle.vehicleMaterials.bodyColorMaterials.front()->color;
  const std::string car = garage->currentVehicle.name;
  for (const TriedColourCase& c : cases) {
    SCOPED_TRACE(c.name);
    platform::SaveStore& save = h.runtime.save();
    if (c.boughtSkin != 0) {
      // The key is the car's name followed by the skin id, so skin 1 is stored under the name with
      // "1" appended. The selected id has one key without a car name.
      save.SetInt(car + std::to_string(c.boughtSkin), 1);
      save.SetInt("SelectedSkinID", c.boughtSkin);
    }
    // Written in every case, also as 0, so that no case inherits the choice of the one before.
    save.SetInt(car + "Stock", c.stockChosen ? 1 : 0);
    OpenMenu();
    // The keys above were built from this name; with another current car they would not apply to
    // it.
    ASSERT_EQ(garage->currentVehicle.name, car);
    Click("MenuGarageButton");
    Click("CustomizationButton");
    Click("Swatch 8");  // never bought
    const auto* tried = h.runtime.Find("Swatch 8")->GetComponent<platform::Image>();
    // Without proof that the trial really painted the car, the final comparison could pass with
    // nothing tried.
    ASSERT_TRUE(SameColour(
        garage->currentVehicle.vehicleMaterials.bodyColorMaterials.front()->color, tried->color))
        << "the garage shows the colour tried";
    platform::Color stored = factory;
    if (c.boughtSkin != 0 && !c.stockChosen) {
      // Looked up while the paint shop is still open, since Find does not return what is no longer
      // shown.
      stored = h.runtime.Find("Swatch " + std::to_string(c.boughtSkin))
                   ->GetComponent<platform::Image>()
                   ->color;
    }
    // The order matters: Click needs its button to be shown, and each press opens the panel
    // holding the next one.
    for (const char* button : c.leave) Click(button);
    // The loading panel's background load is the scene manager's; the test opens the scene.
    ASSERT_NE(h.runtime.Find("LoadingPanel"), nullptr) << "the way out leads to play";
    ASSERT_TRUE(h.runtime.scenes().LoadScene("GamePlay"));
    const platform::Color driven = DrivenBodyColour();
    EXPECT_TRUE(SameColour(driven, stored))
        << "driven " << driven.r << ", " << driven.g << ", " << driven.b;
  }
  ExpectNoErrors();
}

}  // namespace

namespace {

TEST_F(MainMenuScene, TheLevelPanelStandsAloneAndMarksTheLevelPressed) {
  OpenMenu();
  Click("MenuPlayButton");
  EXPECT_EQ(h.runtime.Find("MainMenuPanel"), nullptr) << "the main menu goes with the levels";
  const game::LevelsManager* menu = game::LevelsManager::instance();
  // The second level of the first mode, which starts locked. at throws if the mode has only one
  // level.
  const game::Levels& locked = menu->totalModes.front().totalLevels.at(1);
  const auto* lock = locked.lock_Image->GetComponent<platform::Image>();
  ASSERT_NE(lock, nullptr);
  EXPECT_NE(lock->sprite, nullptr) << "a locked level shows its lock picture";
  Click(locked.levelButton->gameObject().name());
  const auto* card = h.runtime.Find("LevelDetails " + std::to_string(locked.id));
  ASSERT_NE(card, nullptr);
  EXPECT_NE(card->transform().Find("Picture")->gameObject().GetComponent<platform::Image>()->sprite,
            nullptr)
      << "the card shows the mode's picture";
  for (const game::Modes& mode : menu->totalModes) {
    for (const game::Levels& level : mode.totalLevels) {
      // Runs over the levels of all modes, so a mark left on in another mode fails too. It relies
      // on level ids being unique across modes.
      EXPECT_EQ(level.levelButton->transform().Find("Selected")->gameObject().activeSelf(),
                level.id == locked.id)
          << level.id;
    }
  }
  Click("ModesBackButton");
  EXPECT_NE(h.runtime.Find("MainMenuPanel"), nullptr) << "back brings the main menu";
}

}  // namespace
