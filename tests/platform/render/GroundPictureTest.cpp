// A camera looking straight down keeps its still layers in a picture of the
// ground: what it shows matches drawing them directly, the picture is drawn
// anew only once the kept things change or the camera travels past its
// margin, not as the camera turns or the rest moves, and layers that keep
// changing are drawn directly instead.

#include <gtest/gtest.h>

#include <memory>

#include "tests/platform/render/RenderFixture.h"

namespace {

using platform::Color;
using platform::Material;
using platform::Vec3;

// Draws a grey ground on a kept layer and a green car off it, seen from 50 units up, and counts
// how often the renderer redraws its stored picture of the ground. The fixture builds the scene in
// SetUp; each test then changes one thing, calls PicturesDrawn to run and draw a frame, and reads
// pixels back with ExpectPicture. The counts depend on the order of the steps, since each one
// starts from the picture the earlier frames left behind.
constexpr uint32_t kKept = 1u << 2;
const Color kGrey{0.5f, 0.5f, 0.5f, 1.0f};

struct GroundPictures : testing_support::RenderFixture {
  void SetUp() override {
    RenderFixture::SetUp();
    // A skip in the base SetUp returns only from that function; without this check the lines below
    // would use a scene pointer that is still null.
    if (IsSkipped()) return;
    scene->ambientLight = Color::white;  // every face its material's colour
    camera = &AddCamera(Color::blue);
    Place(Vec3(0.0f, 50.0f, 0.0f), 30.0f);
    // Layer 2 is the bit set in kKept. The box is centred half a unit down so that its top lies at
    // y = 0, where ExpectPicture samples it.
    AddBox(Vec3(0.0f, -0.5f, 0.0f), ground, Vec3(30.0f, 1.0f, 30.0f)).gameObject().SetLayer(2);
    car = &AddBox(Vec3(-6.0f, 1.5f, 4.0f), std::make_shared<Material>("Car", Color::green),
                  Vec3(3.0f))
               .gameObject();
  }

  // The pitch of 90 degrees looks straight down, so yaw only spins the view about the vertical.
  void Place(const Vec3& at, float yaw) {
    camera->transform().SetPositionAndRotation(at, platform::Euler(90.0f, yaw, 0.0f));
  }

  // The pixel a point in the world lands on.
  platform::Color32 At(const Vec3& world) const {
    const platform::Transform& t = camera->transform();
    const glm::vec4 clip = camera->ProjectionMatrix(static_cast<float>(kWidth) / kHeight) *
                           platform::Camera::WorldToViewMatrix(t.position(), t.rotation()) *
                           glm::vec4(world, 1.0f);
    // Dividing by w gives -1 to 1 across the view, which is then scaled to pixels: 0 lands on x =
    // 80 of 160. The point must be inside the view, as nothing is clamped here.
    const float x = (clip.x / clip.w * 0.5f + 0.5f) * kWidth;
    const float y = (clip.y / clip.w * 0.5f + 0.5f) * kHeight;
    return Pixel(static_cast<int>(x), static_cast<int>(y));
  }

  // The ground, the car's roof and the background round the ground.
  void ExpectPicture(const Vec3& carRoof, const Color& groundColour) {
    EXPECT_PIXEL_NEAR(At(Vec3(6.0f, 0.0f, -6.0f)), groundColour);
    EXPECT_PIXEL_NEAR(At(carRoof), Color::green);
    // This point is level with the ground's top but 22 units along Z from the camera, past the
    // ground's edge at 15.
    EXPECT_PIXEL_NEAR(At(camera->transform().position() + Vec3(0.0f, -50.0f, 22.0f)), Color::blue);
  }

  // Every call runs a whole frame, so calling it twice is itself a test that the second frame
  // needs no new picture.
  int PicturesDrawn() {
    DrawFrame();
    return renderer->stats().groundPictures;
  }

