// Render data: line points resize keeping what they had, material colours
// and vectors share their names with "_Color" the main colour, and scene
// settings start afresh with each scene.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/core/Runtime.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"
#include "tests/support/Harness.h"

namespace {

using platform::Color;
using platform::LineRenderer;
using platform::Material;
using platform::RenderSettings;
using platform::Vec3;
using testing_support::Harness;

// Checks the data that drawing reads, without drawing anything: line points, material values,
// scene settings and the list of enabled mesh renderers. Most tests build their own Harness and
// use its log to tell refused calls from accepted ones; the material test needs no runtime. The
// settings test runs a frame after each scene load before it looks at the result.
TEST(LineRenderer, PositionCountResizesKeepingTheFirstPoints) {
  Harness h;
  auto& line = h.Create("Route").AddComponent<LineRenderer>();
  line.SetPositionCount(3);
  for (int i = 0; i < 3; ++i) line.SetPosition(i, Vec3(static_cast<float>(i), 0, 1));

  // Growing from 3 to 5 keeps the three points and fills the two new ones with zeros.
  line.SetPositionCount(5);
  EXPECT_EQ(line.positions(),
            (std::vector<Vec3>{{0, 0, 1}, {1, 0, 1}, {2, 0, 1}, {0, 0, 0}, {0, 0, 0}}));
  line.SetPositionCount(2);
  EXPECT_EQ(line.positions(), (std::vector<Vec3>{{0, 0, 1}, {1, 0, 1}}));
  EXPECT_TRUE(h.log->ErrorLines().empty());

  // With two points the valid indices are 0 and 1, so 2 is the first one refused. Both bad calls
  // leave the line as it was and log one line each.
  line.SetPosition(2, Vec3(9));
  line.SetPositionCount(-1);
  EXPECT_EQ(line.positionCount(), 2);
  // Reading outside the points gives zero and logs nothing, as the exact list of two errors below
  // shows.
  EXPECT_EQ(line.GetPosition(7), Vec3(0));
  EXPECT_EQ(h.log->ErrorLines(),
            (std::vector<std::string>{"LineRenderer \"Route\": point 2 is outside its 2 points",
                                      "LineRenderer \"Route\": position count -1 refused"}));
}

TEST(Material, ColoursAndVectorsShareNamesAndColorIsTheMainColour) {
  Material m("Body");
  m.SetColor("_Color", Color::red);
  EXPECT_EQ(m.color, Color::red);
  // The public field and the name "_Color" are one value, so a write through either shows up in
  // the other.
  m.SetVector("_Color", {0.25f, 0.25f, 0.25f, 1.0f});
  EXPECT_EQ(m.color, (Color{0.25f, 0.25f, 0.25f, 1.0f}));
  m.color = Color::blue;
  EXPECT_EQ(m.GetColor("_Color"), Color::blue);

  m.SetColor("_RimColor", Color::yellow);
  EXPECT_EQ(m.GetVector("_RimColor"), glm::vec4(1, 1, 0, 1));
  EXPECT_EQ(m.GetColor("_Missing"), Color::clear);
  EXPECT_EQ(m.color, Color::blue) << "other names leave the main colour alone";
}

TEST(RenderSettings, SettingsMadeWhileASceneBuildsLastUntilTheSceneGoes) {
  Harness h;
  auto& settings = h.runtime.AddModule<RenderSettings>();
  auto sky = std::make_shared<Material>("Sky");
  // The builder captures by reference, so settings and sky must outlive the load. Its values are
  // still there after the frame, which means the reset to defaults has to come before the builder
  // runs, not after.
  h.runtime.scenes().Register("GamePlay", 2, [&](platform::Runtime&, platform::Scene&) {
    settings.skybox = sky;
    settings.fog = true;
  });
  h.runtime.scenes().Register("MainMenu", 1, nullptr);

  h.runtime.scenes().LoadScene("GamePlay");
  h.RunFrames(1);
  EXPECT_EQ(settings.skybox, sky);
  EXPECT_TRUE(settings.fog);

  // Set outside any builder, to show that the next load clears this as well. The menu's builder is
  // null, so nothing but the defaults can be seen afterwards.
  settings.ambientLight = Color::white;
  h.runtime.scenes().LoadScene("MainMenu");
  h.RunFrames(1);
  EXPECT_EQ(settings.skybox, nullptr);
  EXPECT_FALSE(settings.fog);
  EXPECT_EQ(settings.ambientLight, RenderSettings().ambientLight);
}

}  // namespace

namespace {

using platform::MeshRenderer;

// Looks a renderer up wherever it stands, since removals reorder the list.
bool Listed(const MeshRenderer* r) {
  const auto& all = MeshRenderer::enabledRenderers();
  return std::find(all.begin(), all.end(), r) != all.end();
}

TEST(MeshRenderer, EnabledRenderersAreListedUntilDisabledOrDestroyed) {
  {
    Harness h;
    std::vector<MeshRenderer*> renderers;
    for (int i = 0; i < 4; ++i) {
      renderers.push_back(&h.Create("Prop " + std::to_string(i)).AddComponent<MeshRenderer>());
    }
    EXPECT_EQ(MeshRenderer::enabledRenderers().size(), 4u);
    renderers[0]->SetEnabled(false);              // the last one takes its place
    renderers[2]->gameObject().SetActive(false);  // inactive objects draw nothing
    // With the last entry filling each gap, the list has gone from 0 1 2 3 to 3 1 2 to 3 1. The
    // destroyed renderer must leave at once, with no frame run in between, and its pointer is not
    // used again.
    h.runtime.Destroy(&renderers[3]->gameObject());
    EXPECT_EQ(MeshRenderer::enabledRenderers(), std::vector<MeshRenderer*>{renderers[1]});
    renderers[0]->SetEnabled(true);
    renderers[2]->gameObject().SetActive(true);
    EXPECT_TRUE(Listed(renderers[0]) && Listed(renderers[1]) && Listed(renderers[2]));
    // Together with the three lookups, the size rules out a renderer listed twice after coming
    // back.
    EXPECT_EQ(MeshRenderer::enabledRenderers().size(), 3u);
  }
  // The list is reached without a runtime, so an entry surviving the Harness would point to a
  // destroyed renderer.
  EXPECT_TRUE(MeshRenderer::enabledRenderers().empty()) << "a runtime leaves none behind";
}

}  // namespace
