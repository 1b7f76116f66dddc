// What the renderer draws: a box in front of the camera in its material's
// colour, lit on the face that the sun shines on, recoloured the frame its
// material changes; cameras in depth order in their rectangles; culling of
// what is behind the camera or past its layer's distance; thousands of
// props in a few draw calls; a shadow on the ground and which casters cast
// it; the blur; and no GL object left behind when scenes come and go.

#include <gtest/gtest.h>

#include <stb_image.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "platform/render/BlurEffect.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/ParticleEffect.h"
#include "platform/render/gl/GlLiveCounts.h"
#include "tests/platform/render/RenderFixture.h"
#include "tests/support/TempDir.h"

namespace {

using platform::Color;
using platform::Material;
using platform::Vec3;
namespace gl = platform::gl;

std::shared_ptr<Material> Paint(Color c) {
  return std::make_shared<Material>("Paint", c);
}

struct Drawing : testing_support::RenderFixture {};

TEST_F(Drawing, ABoxShowsItsLitColourAndARecolourShowsInTheNextFrame) {
  AddCamera(Color::blue);
  scene->ambientLight = Color{0.25f, 0.25f, 0.25f, 1.0f};
  AddSun(Vec3(0.0f), 0.5f);  // shining along +Z, onto the face that looks at the camera
  auto paint = Paint(Color{0.8f, 0.4f, 0.2f, 1.0f});
  AddBox(Vec3(0.0f, 0.0f, 5.0f), paint);
  DrawFrame();
  // 0.25 from the sky, 0.5 from the sun; the far face would have the sky's 0.25 only.
  EXPECT_PIXEL_NEAR(Centre(), (Color{0.6f, 0.3f, 0.15f, 1.0f}));
  EXPECT_PIXEL_NEAR(Pixel(2, 2), Color::blue) << "the background round it";

  paint->color = Color{0.2f, 0.8f, 0.4f, 1.0f};  // the garage paints the shared material
  renderer->Draw();
  EXPECT_PIXEL_NEAR(Centre(), (Color{0.15f, 0.6f, 0.3f, 1.0f}));
}

TEST_F(Drawing, ATexturesPixelsShowUnderItsMaterialsColour) {
  AddCamera();
  scene->ambientLight = Color::white;
  auto texture = std::make_shared<platform::Texture>("Check", 2, 2);
  texture->pixels.assign(4, platform::Color32{128, 255, 64, 255});
  auto material = Paint(Color{1.0f, 0.5f, 1.0f, 1.0f});
  material->mainTexture = texture;
  AddBox(Vec3(0.0f, 0.0f, 5.0f), material);
  DrawFrame();
  EXPECT_PIXEL_NEAR(Centre(), (Color{128.0f / 255.0f, 0.5f, 64.0f / 255.0f, 1.0f}));
}

TEST_F(Drawing, TheSkyIsItsMaterialsColourAtTheTopScaledByItsExposure) {
  platform::Camera& camera = AddCamera();
  camera.clearFlags = platform::Camera::ClearFlags::Skybox;
  camera.transform().SetEulerAngles(Vec3(-90.0f, 0.0f, 0.0f));  // straight up
  auto sky = std::make_shared<Material>("Sky", Color{0.2f, 0.4f, 0.8f, 1.0f});
  scene->skybox = sky;
  struct Case {
    float exposure;
    Color seen;
  };
  const Case cases[] = {{1.0f, {0.2f, 0.4f, 0.8f, 1.0f}}, {0.5f, {0.1f, 0.2f, 0.4f, 1.0f}}};
  for (const Case& c : cases) {
    sky->SetFloat("_Exposure", c.exposure);
    DrawFrame();
    EXPECT_PIXEL_NEAR(Centre(), c.seen) << "exposure " << c.exposure;
  }
  scene->skybox = nullptr;  // no sky: the camera's background
  DrawFrame();
  EXPECT_PIXEL_NEAR(Centre(), Color::blue);
}

TEST_F(Drawing, ALineIsAStripOfItsWidthOnTheGround) {
  platform::Camera& camera = AddCamera(Color::black);
  camera.transform().SetPositionAndRotation(Vec3(0.0f, 20.0f, 0.0f),
                                            platform::Euler(90.0f, 0.0f, 0.0f));
  auto& line = h.Create("Route").AddComponent<platform::LineRenderer>();
  line.SetPositions({Vec3(-30.0f, 0.0f, 0.0f), Vec3(30.0f, 0.0f, 0.0f)});
  line.width = 2.0f;
  line.color = Color::yellow;
  DrawFrame();
  EXPECT_PIXEL_NEAR(Centre(), Color::yellow);
  EXPECT_PIXEL_NEAR(Pixel(kWidth / 2, kHeight / 2 + 15), Color::black) << "4 m off the line";
  line.gameObject().SetLayer(5);
  camera.cullingMask = ~(1u << 5);
  DrawFrame();
  EXPECT_PIXEL_NEAR(Centre(), Color::black) << "its layer is hidden from the camera";
}

// Two metres along x each fixed step.
struct Slider : platform::Component {
  void OnPhysicsTick() override { transform().Translate(Vec3(2.0f, 0.0f, 0.0f)); }
};

TEST_F(Drawing, AnObjectMovedByFixedStepsIsDrawnBetweenItsLastTwoPlacements) {
  AddCamera(Color::black);
  scene->ambientLight = Color::white;
  h.runtime.clock().fixedDeltaTime = 1.0f / 16.0f;
  auto& box = AddBox(Vec3(0.0f, 0.0f, 10.0f), Paint(Color::white), Vec3(1.0f));
  box.gameObject().AddComponent<Slider>();
  h.runtime.Frame(0.0f);          // its first tick: it steps from the next frame on
  h.runtime.Frame(3.0f / 32.0f);  // one step, x 0 -> 2, and half a step more
  ASSERT_FLOAT_EQ(h.runtime.clock().FixedStepFraction(), 0.5f);
  renderer->Draw();
  // On the front face, 9.5 m ahead, a metre is 8.2 pixels of this picture.
  EXPECT_PIXEL_NEAR(Pixel(kWidth / 2 + 8, kHeight / 2), Color::white) << "drawn at x = 1";
  EXPECT_PIXEL_NEAR(Pixel(kWidth / 2 - 6, kHeight / 2), Color::black) << "not where it was";
  EXPECT_PIXEL_NEAR(Pixel(kWidth / 2 + 18, kHeight / 2), Color::black) << "not where it is";
}

TEST_F(Drawing, CamerasDrawInDepthOrderIntoTheirRectangles) {
  platform::Camera& hidden = AddCamera(Color::yellow);
  hidden.depth = -1.0f;  // the full screen camera above covers it whole
  platform::Camera& main = AddCamera(Color::red);
  platform::Camera& corner = AddCamera(Color::green);
  corner.depth = 1.0f;
  corner.rect = platform::ViewportRect{0.5f, 0.0f, 0.5f, 1.0f};
  main.depth = 0.0f;
  DrawFrame();
  EXPECT_PIXEL_NEAR(Pixel(10, 45), Color::red);
  EXPECT_PIXEL_NEAR(Pixel(150, 45), Color::green);
  EXPECT_EQ(renderer->stats().cameras, 2) << "the covered camera is not drawn";

  corner.clearFlags = platform::Camera::ClearFlags::Depth;  // draws over what is there
  DrawFrame();
  EXPECT_PIXEL_NEAR(Pixel(150, 45), Color::red);
}

TEST_F(Drawing, WhatIsBehindTheCameraOrPastItsLayersDistanceIsCulled) {
  platform::Camera& camera = AddCamera();
  auto paint = Paint(Color::white);
  for (int i = 0; i < 5; ++i) {
    AddBox(Vec3(static_cast<float>(i - 2), 0.0f, 10.0f), paint, Vec3(0.5f));
    AddBox(Vec3(static_cast<float>(i - 2), 0.0f, -10.0f), paint, Vec3(0.5f));
  }
  for (int i = 0; i < 3; ++i) {
    AddBox(Vec3(0.0f, 0.0f, 60.0f + static_cast<float>(i)), paint, Vec3(0.5f))
        .gameObject()
        .SetLayer(3);
  }
  DrawFrame();
  EXPECT_EQ(renderer->stats().objectsDrawn, 8);
  EXPECT_EQ(renderer->stats().objectsCulled, 5);

  camera.layerCullDistances[3] = 50.0f;
  DrawFrame();
  EXPECT_EQ(renderer->stats().objectsDrawn, 5);
  EXPECT_EQ(renderer->stats().objectsCulled, 8);

  camera.cullingMask &= ~(1u << 0);  // layer 0 hidden from this camera
  DrawFrame();
  EXPECT_EQ(renderer->stats().objectsDrawn, 0);
}

// 60 degrees of view over 90 pixels: at 10 m a sphere of radius r spans
// r * 90 / (10 * tan 30) pixels, 1.56 for each 10 cm of radius.
TEST_F(Drawing, WhatSpansFewerPixelsThanTheCamerasSmallestIsCulled) {
  platform::Camera& camera = AddCamera();
  camera.smallestPixels = 4.0f;
  struct Case {
    float size;  // m, a cube's side: its bounding sphere's radius is 0.87 of it
    float distance;
    bool drawn;
  };
  for (const Case& c : {Case{0.2f, 10.0f, false}, Case{0.4f, 10.0f, true}, Case{0.4f, 40.0f, false},
                        Case{2.0f, 40.0f, true}}) {
    platform::MeshRenderer& box =
        AddBox(Vec3(0.0f, 0.0f, c.distance), Paint(Color::white), Vec3(c.size));
    DrawFrame();
    EXPECT_EQ(renderer->stats().objectsDrawn, c.drawn ? 1 : 0)
        << c.size << " m at " << c.distance << " m";
    h.runtime.Destroy(&box.gameObject());
  }
}

// A one-pixel texture is its colour: it shows the same, and boxes that differ only by such
// a texture share one draw call.
TEST_F(Drawing, OnePixelTexturesShowTheirColourAndShareADrawCall) {
  AddCamera();
  scene->ambientLight = Color::white;
  for (int i = 0; i < 2; ++i) {
    auto texture = std::make_shared<platform::Texture>("Tint", 1, 1);
    texture->pixels.assign(1, platform::Color32{128, 255, static_cast<uint8_t>(64 * i), 255});
    auto material = Paint(Color{1.0f, 0.5f, 1.0f, 1.0f});
    material->mainTexture = texture;
    AddBox(Vec3(i == 0 ? 0.0f : 3.0f, 0.0f, 5.0f), material);
  }
  DrawFrame();
  EXPECT_PIXEL_NEAR(Centre(), (Color{128.0f / 255.0f, 0.5f, 0.0f, 1.0f}));
  EXPECT_EQ(renderer->stats().drawCalls, 1);
}

TEST_F(Drawing, ThousandsOfPropsCostAFewDrawCalls) {
  AddCamera();
  auto tree = std::make_shared<platform::Mesh>("Tree");
  tree->AddBox(Vec3(0.3f, 2.5f, 0.3f), Vec3(0.0f, 1.25f, 0.0f));
  tree->AddBox(Vec3(2.2f, 2.2f, 2.2f), Vec3(0.0f, 3.6f, 0.0f));
  std::vector<std::shared_ptr<Material>> paints;
  for (int i = 0; i < 8; ++i)
    paints.push_back(Paint(Color{0.1f * static_cast<float>(i), 0.5f, 0.2f, 1.0f}));
  platform::GameObject& props = h.Create("Props");
  for (int i = 0; i < 3000; ++i) {
    const Vec3 at(static_cast<float>(i % 60 - 30), static_cast<float>(i / 60 % 10 - 5),
                  40.0f + static_cast<float>(i / 600) * 3.0f);
    if (i % 3 == 0) {
      platform::GameObject& t = h.Create("Tree", &props.transform());
      t.transform().SetPosition(at);
      auto& r = t.AddComponent<platform::MeshRenderer>();
      r.mesh = tree;
      r.materials = {paints[static_cast<size_t>(i) % paints.size()]};
    } else {
      // Every box has a mesh of its own, of its own size: they still share one shape.
      AddBox(at, paints[static_cast<size_t>(i) % paints.size()],
             Vec3(0.2f + 0.001f * static_cast<float>(i), 0.5f, 0.3f), &props.transform());
    }
  }
  DrawFrame();
  EXPECT_GT(renderer->stats().objectsDrawn, 2500);
  EXPECT_EQ(renderer->meshes().shapeCount(), 2u) << "the tree and the box";
  EXPECT_LE(renderer->stats().drawCalls, 2);

  renderer->settings.shadows = true;
  AddSun(Vec3(50.0f, -30.0f, 0.0f), 1.0f);
  DrawFrame();
  EXPECT_LE(renderer->stats().drawCalls, 4) << "the shadow map draws the same groups";
}

TEST_F(Drawing, ABoxCastsItsShadowOnTheGround) {
  renderer->settings.shadows = true;
  platform::Camera& camera = AddCamera();
  // 20 m up looking straight down: +X is right in the picture, +Z up.
  camera.transform().SetPositionAndRotation(Vec3(0.0f, 20.0f, 0.0f),
                                            platform::Euler(90.0f, 0.0f, 0.0f));
  scene->ambientLight = Color{0.2f, 0.2f, 0.2f, 1.0f};
  AddSun(Vec3(45.0f, 90.0f, 0.0f), 0.8f);  // down at 45 degrees, towards +X
  auto& ground = h.Create("Ground").AddComponent<platform::MeshRenderer>();
  ground.mesh = platform::Mesh::Quad(100.0f, 100.0f);
  ground.materials = {Paint(Color::white)};
  // From 2 to 4 m up over x -1 to 1: its shadow falls from x 1 to 5.
  auto& box = AddBox(Vec3(0.0f, 3.0f, 0.0f), Paint(Color::red));
  const int shadowed = kWidth / 2 + 12;  // x = 3 m on the ground
  const int open = kWidth / 2 - 30;
  DrawFrame();
  const float sunlit = 0.2f + 0.8f * std::sqrt(0.5f);
  EXPECT_PIXEL_NEAR(Pixel(open, kHeight / 2), (Color{sunlit, sunlit, sunlit, 1.0f}));
  EXPECT_PIXEL_NEAR(Pixel(shadowed, kHeight / 2), (Color{0.2f, 0.2f, 0.2f, 1.0f}));

  camera.sunShadows = false;
  DrawFrame();
  EXPECT_PIXEL_NEAR(Pixel(shadowed, kHeight / 2), (Color{sunlit, sunlit, sunlit, 1.0f}))
      << "a camera without the sun's shadows";

  camera.sunShadows = true;
  box.castShadows = false;
  DrawFrame();
  EXPECT_PIXEL_NEAR(Pixel(shadowed, kHeight / 2), (Color{sunlit, sunlit, sunlit, 1.0f}));
}

// The map covers 40 m either side of the spot 32 m ahead of the camera: what
// lies outside it, or is too small to shade a texel, is not drawn into it.
TEST_F(Drawing, OnlyCastersOverTheShadowMapAndLargeEnoughCast) {
  renderer->settings.shadows = true;
  AddCamera();
  AddSun(Vec3(45.0f, 90.0f, 0.0f), 0.8f);
  struct Case {
    Vec3 at;
    float size;  // m, a cube's side
    bool casts;
  };
  for (const Case& c :
       {Case{Vec3(0.0f, 1.0f, 10.0f), 2.0f, true}, Case{Vec3(0.0f, 1.0f, 10.0f), 0.4f, false},
        Case{Vec3(0.0f, 1.0f, 300.0f), 2.0f, false},
        Case{Vec3(200.0f, 1.0f, 10.0f), 2.0f, false}}) {
    platform::MeshRenderer& box = AddBox(c.at, Paint(Color::white), Vec3(c.size));
    DrawFrame();
    EXPECT_EQ(renderer->stats().shadowCasters, c.casts ? 1 : 0)
        << c.size << " m at " << c.at.x << ", " << c.at.z;
    h.runtime.Destroy(&box.gameObject());
  }
}

TEST_F(Drawing, TheCamerasBlurSoftensAnEdgeOnlyWhileItIsOn) {
  platform::Camera& camera = AddCamera(Color::black);
  scene->ambientLight = Color::white;
  AddBox(Vec3(-5.0f, 0.0f, 15.0f), Paint(Color::white), Vec3(10.0f));  // the left half white
  auto& blur = camera.gameObject().AddComponent<platform::BlurEffect>();
  blur.blurSize = 10.0f;  // reaches 60 lines of 720: 7 pixels of this picture's 90
  blur.SetEnabled(false);
  DrawFrame();
  const std::vector<platform::Color32> sharp = platform::ReadPixels(0, kHeight / 2, kWidth, 1);
  int edge = 20;  // the box reaches almost to the left side
  ASSERT_EQ(sharp[static_cast<size_t>(edge)].r, 255);
  while (edge < kWidth && sharp[static_cast<size_t>(edge)].r > 128) ++edge;
  ASSERT_LT(edge, kWidth - 10);
  EXPECT_EQ(sharp[static_cast<size_t>(edge - 2)].r, 255);
  EXPECT_EQ(sharp[static_cast<size_t>(edge + 1)].r, 0);

  blur.SetEnabled(true);
  DrawFrame();
  const std::vector<platform::Color32> soft = platform::ReadPixels(0, kHeight / 2, kWidth, 1);
  EXPECT_LT(soft[static_cast<size_t>(edge - 2)].r, 250);
  EXPECT_GT(soft[static_cast<size_t>(edge + 1)].r, 5);
  EXPECT_EQ(soft[30].r, 255) << "far from the edge nothing changes";
}

TEST_F(Drawing, AScreenshotIsAPngOfThePicture) {
  AddCamera(Color{0.0f, 0.5f, 1.0f, 1.0f});
  DrawFrame();
  testing_support::TempDir dir;
  const std::string file = (dir / "shot.png").string();
  ASSERT_TRUE(platform::WriteScreenshot(file, kWidth, kHeight));
  int w = 0, h = 0, channels = 0;
  unsigned char* pixels = stbi_load(file.c_str(), &w, &h, &channels, 4);
  ASSERT_NE(pixels, nullptr);
  EXPECT_EQ(w, kWidth);
  EXPECT_EQ(h, kHeight);
  EXPECT_EQ(pixels[0], 0);
  EXPECT_NEAR(pixels[1], 128, 1);
  EXPECT_EQ(pixels[2], 255);
  EXPECT_EQ(pixels[3], 255);
  stbi_image_free(pixels);

  const std::string nowhere = (dir / "missing" / "shot.png").string();
  EXPECT_FALSE(platform::WriteScreenshot(nowhere, kWidth, kHeight));
  EXPECT_EQ(this->h.log->ErrorLines(),
            std::vector<std::string>{"Cannot write the screenshot " + nowhere});
}

// Scenes that use every kind of GL object, and an empty one, loaded in turn:
// once the props' scene is gone its meshes and textures are gone from the
// GPU, and a hundred reloads leave the counts where one did.
struct SceneReloads : testing_support::RenderFixture {
  static void BuildProps(platform::Runtime& runtime) {
    BuildView(runtime);
    auto texture = std::make_shared<platform::Texture>("Sign", 4, 4);
    texture->pixels.assign(16, platform::Color32{200, 50, 50, 255});
    auto signs = std::make_shared<Material>("Signs", Color::white);
    signs->mainTexture = texture;
    auto shared = std::make_shared<platform::Mesh>("Prop");
    shared->AddBox(Vec3(1.0f), Vec3(0.0f));
    shared->AddBox(Vec3(0.2f, 2.0f, 0.2f), Vec3(0.0f, 1.5f, 0.0f));
    for (int i = 0; i < 40; ++i) {
      auto& r = runtime.CreateObject("Prop").AddComponent<platform::MeshRenderer>();
      r.gameObject().transform().SetPosition(Vec3(static_cast<float>(i % 8 - 4), 0.0f, 10.0f));
      r.mesh = i % 2 == 0 ? shared : platform::Mesh::Cylinder(0.5f, 1.0f + 0.1f * i);
      r.materials = {i % 4 == 0 ? signs : std::make_shared<Material>("Own", Color::green)};
    }
    auto& rain = runtime.CreateObject("Rain").AddComponent<platform::ParticleEffect>();
    rain.transform().SetPosition(Vec3(0.0f, 3.0f, 8.0f));
    auto& route = runtime.CreateObject("Route").AddComponent<platform::LineRenderer>();
    route.SetPositions({Vec3(0.0f, 0.0f, 5.0f), Vec3(2.0f, 0.0f, 9.0f)});
  }
  static void BuildView(platform::Runtime& runtime) {
    platform::GameObject& eye = runtime.CreateObject("Camera");
    eye.AddComponent<platform::Camera>();
    eye.AddComponent<platform::BlurEffect>();
    auto& sun = runtime.CreateObject("Sun").AddComponent<platform::Light>();
    sun.transform().SetEulerAngles(Vec3(50.0f, -30.0f, 0.0f));
  }

