// The day and night cycle: the light's steps and turning points, the grey
// tint of each half, one material tinted a frame in turn, the sky's exposure,
// and the rain that starts at dusk and stops on the way up.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/assets/AssetLoader.h"
#include "platform/audio/Audio.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Runtime.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/RenderSettings.h"
#include "tests/support/Harness.h"
#include "world/DayNightCycle.h"
#include "world/SoundsManager.h"
#include "world/WeatherContent.h"

namespace {

using game::DayNightCycle;
using platform::LoadHandle;
using platform::Material;

// The content loader's part: the sky's material and rain instances from an asset loader.
class FakeWeather : public platform::Component, public game::WeatherContent {
 public:
  // The requested id is ignored: any sky resolves to the one registered material, and the counter
  // shows how often it was asked for.
  LoadHandle LoadAndGetSkybox(int32_t) override {
    ++skyLoads;
    return runtime().GetModule<platform::AssetLoader>()->LoadAsset(platform::AssetRef("sky"),
                                                                   platform::AssetKind::Material);
  }
  LoadHandle LoadAndIntstantiateRain() override {
    // Counts requests, not arrivals, so a start shows up here even while the instance is still
    // loading.
    ++rains;
    return runtime().GetModule<platform::AssetLoader>()->InstantiateAsync(
        platform::AssetRef("rain"));
  }
  const game::GameDataManager* Catalogue() const override { return &catalogue; }
  void OnCreated() override { Provide(*this); }
  void OnDestroyed() override { Withdraw(*this); }

  game::GameDataManager catalogue;
  int skyLoads = 0;
  int rains = 0;
};

// Sets up a cycle with its light, materials, audio and content loader. Tests place it at a chosen
// level and direction, run a frame or more and read the results back through the shared pointers.
struct Cycle : ::testing::Test {
  Cycle() {
    // The modules are added before any component exists, so that components find them from their
    // first call on.
    h.runtime.AddModule<platform::Audio>(h.runtime);
    look = &h.runtime.AddModule<platform::RenderSettings>();
    auto& assets = h.runtime.AddModule<platform::AssetLoader>(h.runtime);
    assets.RegisterAsset("sky", platform::AssetKind::Material,
                         [] { return std::make_shared<Material>("Sky"); });
    assets.RegisterPrefab("rain", [](platform::Runtime& rt) -> platform::GameObject& {
      return rt.CreateObject("Rain");
    });
    // Held to the end of the constructor, so the cycle wakes with its light, speed and materials
    // already set.
    platform::Runtime::BuildScope scope(h.runtime);
    weather = &h.Create("Loader").AddComponent<FakeWeather>();
    // Usable here although declared last, since all member initialisers run before the constructor
    // body.
    weather->catalogue.audioClipsData.rainSound = rainSound;
    sun = &h.Create("Sun").AddComponent<platform::Light>();
    cycle = &h.Create("DayNight").AddComponent<DayNightCycle>();
    cycle->sun = sun;
    cycle->speed = 1.0f;  // a frame of 0.02 s moves the light by 0.02
    cycle->sunLightIntensity = 0.8f;
    for (int i = 0; i < 3; ++i) materials.push_back(std::make_shared<Material>("M"));
    // The list is copied but the materials are shared, so a tint made by the cycle is visible
    // through the fixture's own list.
    cycle->objectsMaterials = materials;
  }

  // Where the cycle stands before the next frame.
  void Set(float level, bool rising) {
    cycle->sunLightIntensity = level;
    // True means the light is climbing: the level then gains a step each frame instead of losing
    // one.
    cycle->nightState = rising;
  }
  platform::GameObject* RainSound() const {
    game::SoundsManager* sounds = game::SoundsManager::instance();
    // Null stands both for no manager and for no loop playing, so a null result alone does not
    // tell the two apart.
    return sounds ? sounds->loopedAudioSource.get() : nullptr;
  }

