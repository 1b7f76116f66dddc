// Wet roads: darker and glossier while it rains, wetting through in a few
// seconds and drying more slowly after the rain.

#include <gtest/gtest.h>

#include <memory>

#include "platform/assets/AssetLoader.h"
#include "platform/core/Runtime.h"
#include "platform/render/Material.h"
#include "platform/render/Texture.h"
#include "tests/support/Harness.h"
#include "world/DayNightCycle.h"
#include "world/WetRoads.h"

namespace {

using platform::Material;

struct Roads : ::testing::Test {
  Roads() {
    auto& assets = h.runtime.AddModule<platform::AssetLoader>(h.runtime);
    assets.RegisterPrefab("rain", [](platform::Runtime& rt) -> platform::GameObject& {
      return rt.CreateObject("Rain");
    });
    // One pixel is enough to read the wet colour from, and its unequal red and blue are checked
    // apart.
    dry->pixels = {{100, 100, 120, 255}};
    road->mainTexture = dry;
    road->SetFloat(Material::kGlossiness, 0.1f);
    platform::Runtime::BuildScope scope(h.runtime);
    platform::GameObject& object = h.Create("Weather");
    cycle = &object.AddComponent<game::DayNightCycle>();
    cycle->speed = 0.0f;
    cycle->sunLightIntensity = 0.8f;
    wet = &object.AddComponent<game::WetRoads>();
    wet->weather = cycle;
    wet->roadMaterials = {road};
  }
  void Rain(bool on) {
    // Rain is switched through the cycle's handle: one from a load means rain, an empty one none.
    cycle->rainObj = on ? h.runtime.GetModule<platform::AssetLoader>()->InstantiateAsync(
                              platform::AssetRef("rain"))
                        : platform::LoadHandle();
  }

  testing_support::Harness h;
  std::shared_ptr<platform::Texture> dry = std::make_shared<platform::Texture>("Asphalt", 1, 1);
  std::shared_ptr<Material> road = std::make_shared<Material>("Road");
  game::DayNightCycle* cycle = nullptr;
  game::WetRoads* wet = nullptr;
};

TEST_F(Roads, DarkenAndShineWhileItRainsAndDryAfterwards) {
  h.RunSeconds(1.0f);
  EXPECT_EQ(road->mainTexture, dry) << "dry without rain";
  Rain(true);
  // A quarter of the wetting time already raises the gloss, but the texture is still the dry one,
  // so the two do not change together.
  h.RunSeconds(wet->secondsToWet * 0.25f);
  EXPECT_EQ(road->mainTexture, dry) << "not yet wet through";
  EXPECT_GT(road->GetFloat(Material::kGlossiness), 0.1f);
  // Makes 1.25 times the wetting time in all, and the wetness must stop at 1.
  h.RunSeconds(wet->secondsToWet);
  EXPECT_FLOAT_EQ(wet->wetness, 1.0f);
  ASSERT_NE(road->mainTexture, dry);
  ASSERT_EQ(road->mainTexture->pixels.size(), 1u);
  const platform::Color32 soaked = road->mainTexture->pixels[0];
  EXPECT_LT(soaked.r, 100);
  EXPECT_LT(soaked.b, 120);
  EXPECT_EQ(soaked.a, 255);
  EXPECT_FLOAT_EQ(road->GetFloat(Material::kGlossiness), wet->wetGlossiness);

  Rain(false);
  // Were drying as fast as wetting, the wetness would be down to 0 here.
  h.RunSeconds(wet->secondsToWet);
  EXPECT_GT(wet->wetness, 0.5f) << "drying takes longer than wetting";
  h.RunSeconds(wet->secondsToDry);
  // A pointer comparison: the original texture itself has to be back, not a lightened copy.
  EXPECT_EQ(road->mainTexture, dry);
  EXPECT_FLOAT_EQ(road->GetFloat(Material::kGlossiness), 0.1f);
}

// The road materials outlive the scene: a scene left in the rain leaves them dry.
TEST_F(Roads, AreLeftDryWhenTheirSceneGoes) {
  Rain(true);
  h.RunSeconds(wet->secondsToWet + 0.1f);
  ASSERT_NE(road->mainTexture, dry);
  // The checks follow with no frame run between, so the material must be restored during the
  // destruction itself. The fixture's own pointer keeps the material alive; wet must not be used
  // after this line.
  h.runtime.Destroy(&wet->gameObject());
  EXPECT_EQ(road->mainTexture, dry);
  EXPECT_FLOAT_EQ(road->GetFloat(Material::kGlossiness), 0.1f);
}

}  // namespace