  void SetUp() override {
    RenderFixture::SetUp();
    if (IsSkipped()) return;
    renderer->settings.shadows = true;
    scene->skybox = std::make_shared<Material>("Sky", Color{0.4f, 0.6f, 0.9f, 1.0f});
    h.runtime.scenes().Register("Props", 1,
                                [](platform::Runtime& r, platform::Scene&) { BuildProps(r); });
    h.runtime.scenes().Register("Empty", 2,
                                [](platform::Runtime& r, platform::Scene&) { BuildView(r); });
  }

  std::vector<int> Counts() const {
    std::vector<int> counts;
    for (int k = 0; k < static_cast<int>(gl::GlKind::Count); ++k) {
      counts.push_back(gl::LiveCount(static_cast<gl::GlKind>(k)));
    }
    return counts;
  }

  // Loads the scene and draws its first two frames.
  void Show(const char* name) {
    ASSERT_TRUE(h.runtime.scenes().LoadScene(name));
    DrawFrame();
    DrawFrame();
  }
};

TEST_F(SceneReloads, AHundredReloadsLeaveNoGlObjectBehind) {
  Show("Props");
  ASSERT_GT(renderer->stats().objectsDrawn, 0);
  ASSERT_GT(renderer->particles().particleCount(), 0u);
  Show("Empty");
  const std::vector<int> empty = Counts();
  EXPECT_EQ(renderer->meshes().meshCount(), 0u);
  for (int i = 0; i < 100; ++i) {
    Show("Props");
    EXPECT_GT(gl::LiveCount(gl::GlKind::Buffer), empty[static_cast<size_t>(gl::GlKind::Buffer)]);
    Show("Empty");
    ASSERT_EQ(Counts(), empty) << "after reload " << i + 1;
  }
  EXPECT_TRUE(h.log->ErrorLines().empty());
}

TEST_F(SceneReloads, TheRendererDeletesEverythingItMade) {
  renderer.reset();
  const int before = gl::LiveTotal();
  renderer = std::make_unique<platform::Renderer>(h.runtime);
  renderer->SetOutputSize(kWidth, kHeight);
  renderer->settings.renderScale = 0.5f;  // its own picture too
  Show("Props");
  EXPECT_GT(gl::LiveTotal(), before);
  renderer.reset();
  EXPECT_EQ(gl::LiveTotal(), before);
}

}  // namespace
