// What a renderer's materials draw: material i on the mesh's sub-mesh i and
// the ones past the last sub-mesh over it; emission unlit; a sun highlight
// by glossiness, unless the camera shows none.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/platform/render/RenderFixture.h"

namespace {

using platform::Color;
using platform::Material;
using platform::Vec3;

std::shared_ptr<Material> Paint(Color c) {
  return std::make_shared<Material>("Paint", c);
}

struct MaterialDrawing : testing_support::RenderFixture {
  // Lit by a white sky alone: every face shows its material's colour.
  void SetUp() override {
    RenderFixture::SetUp();
    if (IsSkipped()) return;
    scene->ambientLight = Color::white;
    AddCamera(Color::blue);
  }
  // Two boxes side by side, 5 m ahead: the left one sub-mesh 0, the right one sub-mesh 1.
  platform::MeshRenderer& AddPair(std::vector<std::shared_ptr<Material>> materials) {
    platform::MeshRenderer& pair = AddBox(Vec3(0.0f, 0.0f, 5.0f), nullptr);
    pair.mesh = std::make_shared<platform::Mesh>("Pair");
    pair.mesh->AddBox(Vec3(1.5f), Vec3(-1.0f, 0.0f, 0.0f));
    pair.mesh->BeginSubMesh();
    pair.mesh->AddBox(Vec3(1.5f), Vec3(1.0f, 0.0f, 0.0f));
    pair.materials = std::move(materials);
    return pair;
  }
  platform::Color32 Left() const { return Pixel(kWidth / 2 - 20, kHeight / 2); }
  platform::Color32 Right() const { return Pixel(kWidth / 2 + 20, kHeight / 2); }
};

TEST_F(MaterialDrawing, EachMaterialDrawsItsSubMeshAndExtraOnesLayerOverTheLast) {
  const Color red = Color::red, green = Color::green, white = Color::white;
  struct Case {
    const char* what;
    std::vector<Color> materials;
    Color left, right;
  };
  const Case cases[] = {
      {"one material each", {red, green}, red, green},
      {"a third over the last sub-mesh", {red, green, white}, red, white},
      {"no material for the second sub-mesh", {red}, red, Color::blue},
  };
  for (const Case& c : cases) {
    std::vector<std::shared_ptr<Material>> materials;
    for (const Color& colour : c.materials) materials.push_back(Paint(colour));
    platform::MeshRenderer& pair = AddPair(materials);
    DrawFrame();
    EXPECT_PIXEL_NEAR(Left(), c.left) << c.what;
    EXPECT_PIXEL_NEAR(Right(), c.right) << c.what;
    pair.gameObject().SetActive(false);
  }
}

TEST_F(MaterialDrawing, ARecolouredMaterialShowsOnItsSubMeshOnly) {
  auto body = Paint(Color::red);
  auto trim = Paint(Color::green);
  AddPair({body, trim});
  DrawFrame();
  body->SetColor(Material::kMainColor, Color::white);
  renderer->Draw();
  EXPECT_PIXEL_NEAR(Left(), Color::white);
  EXPECT_PIXEL_NEAR(Right(), Color::green);
}

TEST_F(MaterialDrawing, SubMeshStartsThatMakeNoSenseLeaveTheMeshOneSubMesh) {
  platform::MeshRenderer& pair = AddPair({Paint(Color::red)});
  pair.mesh->subMeshStarts = {7};  // inside a triangle
  DrawFrame();
  EXPECT_PIXEL_NEAR(Left(), Color::red);
  EXPECT_PIXEL_NEAR(Right(), Color::red) << "the first material draws the whole mesh";
  EXPECT_EQ(h.log->ErrorLines().size(), 1u);
}

TEST_F(MaterialDrawing, EmissionShowsUnlit) {
  scene->ambientLight = Color::black;
  auto lamp = Paint(Color::black);
  lamp->SetColor(Material::kEmissionColor, Color{0.9f, 0.2f, 0.1f, 1.0f});
  AddBox(Vec3(0.0f, 0.0f, 5.0f), lamp);
  DrawFrame();
  EXPECT_PIXEL_NEAR(Centre(), (Color{0.9f, 0.2f, 0.1f, 1.0f}));
}

TEST_F(MaterialDrawing, GlossyFacesShowTheSunsHighlightAndMatteOnesNone) {
  scene->ambientLight = Color::black;
  AddSun(Vec3(0.0f), 0.5f);  // from behind the camera: the face ahead mirrors it straight back
  auto paint = Paint(Color{0.2f, 0.2f, 0.2f, 1.0f});
  AddBox(Vec3(0.0f, 0.0f, 5.0f), paint);
  struct Case {
    float glossiness;
    float seen;  // 0.5 of the sun on 0.2 grey, plus the highlight: 0.5 x glossiness
  };
  for (const Case& c : {Case{0.0f, 0.1f}, Case{0.5f, 0.35f}, Case{0.8f, 0.5f}}) {
    paint->SetFloat(Material::kGlossiness, c.glossiness);
    DrawFrame();
    EXPECT_PIXEL_NEAR(Centre(), (Color{c.seen, c.seen, c.seen, 1.0f}))
        << "glossiness " << c.glossiness;
  }
}

// A map seen from high above has no use for the sun's highlight.
TEST_F(MaterialDrawing, ACameraWithoutHighlightsShowsAGlossyFaceMatte) {
  scene->ambientLight = Color::black;
  AddSun(Vec3(0.0f), 0.5f);
  auto paint = Paint(Color{0.2f, 0.2f, 0.2f, 1.0f});
  paint->SetFloat(Material::kGlossiness, 0.8f);
  AddBox(Vec3(0.0f, 0.0f, 5.0f), paint);
  platform::Camera::allCameras().front()->highlights = false;
  DrawFrame();
  EXPECT_PIXEL_NEAR(Centre(), (Color{0.1f, 0.1f, 0.1f, 1.0f}));
}

// The spot is worked out for each pixel: in the middle of a face far wider
// than it, whose corners see none of it.
TEST_F(MaterialDrawing, TheHighlightShowsInTheMiddleOfAWideFaceAndFadesTowardsItsEdge) {
  scene->ambientLight = Color::black;
  AddSun(Vec3(0.0f), 0.5f);
  auto paint = Paint(Color{0.2f, 0.2f, 0.2f, 1.0f});
  paint->SetFloat(Material::kGlossiness, 0.8f);
  AddBox(Vec3(0.0f, 0.0f, 5.0f), paint, Vec3(8.0f, 2.0f, 2.0f));
  DrawFrame();
  struct Case {
    const char* where;
    int x;
    float seen;  // the sun on 0.2 grey, with the highlight in the middle only
  };
  for (const Case& c :
       {Case{"middle", kWidth / 2, 0.5f}, Case{"near the edge", kWidth * 7 / 8, 0.1f}}) {
    EXPECT_PIXEL_NEAR(Pixel(c.x, kHeight / 2), (Color{c.seen, c.seen, c.seen, 1.0f})) << c.where;
  }
}

}  // namespace
