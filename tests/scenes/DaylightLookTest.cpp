// The day's light as the window draws it: the same street of the town,
// drawn at a low and at a higher light level of the day and night cycle, is
// darker where the light is lower (sun, sky and the roads' and buildings'
// tint together).

#include <gtest/gtest.h>

#include <vector>

#include "platform/render/Camera.h"
#include "platform/render/Screenshot.h"
#include "scenes/Catalogue.h"
#include "scenes/maps/Maps.h"
#include "scenes/maps/TownLayout.h"
#include "tests/platform/render/RenderFixture.h"
#include "world/DayNightCycle.h"

namespace {

using platform::Vec3;

struct DaylightLook : testing_support::RenderFixture {
  void SetUp() override {
    RenderFixture::SetUp();
    if (IsSkipped()) return;
    scene->skybox = game::MakeDaySky();
    platform::Camera& camera = AddCamera();
    const Vec3 at(game::town::RoadCentre(2), 6.0f, game::town::RoadCentre(2) - 30.0f);
    camera.transform().SetPositionAndRotation(
        at, platform::LookRotation(Vec3(at.x + 20.0f, 0.0f, at.z + 60.0f) - at));
    const game::MapMaterials materials = game::MakeMapMaterials();
    game::BuildTownMap(h.runtime, materials);
    cycle = &h.Create("DayNightCycle").AddComponent<game::DayNightCycle>();
    cycle->sun = &AddSun(Vec3(50.0f, -30.0f, 0.0f), 1.0f);
    cycle->speed = 0.0f;
    cycle->objectsMaterials = {materials.asphalt, materials.sidewalk, materials.building};
  }

  // The mean luminance (0..255) of the picture at `level`, once every material is tinted.
  double LuminanceAt(float level) {
    cycle->sunLightIntensity = level;
    h.RunFrames(static_cast<int>(cycle->objectsMaterials.size()));
    DrawFrame();
    double sum = 0.0;
    const std::vector<platform::Color32> pixels = platform::ReadPixels(0, 0, kWidth, kHeight);
    for (const platform::Color32& p : pixels) sum += 0.2126 * p.r + 0.7152 * p.g + 0.0722 * p.b;
    return sum / static_cast<double>(pixels.size());
  }

  game::DayNightCycle* cycle = nullptr;
};

TEST_F(DaylightLook, TheSameStreetIsDarkerWhereTheLightIsLower) {
  const double dusk = LuminanceAt(0.35f);
  const double afternoon = LuminanceAt(0.7f);
  const double day = LuminanceAt(1.1f);
  EXPECT_LT(dusk, afternoon);
  EXPECT_LT(afternoon, day);
  EXPECT_LT(dusk, 0.5 * day) << "dusk " << dusk << ", day " << day;
  EXPECT_GT(dusk, 2.0) << "dusk is dark, not black";
}

}  // namespace