  platform::Camera* camera = nullptr;
  std::shared_ptr<Material> ground = std::make_shared<Material>("Ground", kGrey);
  platform::GameObject* car = nullptr;
};

TEST_F(GroundPictures, ShowWhatDrawingDirectlyShowsAndAreDrawnAnewOnlyWhenStale) {
  const Vec3 roof(-6.0f, 3.0f, 4.0f);
  EXPECT_EQ(PicturesDrawn(), 0) << "no kept layers";
  ExpectPicture(roof, kGrey);

  camera->keptLayers = kKept;
  EXPECT_EQ(PicturesDrawn(), 1);
  ExpectPicture(roof, kGrey);
  EXPECT_EQ(PicturesDrawn(), 0) << "nothing changed";
  ExpectPicture(roof, kGrey);

  car->transform().SetPosition(Vec3(6.0f, 1.5f, 4.0f));
  EXPECT_EQ(PicturesDrawn(), 0) << "the car is not kept";
  ExpectPicture(Vec3(6.0f, 3.0f, 4.0f), kGrey);

  ground->color = Color::red;
  EXPECT_EQ(PicturesDrawn(), 1) << "a recolour of a kept thing";
  ExpectPicture(Vec3(6.0f, 3.0f, 4.0f), Color::red);

  Place(Vec3(0.0f, 50.0f, 0.0f), 75.0f);
  EXPECT_EQ(PicturesDrawn(), 0) << "turned";
  ExpectPicture(Vec3(6.0f, 3.0f, 4.0f), Color::red);

  Place(Vec3(2.0f, 50.0f, 0.0f), 75.0f);
  EXPECT_EQ(PicturesDrawn(), 0) << "inside the margin";
  ExpectPicture(Vec3(6.0f, 3.0f, 4.0f), Color::red);

  // The picture still dates from x = 0, because the move to 2 did not redraw it; the distance that
  // counts here is 10, not 8.
  Place(Vec3(10.0f, 50.0f, 0.0f), 75.0f);
  EXPECT_EQ(PicturesDrawn(), 1) << "past the margin";
  ExpectPicture(Vec3(6.0f, 3.0f, 4.0f), Color::red);
}

TEST_F(GroundPictures, KeptLayersThatKeepChangingAreDrawnDirectly) {
  const Vec3 roof(-6.0f, 3.0f, 4.0f);
  camera->keptLayers = kKept;
  EXPECT_EQ(PicturesDrawn(), 1);
  for (int frame = 1; frame <= 6; ++frame) {
    const float shade = 0.1f * static_cast<float>(frame);
    ground->color = Color{shade, shade, shade, 1.0f};
    // The picture is redrawn for each recolour until the frame number reaches kBusyFrames, then
    // the count drops to 0 while the pixels must still follow the new shade. The loop has to run
    // at least that far, or the direct drawing is never reached and the check after it fails.
    EXPECT_EQ(PicturesDrawn(), frame < platform::GroundPicture::kBusyFrames ? 1 : 0)
        << "frame " << frame;
    ExpectPicture(roof, ground->color);
  }
  // The first frame without a change goes back to a picture, and the next one reuses it.
  EXPECT_EQ(PicturesDrawn(), 1) << "still again";
  ExpectPicture(roof, ground->color);
  EXPECT_EQ(PicturesDrawn(), 0);
}

TEST_F(GroundPictures, OnlyACameraLookingStraightDownOnItsBackgroundKeepsOne) {
  camera->keptLayers = kKept;
  EXPECT_EQ(PicturesDrawn(), 1);
  Place(Vec3(0.0f, 50.0f, 0.0f), 30.0f);
  camera->transform().SetRotation(platform::Euler(80.0f, 30.0f, 0.0f));
  EXPECT_EQ(PicturesDrawn(), 0) << "tilted";
  // Ten degrees off vertical moves the centre of the view about 50 x tan 10 = 8.8 units along the
  // ground, still on the grey box and clear of the car.
  EXPECT_PIXEL_NEAR(Centre(), kGrey);
  // Straight down again, so that the clear flags alone can explain the missing picture.
  Place(Vec3(0.0f, 50.0f, 0.0f), 30.0f);
  camera->clearFlags = platform::Camera::ClearFlags::Depth;
  EXPECT_EQ(PicturesDrawn(), 0) << "drawing over lower cameras";
  EXPECT_PIXEL_NEAR(Centre(), kGrey);
}

}  // namespace
