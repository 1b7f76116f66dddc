// The police cars' health bars in the real "GamePlay" scene: each floats on a
// world-space canvas over its car, drawn while the bar shows after a hit, and
// the drawn fill follows the health the hits leave.

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "core/GameManager.h"
#include "missions/MissionsManager.h"
#include "missions/NPC_Status.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Panel.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UiMesh.h"
#include "platform/ui/UiMeshBuilder.h"
#include "tests/support/GamePlaySession.h"
#include "world/FloatingTag.h"

namespace {

using game::NPC_Status;
using platform::Canvas;

struct PoliceHealthBars : testing_support::GamePlaySession {
  // Opens the first police chase and runs until the police are released.
  void StartChase() {
    Open(30);
    ASSERT_TRUE(h.RunUntil([&] { return static_cast<bool>(session->selectedMission_); }, 20));
    ASSERT_TRUE(h.RunUntil([&] { return session->selectedMission_->isCopMission; }, 300));
    h.RunSeconds(3.1f);
    ASSERT_GE(session->copVehicles.size(), 2u);
  }

  bool Drawn(const Canvas& canvas) const {
    const std::vector<Canvas*> drawn = Canvas::RootCanvases(h.runtime);
    return std::find(drawn.begin(), drawn.end(), &canvas) != drawn.end();
  }

  // The drawn width of the fill as a fraction of the widest shape of the bar
  // (its background), both measured in the world.
  static float DrawnFill(const Canvas& canvas, const platform::Slider& slider) {
    const auto* fill = slider.fillRect->gameObject().GetComponent<platform::Panel>();
    EXPECT_NE(fill, nullptr);
    if (fill == nullptr) return -1.0f;
    const platform::Color32 colour = platform::ToColor32(fill->color);
    platform::UiMesh mesh;
    platform::UiMeshBuilder(nullptr).Add(canvas, mesh);
    float widest = 0.0f;
    float filled = 0.0f;
    for (size_t quad = 0; quad + 3 < mesh.vertices.size(); quad += 4) {
      const platform::UiVertex& corner = mesh.vertices[quad];
      const float width = platform::Distance(corner.position, mesh.vertices[quad + 1].position);
      widest = std::max(widest, width);
      const platform::Color32 c = corner.color;
      if (c.r == colour.r && c.g == colour.g && c.b == colour.b && c.a == colour.a) filled = width;
    }
    return widest > 0.0f ? filled / widest : -1.0f;
  }
};

TEST_F(PoliceHealthBars, EachPoliceCarsBarIsDrawnOverItAfterAHitWithTheFillItsHealthLeaves) {
  StartChase();
  for (const auto& record : session->copVehicles) {
    SCOPED_TRACE(record->vehicleName);
    platform::GameObject& cop = *record->copVehicle;
    NPC_Status& status = *cop.GetComponent<NPC_Status>();
    platform::Slider* slider = status.NPC_data.healthSlider.get();
    ASSERT_NE(slider, nullptr);
    ASSERT_TRUE(slider->fillRect);
    const Canvas* canvas = slider->gameObject().GetComponentInParent<Canvas>();
    ASSERT_NE(canvas, nullptr) << "the bar lies on no canvas, so nothing draws it";
    EXPECT_EQ(canvas->renderMode, Canvas::RenderMode::WorldSpace);
    EXPECT_TRUE(canvas->transform().IsChildOf(cop.transform()));
    EXPECT_GT(canvas->transform().position().y, cop.transform().position().y + 1.5f)
        << "above the roof";
    EXPECT_NE(canvas->GetComponent<game::FloatingTag>(), nullptr);
    EXPECT_FALSE(Drawn(*canvas)) << "hidden until a hit";

    status.ApplyDamage();
    h.RunFrames(1);
    ASSERT_TRUE(Drawn(*canvas)) << "a hit shows the bar, also behind the player";
    const float afterOne = DrawnFill(*canvas, *slider);
    status.ApplyDamage();
    h.RunFrames(1);
    ASSERT_TRUE(Drawn(*canvas));
    const float afterTwo = DrawnFill(*canvas, *slider);
    EXPECT_GT(afterOne, 0.5f);
    EXPECT_LT(afterOne, 1.0f);
    EXPECT_NEAR(afterTwo / afterOne, 80.0f / 90.0f, 1e-3f) << "the fill is the health left";

    h.RunSeconds(NPC_Status::kHealthShownSeconds + 0.1f);
    EXPECT_FALSE(Drawn(*canvas)) << "hidden again after the hit";
  }
  ExpectNoErrors();
}

}  // namespace