  testing_support::Harness h;
  platform::RenderSettings* look = nullptr;
  FakeWeather* weather = nullptr;
  platform::Light* sun = nullptr;
  DayNightCycle* cycle = nullptr;
  std::vector<std::shared_ptr<Material>> materials;
  std::shared_ptr<platform::AudioClip> rainSound =
      std::make_shared<platform::AudioClip>("Rain", 12.0f);
};

// Falling, the level is scaled by 255 directly: 0.6 gives 153. Rising, it is first divided by 1.2:
// 0.6 gives half, 127.5, and 0.3 gives a quarter, 63.75, which rounds to 64. Results above 255 are
// held there, as for 1.2 falling, which would be 306.
TEST(DayNightGrey, FollowsTheLightDividedByTheFullDayOnlyWhileRising) {
  struct Case {
    float level;
    bool rising;
    int grey;
  };
  const Case cases[] = {
      {0.6f, false, 153}, {0.6f, true, 128},  // 127.5 rounds to the even 128
      {0.3f, false, 76},                      // 76.5 rounds to the even 76
      {0.3f, true, 64},   {1.2f, false, 255}, {1.2f, true, 255},
      {1.21f, true, 255}, {0.0f, false, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DayNightCycle::Grey(c.level, c.rising), c.grey)
        << c.level << (c.rising ? " rising" : " falling");
  }
}

TEST_F(Cycle, TheLightSkyAndTintFollowTheLevelAndTurnAtItsEnds) {
  struct Case {
    const char* what;
    float level;
    bool rising;
    float after;
    bool risingAfter;
    int grey;
    bool rainStarts;
  };
  // The order matters: the dusk case leaves rain running, and the rising case after it, already
  // past halfway, is what stops it. The dusk grey also shows that the tint uses the new level with
  // the direction from before the turn: 0.29 * 255 rounds to 74, while the rising rule would give
  // 62.
  const Case cases[] = {
      {"falling", 0.8f, false, 0.78f, false, 199, false},
      {"falls to dusk", 0.31f, false, 0.29f, true, 74, true},
      {"rising", 0.8f, true, 0.82f, true, 174, false},
      {"rises to full day", 1.19f, true, 1.21f, false, 255, false},
  };
  h.RunFrames(2);  // the sky loads
  ASSERT_NE(look->skybox, nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const int rainsBefore = weather->rains;
    Set(c.level, c.rising);
    // Only one material is tinted in a frame, so the turn is set back to the first, the one
    // checked below.
    cycle->matIndex = 0;
    h.RunFrames(1);
    EXPECT_NEAR(cycle->sunLightIntensity, c.after, 1e-5f);
    EXPECT_EQ(cycle->nightState, c.risingAfter);
    EXPECT_FLOAT_EQ(sun->intensity, cycle->sunLightIntensity);
    EXPECT_FLOAT_EQ(look->skybox->GetFloat("_Exposure"), cycle->sunLightIntensity);
    const float g = static_cast<float>(c.grey) / 255.0f;
    EXPECT_EQ(materials[0]->color, (platform::Color{g, g, g, 1.0f}));
    EXPECT_EQ(weather->rains - rainsBefore, c.rainStarts ? 1 : 0);
    EXPECT_EQ(cycle->rainObj.IsValid(), c.rainStarts);
    EXPECT_EQ(RainSound() != nullptr, c.rainStarts);
  }
}

TEST_F(Cycle, TintsOneMaterialAFrameInTurn) {
  Set(0.8f, false);
  // With no speed the level stays at 0.8, so the same grey is due in each frame.
  cycle->speed = 0.0f;
  std::vector<int> order;
  for (int frame = 0; frame < 5; ++frame) {
    // Wiping all of them before the frame means that whichever is no longer clear was tinted in
    // this very frame.
    for (const auto& m : materials) m->color = platform::Color::clear;
    h.RunFrames(1);
    for (size_t i = 0; i < materials.size(); ++i) {
      if (materials[i]->color != platform::Color::clear) order.push_back(static_cast<int>(i));
    }
  }
  EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 0, 1}));
  // The fifth frame tinted this one after the last wipe. 0.8 * 255 is 204, and 204 / 255 gives 0.8
  // back.
  EXPECT_EQ(materials[1]->GetVector(Material::kMainColor), (glm::vec4(0.8f, 0.8f, 0.8f, 1.0f)));
}

