// The garage helpers: wheel and pinch zoom within their limits, vehicle cycling that stops at
// both ends, and the colour picker's grey ramp and sampling.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/GameManager.h"
#include "garage/ColorPicker.h"
#include "garage/PinchZoomControl.h"
#include "garage/VdcVehicleSpawn.h"
#include "platform/input/Input.h"
#include "platform/vehicle/VehicleCamera.h"
#include "tests/support/Harness.h"

namespace {

using game::PinchZoomControl;
using platform::Vec2;

// The camera exists before the control is added, and the constructor's one frame gives the control
// time to find it. Tests start at a field of view of 30 with a speed of 0.5.
struct Zoom {
  Zoom() : input(h.runtime.AddModule<platform::Input>(h.runtime)) {
    camera = &h.Create("Chase Camera").AddComponent<platform::VehicleCamera>();
    camera->minimumFieldOfView = 30.0f;
    zoom = &h.Create("Zoom").AddComponent<PinchZoomControl>();
    zoom->speed = 0.5f;
    h.RunFrames(1);
  }
  float fov() const { return camera->minimumFieldOfView; }

  // Must stay above input, which is bound to a module of this harness's runtime during
  // construction.
  testing_support::Harness h;
  platform::Input& input;
  platform::VehicleCamera* camera = nullptr;
  PinchZoomControl* zoom = nullptr;
};

TEST(PinchZoomControl, FindsTheChaseCameraAndTheWheelMovesItsFieldOfViewWithinLimits) {
  struct Case {
    float scroll;
    float fov;
  };
  // The new value is 30 - scroll * 0.5, kept within 20 and 40. A scroll of 4 gives 28 and -10
  // gives 35; 100 would give -20 and stops at 20, and -100 would give 80 and stops at 40.
  const std::vector<Case> cases = {{4, 28}, {-10, 35}, {100, 20}, {-100, 40}, {0, 30}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scroll);
    // A new scene for each case, so that each starts from 30 and not from the previous result.
    Zoom z;
    EXPECT_TRUE(z.h.log->Contains("VDC_CamChase Camera"));
    ASSERT_EQ(z.zoom->vdc_cam.get(), z.camera);
    z.input.Scroll({0, c.scroll});
    // Three frames follow a single turn of the wheel; a turn applied in each frame would give 24
    // for the first case, not 28.
    z.h.RunFrames(3);
    EXPECT_FLOAT_EQ(z.fov(), c.fov) << "one turn counts once";
  }
}

TEST(PinchZoomControl, APinchStartsWithoutAJumpSpreadingZoomsInAndALiftedFingerResets) {
  Zoom z;
  z.input.TouchDown(1, {100, 100});
  z.input.TouchDown(2, {110, 100});
  z.h.RunFrames(1);
  EXPECT_EQ(z.zoom->touchCount, 2);
  EXPECT_FLOAT_EQ(z.fov(), 30.0f) << "the first reading only sets the reference";
  EXPECT_FLOAT_EQ(z.zoom->previousMagnitude, 10.0f);
  // The distance grows from 10 to 20, and 10 * 0.5 = 5 takes the view from 30 to 25.
  z.input.TouchMoved(2, {120, 100});  // spread by 10
  z.h.RunFrames(1);
  EXPECT_FLOAT_EQ(z.fov(), 25.0f);
  // From 20 to 26 is 6 * 0.5 = 3, so 25 becomes 22. The second frame sees no movement and adds no
  // step.
  z.input.TouchMoved(2, {126, 100});
  z.h.RunFrames(2);
  EXPECT_FLOAT_EQ(z.fov(), 22.0f) << "a finger that rests makes no step";
  // The fingers are now 36 apart instead of 26, but a step needs the second finger to move.
  z.input.TouchMoved(1, {90, 100});  // only the first finger: no step
  z.h.RunFrames(1);
  EXPECT_FLOAT_EQ(z.fov(), 22.0f);

  z.input.TouchUp(2, {126, 100});
  z.h.RunFrames(1);
  EXPECT_EQ(z.zoom->touchCount, 1);
  // The reference goes back to zero, which marks that the next pinch has no earlier distance to
  // compare with.
  EXPECT_FLOAT_EQ(z.zoom->previousMagnitude, 0.0f);
  // The new finger is 210 away from the first one. Measured against the zero reference that would
  // be a step of 105, so the first reading must be stored without a step.
  z.input.TouchDown(3, {300, 100});
  z.h.RunFrames(1);
  EXPECT_EQ(z.zoom->touchCount, 2);
  EXPECT_FLOAT_EQ(z.fov(), 22.0f) << "a new pinch starts without a jump";
  // The distance shrinks from 210 to 110, so 22 + 100 * 0.5 = 72, which is cut to the limit of 40.
  z.input.TouchMoved(3, {200, 100});  // pinched by 100: far past the limit
  z.h.RunFrames(1);
  EXPECT_FLOAT_EQ(z.fov(), 40.0f);
}

