// A built car as the window draws it: its brake lights brighten while it
// brakes, its headlights follow their switch, and recolouring the garage's
// body and rim materials shows at once, each on its own part.

#include <gtest/gtest.h>

#include <memory>

#include "platform/render/Camera.h"
#include "platform/vehicle/VehicleController.h"
#include "scenes/vehicles/CarBuilder.h"
#include "scenes/vehicles/CarLights.h"
#include "scenes/vehicles/PlayerVehicles.h"
#include "tests/platform/render/RenderFixture.h"

namespace {

using platform::Color;
using platform::Color32;
using platform::Vec3;

// Draws a car built from a spec and reads single pixels back to judge its lamps and paint. Each
// test picks a world point on the car, places the camera, draws a frame and projects the point
// through that same camera to find its pixel. The first reading is the baseline for the later
// ones, so the camera stays put between them. The fixture keeps the materials it handed to the
// builder, which lets a test recolour the finished car through them.
struct CarLook : testing_support::RenderFixture {
  void SetUp() override {
    RenderFixture::SetUp();
    // A skip in the base setup returns only from that function, so it has to be asked for here
    // before the scene is used.
    if (IsSkipped()) return;
    scene->ambientLight = Color{0.5f, 0.5f, 0.5f, 1.0f};
    camera = &AddCamera(Color::blue);
    materials = game::MakeVehicleMaterials(spec);
    car = game::BuildCar(h.runtime, spec, materials).GetComponent<platform::VehicleController>();
    car->externalControl = true;  // the test sets the inputs
  }

  // The camera at `at`, looking at `target`.
  void LookFrom(const Vec3& at, const Vec3& target) {
    camera->transform().SetPositionAndRotation(at, platform::LookRotation(target - at));
  }

  // The pixel a point of the world is drawn at.
  Color32 PixelOf(const Vec3& world) const {
    const platform::Transform& t = camera->transform();
    const platform::Mat4 viewProjection =
        camera->ProjectionMatrix(static_cast<float>(kWidth) / kHeight) *
        platform::Camera::WorldToViewMatrix(t.position(), t.rotation());
    const glm::vec4 clip = viewProjection * glm::vec4(world, 1.0f);
    // Dividing by w gives -1 to 1, which is mapped to 0 to 1 and then to pixels: a point straight
    // ahead has x = 0 and lands at half the width. The point must lie in front of the camera and
    // inside the view. y is not flipped, so it counts rows upwards from the bottom.
    const float x = (clip.x / clip.w * 0.5f + 0.5f) * kWidth;
    const float y = (clip.y / clip.w * 0.5f + 0.5f) * kHeight;
    return Pixel(static_cast<int>(x), static_cast<int>(y));
  }

  // Where a named part is; the car's own place, and a failure, without one.
  Vec3 PartPosition(const platform::Transform& from, const char* name) const {
    const platform::Transform* part = from.Find(name);
    if (part != nullptr) return part->position();
    // Records the failure without returning, which an ASSERT could not do in a function that
    // returns a value.
    ADD_FAILURE() << "the car has no " << name;
    return car->transform().position();
  }

  const game::CarSpec& spec = game::kHatchback;
  game::VehicleMaterials materials;
  platform::Camera* camera = nullptr;
  platform::VehicleController* car = nullptr;
};

TEST_F(CarLook, BrakeLightsGlowBrighterWhileTheCarBrakes) {
  const Vec3 lamp = PartPosition(car->transform(), "BrakeLightLeft");
  // Three units behind the lamp and slightly above it, looking straight at it, so the lamp is
  // drawn in the middle of the picture.
  LookFrom(lamp + Vec3(0.0f, 0.3f, -3.0f), lamp);
  DrawFrame();
  const Color32 idle = PixelOf(lamp);
  EXPECT_GT(idle.r, 60) << "tail lights glow while driving";
  struct Case {
    const char* what;
    float brake, handbrake;
    bool brighter;
  };
  // The released case comes last on purpose: it shows that the lamp falls back to exactly its idle
  // red after braking.
  const Case cases[] = {
      {"foot brake", 1.0f, 0.0f, true},
      {"handbrake", 0.0f, 1.0f, true},
      {"light braking", 0.3f, 0.0f, true},
      {"released", 0.0f, 0.0f, false},
  };
  for (const Case& c : cases) {
    car->brakeInput = c.brake;
    car->handbrakeInput = c.handbrake;
    DrawFrame();
    const Color32 seen = PixelOf(lamp);
    if (c.brighter) {
      // A channel ends at 255, so this margin can only be met while the idle red is below 175.
      EXPECT_GT(seen.r, idle.r + 80) << c.what;
    } else {
      EXPECT_EQ(seen.r, idle.r) << c.what;
    }
  }
}

TEST_F(CarLook, HeadlightsFollowTheirSwitch) {
  const Vec3 lamp = PartPosition(car->transform(), "HeadlightRight");
  LookFrom(lamp + Vec3(0.0f, 0.3f, 3.0f), lamp);
  auto* lights = car->GetComponent<game::CarLights>();
  ASSERT_NE(lights, nullptr);
  DrawFrame();
  const Color32 on = PixelOf(lamp);
  EXPECT_GT(on.g, 200) << "on from the start";
  lights->headlightsOn = false;
  DrawFrame();
  // Integer halves: a lamp read at 201 while on must fall below 100 once switched off.
  EXPECT_LT(PixelOf(lamp).g, on.g / 2);
}

TEST_F(CarLook, RecolouringTheBodyOrTheRimsShowsAtOnceOnThatPartAlone) {
  const Vec3 rim = PartPosition(car->frontRightWheel->transform(), "Model/Rim") +
                   Vec3(spec.wheelWidth, 0.0f, 0.0f);  // its outer face
  const Vec3 flank = car->transform().position() +
                     Vec3(spec.bodySize.x * 0.5f, spec.groundClearance + spec.bodySize.y * 0.5f,
                          -spec.wheelbase * 0.2f);
  // One view from the car's right side shows both points, so a single frame tells whether a colour
  // reached the wrong part.
  LookFrom(Vec3(4.0f, 0.8f, 0.0f), car->transform().position() + Vec3(0.0f, 0.5f, 0.0f));
  DrawFrame();
  const Color32 body = PixelOf(flank);
  const Color32 wheel = PixelOf(rim);
  struct Case {
    const char* what;
    std::shared_ptr<platform::Material> material;
    bool bodyChanges, rimChanges;
  };
  const Case cases[] = {
      {"body paint", materials.bodyColorMaterials.front(), true, false},
      {"rims", materials.rimMaterials.front(), false, true},
  };
  for (const Case& c : cases) {
    // Put back at the end of the pass, because both cases are compared with the readings taken
    // before the loop.
    const Color before = c.material->color;
    c.material->SetColor(platform::Material::kMainColor, Color{0.0f, 0.9f, 0.9f, 1.0f});
    DrawFrame();
    const auto changed = [](Color32 a, Color32 b) { return a.r != b.r || a.b != b.b; };
    EXPECT_EQ(changed(PixelOf(flank), body), c.bodyChanges) << c.what << ": the body";
    EXPECT_EQ(changed(PixelOf(rim), wheel), c.rimChanges) << c.what << ": the rim";
    c.material->color = before;
  }
}

}  // namespace