TEST_F(Cycle, RainStartsAtDuskAndStopsOnceTheLightRisesPastHalfway) {
  Set(0.31f, false);
  h.RunFrames(1);
  ASSERT_TRUE(cycle->rainObj.IsValid());
  // The first frame only requests the rain; its object is there to read after this second one.
  h.RunFrames(1);
  // This reference does not keep the object alive and turns false once it is destroyed, which is
  // how the release is seen below.
  const platform::Ref<platform::GameObject> rain = cycle->rainObj.Object();
  ASSERT_TRUE(rain);
  platform::GameObject* sound = RainSound();
  ASSERT_NE(sound, nullptr);
  const platform::AudioSource* source = sound->GetComponent<platform::AudioSource>();
  EXPECT_EQ(source->clip, rainSound);
  EXPECT_FLOAT_EQ(source->volume(), 0.7f);
  EXPECT_TRUE(source->loop && source->isPlaying());

  // The light stands near 0.31 here and gains 0.02 a frame, so it passes 0.5 on the tenth further
  // frame, near 0.51.
  ASSERT_TRUE(h.RunUntil([&] { return cycle->sunLightIntensity >= 0.5f; }, 20));
  EXPECT_FALSE(cycle->rainObj.IsValid()) << "stopped once";
  EXPECT_FALSE(rain) << "released through the loader";
  EXPECT_EQ(RainSound(), nullptr);
  // Further frames above halfway must not start the rain again.
  h.RunFrames(3);
  EXPECT_EQ(weather->rains, 1);
  EXPECT_TRUE(h.log->ErrorLines().empty());
}

TEST_F(Cycle, RainThatHasNotArrivedYetIsReleasedWhenItDoes) {
  h.runtime.GetModule<platform::AssetLoader>()->completionLatencyFrames = 3;
  Set(0.31f, false);
  h.RunFrames(1);
  // The cycle drops its own handle when it stops the rain, so a copy is kept to follow the request
  // to its end.
  const LoadHandle early = cycle->rainObj;
  // One step from 0.49 crosses halfway while the request is still pending, so the stop comes
  // before there is an object to destroy.
  Set(0.49f, true);
  h.RunFrames(1);
  EXPECT_FALSE(early.IsDone()) << "still on its way";
  EXPECT_FALSE(cycle->rainObj.IsValid());
  h.RunFrames(3);
  ASSERT_TRUE(early.IsDone());
  EXPECT_EQ(early.Object(), nullptr) << "released as it arrived";
  EXPECT_EQ(h.runtime.Find("Rain"), nullptr);
}

TEST_F(Cycle, WithoutRainTheHalfwayMarkLeavesTheLoopedSoundAlone) {
  // A loop started by someone else: the halfway mark may stop the sound only together with rain
  // that the cycle itself started.
  game::SoundsManager::instance()->PlayOrStoploopedSound({}, rainSound, true, 0.2f);
  Set(0.49f, true);
  h.RunFrames(2);
  EXPECT_GE(cycle->sunLightIntensity, 0.5f);
  EXPECT_NE(RainSound(), nullptr);
  EXPECT_EQ(weather->rains, 0);
}

TEST_F(Cycle, WithoutMaterialsOrSkyOnlyTheLightChanges) {
  cycle->objectsMaterials.clear();
  h.RunFrames(2);
  // The sky is removed after its load has finished; removed earlier, it would be put back when the
  // load completed.
  look->skybox = nullptr;
  Set(0.8f, false);
  h.RunFrames(1);
  EXPECT_NEAR(sun->intensity, 0.78f, 1e-5f);
  // Three frames have passed, yet the index is 1: with an empty list it does not grow with the
  // frame count.
  EXPECT_EQ(cycle->matIndex, 1);
  EXPECT_TRUE(h.log->ErrorLines().empty());
}

TEST_F(Cycle, TheSkyIsTheLoadedMaterial) {
  // A sky that is already in place must not keep the loaded one out.
  look->skybox = std::make_shared<Material>("Before");
  h.RunFrames(2);
  EXPECT_EQ(weather->skyLoads, 1);
  ASSERT_NE(look->skybox, nullptr);
  EXPECT_EQ(look->skybox->name, "Sky");
  // Compares identity, not content: the sky in use is the very object the load handle holds.
  EXPECT_EQ(look->skybox, cycle->skyObj.AssetAs<Material>());
}

}  // namespace