TEST(VdcVehicleSpawn, StepsThroughTheListWithoutWrappingAndAddsTheSelectedVehicleLater) {
  testing_support::Harness h;
  game::GameManager* session = game::GameManager::instance();
  platform::GameObject& selected = h.Create("Selected");
  // Set before any frame runs, so the spawner finds this vehicle when its delay ends.
  session->selectedPlayerVehicle->playerVehicle_ = &selected;
  platform::GameObject& point = h.Create("Spawn");
  point.transform().SetPosition({5, 0, 7});
  auto& spawn = h.Create("Spawner").AddComponent<game::VdcVehicleSpawn>();
  spawn.spawnPoint = &point;
  std::vector<platform::GameObject*> vehicles;
  for (const char* name : {"A", "B", "C"}) {
    vehicles.push_back(&h.Create(name));
    spawn.vdcVehicles.push_back(vehicles.back());
  }
  // Joins the names of the active vehicles, so a result of one name also proves that the others
  // are hidden.
  auto shown = [&] {
    std::string names;
    for (const auto& v : spawn.vdcVehicles) {
      if (v->activeSelf()) names += v->name();
    }
    return names;
  };
  struct Step {
    bool next;
    const char* shown;
  };
  // The first step goes back from the start and stays on A, and the third step forward stays on C;
  // neither end wraps.
  const std::vector<Step> steps = {{false, "A"}, {true, "B"},  {true, "C"},
                                   {true, "C"},  {false, "B"}, {false, "A"}};
  for (const Step& step : steps) {
    vehicles[2]->transform().SetPosition({0, 0, 0});
    step.next ? spawn.NextVehicle() : spawn.PreviousVehicle();
    EXPECT_EQ(shown(), step.shown);
  }
  // C is moved away while it is already the last entry, so finding it at the spawn point shows
  // that NextVehicle places the vehicle even when the index cannot advance.
  spawn.index = 2;
  vehicles[2]->transform().SetPosition({0, 0, 0});
  spawn.NextVehicle();
  EXPECT_EQ(vehicles[2]->transform().position(), platform::Vec3(5, 0, 7))
      << "the last one is placed again";

  // No frame has run before this, so the two runs bracket the delay: nothing is added by 1.9
  // seconds, and the fourth entry is there by 2.1.
  h.RunSeconds(1.9f);
  EXPECT_EQ(spawn.vdcVehicles.size(), 3u);
  h.RunSeconds(0.2f);
  ASSERT_EQ(spawn.vdcVehicles.size(), 4u);
  EXPECT_EQ(spawn.vdcVehicles.back().get(), &selected);
  // The index was left on 2, so one step reaches the entry that was just appended.
  spawn.NextVehicle();
  EXPECT_EQ(shown(), "Selected");
}

TEST(VdcVehicleSpawn, NextOnAnEmptyListDoesNothing) {
  testing_support::Harness h;
  auto& spawn = h.Create("Spawner").AddComponent<game::VdcVehicleSpawn>();
  spawn.NextVehicle();
  EXPECT_EQ(spawn.index, 0);
}

TEST(ColorPicker, BuildsAGreyRampAtCreationAndSamplesTheChosenTexture) {
  testing_support::Harness h;
  auto picker = std::make_shared<platform::Texture>("Picker", 4, 5);
  picker->pixels.assign(20, platform::Color32{255, 0, 0, 255});
  auto sample = std::make_shared<platform::Texture>("Sample", 2, 2);
  // Rows from the top: the bottom-left pixel is the one at (0, 0).
  sample->pixels = {{1, 1, 1, 255}, {2, 2, 2, 255}, {0, 0, 255, 255}, {3, 3, 3, 255}};
  platform::GameObject& object = h.Create("Picker");
  // The object stays inactive while the fields are set, so the component wakes at the later
  // SetActive with its textures in place.
  object.SetActive(false);
  auto& colors = object.AddComponent<game::ColorPicker>();
  colors.colorPicker = picker;
  colors.colorSamples = {sample};
  platform::GameObject& button = h.Create("Apply");
  button.SetActive(false);
  colors.applyColorButton = &button.AddComponent<platform::Image>();
  object.SetActive(true);

  EXPECT_EQ(colors.textureWidth, 4);
  EXPECT_EQ(colors.textureHeight, 5);
  ASSERT_NE(colors.saturationTexture, nullptr);
  EXPECT_EQ(colors.saturationTexture->width, 20);
  EXPECT_EQ(colors.saturationTexture->height, 5);
  for (int row = 0; row < 5; ++row) {
    // Row r has the grey value r / 5, so the ramp runs from 0.0 to 0.8 and does not reach full
    // white.
    const platform::Color32 expected =
        platform::ToColor32({static_cast<float>(row) / 5.0f, static_cast<float>(row) / 5.0f,
                             static_cast<float>(row) / 5.0f, 1.0f});
    // The first and last columns are compared, so a ramp that ran sideways instead of by row would
    // fail.
    for (int column : {0, 19}) {
      EXPECT_EQ(colors.saturationTexture->pixels[static_cast<size_t>(row * 20 + column)], expected)
          << row << "," << column;
    }
  }

  colors.ChangeColorSample(0);
  EXPECT_TRUE(button.activeSelf());
  colors.OnApplyColorButton();  // a button outside a canvas has an empty rectangle at (0, 0)
  EXPECT_TRUE(colors.clickDown);
  // In a texture 2 wide and 2 high, stored from the top row down, the pixel at (0, 0) is entry 2
  // of the list, the blue one.
  EXPECT_EQ(colors.setColor, platform::ToColor(platform::Color32{0, 0, 255, 255}));
  EXPECT_EQ(colors.lastSetColor, colors.setColor);
  EXPECT_TRUE(h.log->Contains("Color Pixels RGBA(0.000, 0.000, 1.000, 1.000)"));
}

}  // namespace
