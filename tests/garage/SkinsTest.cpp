// A vehicle model's skins: which one goes on, and what the store remembers of it.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/GameManager.h"
#include "garage/ModelSkinsManager.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/save/SaveStore.h"
#include "tests/support/Harness.h"

namespace {

using game::ModelSkinsManager;
using platform::Material;

// One model with two renderers. The skins name just the body, so the wheel shows whether a skin
// leaves other renderers alone. The materials are initialised with the members, before the
// constructor body puts them to use.
struct SkinsTest : ::testing::Test {
  SkinsTest() {
    platform::GameObject& model = h.Create("Model");
    body = &model.AddComponent<platform::MeshRenderer>();
    wheel = &model.AddComponent<platform::MeshRenderer>();
    body->materials = {factory};
    wheel->materials = {rim};
    skins = &model.AddComponent<ModelSkinsManager>();
    skins->stockSkin = {"Stock", 0, {{body, factory}}};
    // Id 0 appears in both the colour and the texture list, while 5 is found among the colours
    // alone and 2 among the textures alone.
    skins->colorMaterials = {{"Paint", 0, {{body, paint}}}, {"Red", 5, {{body, red}}}};
    skins->skinMaterials = {{"Stripes", 0, {{body, stripes}}}, {"Camo", 2, {{body, camo}}}};
    session = game::GameManager::instance();
    // The vehicle name is the first part of the purchase key: colour 2 for this vehicle is stored
    // under "Coupe2".
    session->selectedPlayerVehicle->vehicleName_ = "Coupe";
  }

  // Returns the address, so tests compare which material object is on and not what it looks like.
  const Material* On() const { return body->materials.front().get(); }
  int Stored(const std::string& key) { return h.runtime.save().GetInt(key); }

  testing_support::Harness h;
  std::shared_ptr<Material> factory = std::make_shared<Material>("factory");
  std::shared_ptr<Material> paint = std::make_shared<Material>("paint");
  std::shared_ptr<Material> red = std::make_shared<Material>("red");
  std::shared_ptr<Material> stripes = std::make_shared<Material>("stripes");
  std::shared_ptr<Material> camo = std::make_shared<Material>("camo");
  std::shared_ptr<Material> rim = std::make_shared<Material>("rim");
  platform::MeshRenderer* body = nullptr;
  platform::MeshRenderer* wheel = nullptr;
  ModelSkinsManager* skins = nullptr;
  game::GameManager* session = nullptr;
};

TEST_F(SkinsTest, ColourSkinsComeBeforeTextureSkinsOfTheSameId) {
  // Id 0 matches both "Paint" and "Stripes"; the colour list is searched first, so the paint goes
  // on.
  skins->ApplySkinById(0);
  EXPECT_EQ(On(), paint.get());
  EXPECT_EQ(wheel->materials.front(), rim);  // not named by the skin: kept
  EXPECT_EQ(h.runtime.save().GetString("selectedSkin"), "Paint");
}

TEST_F(SkinsTest, TheFirstApplicationMarksTheSkinAndLogsItOnce) {
  skins->ApplySkinById(2);
  // The second call finds "Camo" already set to 1 and applies the skin without logging again.
  skins->ApplySkinById(2);
  EXPECT_EQ(On(), camo.get());
  EXPECT_EQ(Stored("Camo"), 1);
  EXPECT_EQ(h.log->Count("Mission Status Record is Updated 1"), 1);
}

TEST_F(SkinsTest, TryingANeverAppliedSkinTouchesNoKey) {
  // A different choice is stored beforehand, so an unwanted write by the try-on would show.
  h.runtime.save().SetString("selectedSkin", "Stripes");
  skins->TestSkinOnPlayer(5);
  EXPECT_EQ(On(), red.get());
  EXPECT_EQ(h.runtime.save().GetString("selectedSkin"), "Stripes");
  EXPECT_FALSE(h.runtime.save().HasKey("Red"));
  // With the mark in place the same call counts "Red" as a skin in use, and now also records it as
  // the selected one.
  h.runtime.save().SetInt("Red", 1);
  skins->TestSkinOnPlayer(5);
  EXPECT_EQ(h.runtime.save().GetString("selectedSkin"), "Red");
}

TEST_F(SkinsTest, AnUnknownSkinChangesNothing) {
  skins->ApplySkinById(9);
  skins->ApplySkinOnPlayer("Chrome");
  EXPECT_EQ(On(), factory.get());
  EXPECT_FALSE(h.runtime.save().HasKey("selectedSkin"));
  // An unknown name gives 0, which is also the real id of "Paint", so the result alone cannot tell
  // the two apart.
  EXPECT_EQ(skins->GetSkinId("Chrome"), 0);
  EXPECT_EQ(skins->GetSkinId("Camo"), 2);
  EXPECT_EQ(skins->GetSkinId("Red"), 5);
}

struct DefaultCase {
  const char* name;
  int selectedSkinID;
  bool boughtForTheVehicle;
  bool clearColours;
  const char* expected;  // what ApplyDefaultSkin then puts on
};

TEST_F(SkinsTest, TheDefaultSkinFollowsTheStoredChoice) {
  const DefaultCase cases[] = {
      {"bought colour: the first colour skin, whatever its id", 2, true, false, "paint"},
      {"texture skin of that id", 2, false, false, "camo"},
      {"texture id that matches nothing: the stock skin", 7, false, false, "factory"},
      {"bought colour without colour skins: unchanged", 2, true, true, "stripes"},
  };
  // The cases share one scene, and the colour list is not refilled after it is cleared. The
  // clearing case therefore has to stay last.
  for (const DefaultCase& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.clearColours) skins->colorMaterials.clear();
    // Reset to the stripes for each case, so that a default left unchanged can be told from one
    // that was replaced.
    skins->defaultSkin.meshData = {{body, stripes}};
    h.runtime.save().SetInt("SelectedSkinID", c.selectedSkinID);
    // For the first case this sets "Coupe2" to 1. No colour skin has id 2, which shows that the
    // first one is taken whatever its id.
    h.runtime.save().SetInt("Coupe" + std::to_string(c.selectedSkinID),
                            c.boughtForTheVehicle ? 1 : 0);
    // This call just chooses the default from the store; the next one puts it on the body.
    // Swapped, the body would get the stripes set above.
    skins->UpdateDefaultSkin();
    skins->ApplyDefaultSkin();
    EXPECT_EQ(On()->name, c.expected);
  }
}

}  // namespace
