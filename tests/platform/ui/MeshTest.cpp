// What the UI turns into triangles: rectangles in their state's tint,
// filled images only where filled, glyph quads for text, world canvases
// placed by their object, all in as few batches as pages allow.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "platform/ui/Button.h"
#include "platform/ui/GlyphAtlas.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Panel.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiMeshBuilder.h"
#include "tests/platform/ui/TestFont.h"
#include "tests/platform/ui/UiFixture.h"

namespace {

using platform::Color;
using platform::Color32;
using platform::Image;
using platform::UiMesh;
using platform::UiMeshBuilder;
using platform::Vec2;
using platform::Vec3;

// Area of the mesh's triangles in the screen plane.
float Area(const UiMesh& mesh) {
  // Half the cross product of two edges is a triangle's area, and the absolute value makes the
  // winding irrelevant. A 200 x 100 rectangle adds up to 10000 + 10000. Overlapping triangles are
  // counted twice, so an image that drew a part double would show up as too large.
  float area = 0.0f;
  // Adding 2 to i, rather than subtracting from the unsigned size, keeps the loop from wrapping
  // round on an empty mesh.
  for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
    const Vec3 a = mesh.vertices[mesh.indices[i]].position;
    const Vec3 b = mesh.vertices[mesh.indices[i + 1]].position;
    const Vec3 c = mesh.vertices[mesh.indices[i + 2]].position;
    area += std::abs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5f;
  }
  return area;
}

// Build starts from a new mesh and builder on each call, so the index counts of two calls can be
// compared directly. It covers the fixture's own canvas only, and without an atlas it produces no
// glyphs.
struct Mesh : testing_support::UiFixture {
  UiMesh Build(platform::GlyphAtlas* atlas = nullptr) {
    UiMesh mesh;
    UiMeshBuilder builder(atlas);
    builder.Add(*canvas, mesh);
    return mesh;
  }
};

TEST_F(Mesh, AButtonsFaceTakesTheTintOfItsState) {
  auto& button = Element("Play", {100, 100, 200, 100}).AddComponent<platform::Button>();
  // The panel's colour is multiplied by the tint of the button's state. Highlighted, 1.0 x 0.5
  // gives 128 and 0.5 x 0.5 gives 64; disabled, only the alpha is halved, to 128.
  button.gameObject().AddComponent<platform::Panel>().color = {1.0f, 0.5f, 0.0f, 1.0f};
  button.colors.highlightedColor = {0.5f, 0.5f, 0.5f, 1.0f};
  button.colors.pressedColor = {0.0f, 1.0f, 1.0f, 1.0f};
  button.colors.disabledColor = {1.0f, 1.0f, 1.0f, 0.5f};
  // The button's panel is the only graphic, so vertex 0 belongs to it. at() throws if the mesh is
  // empty, which fails the test instead of reading past the end.
  auto face = [&] { return Build().vertices.at(0).color; };
  EXPECT_EQ(face(), (Color32{255, 128, 0, 255})) << "normal";
  Hover({150, 150});
  EXPECT_EQ(face(), (Color32{128, 64, 0, 255})) << "highlighted";
  Press({150, 150});
  EXPECT_EQ(face(), (Color32{0, 128, 0, 255})) << "pressed";
  Release({150, 150});
  button.interactable = false;
  EXPECT_EQ(face(), (Color32{255, 128, 0, 128})) << "disabled";
}

TEST_F(Mesh, AFilledImageCoversOnlyItsFilledShare) {
  auto& image = Element("Bar", {0, 0, 200, 100}).AddComponent<Image>();
  image.type = Image::Type::Filled;
  struct Case {
    Image::FillMethod method;
    float amount;
    float area;
  };
  // The whole image is 200 x 100, or 20000. A radial quarter is the top right quadrant, 100 x 50 =
  // 5000; an eighth is the triangle between the centre, the top centre and (150, 0), 50 x 50 / 2 =
  // 1250.
  const Case cases[] = {
      {Image::FillMethod::Horizontal, 0.25f, 5000.0f},
      {Image::FillMethod::Vertical, 0.5f, 10000.0f},
      {Image::FillMethod::Radial360, 0.25f, 5000.0f},   // top-centre round to the right middle
      {Image::FillMethod::Radial360, 0.125f, 1250.0f},  // 45 degrees: to x 150 on the top
      {Image::FillMethod::Radial360, 1.0f, 20000.0f},
      {Image::FillMethod::Radial360, 0.0f, 0.0f},
  };
  for (const Case& c : cases) {
    image.fillMethod = c.method;
    image.SetFillAmount(c.amount);
    EXPECT_NEAR(Area(Build()), c.area, 1.0f) << static_cast<int>(c.method) << " at " << c.amount;
  }
  image.fillMethod = Image::FillMethod::Vertical;
  image.SetFillAmount(0.5f);
  const UiMesh mesh = Build();
  // Area cannot tell which half is filled, so the smallest y is looked up as well. Half of 100
  // filled from below leaves its upper edge at 50.
  float top = 1e9f;
  for (const auto& v : mesh.vertices) top = std::min(top, v.position.y);
  EXPECT_FLOAT_EQ(top, 50.0f) << "a vertical fill grows from the bottom";
}

TEST_F(Mesh, PanelsAndTextShareOneBatchAndTextIsSkippedWithoutAFont) {
  Element("Back", {0, 0, 400, 100}).AddComponent<platform::Panel>();
  auto& label = Element("Label", {0, 0, 400, 100}).AddComponent<platform::Text>();
  label.text = "现金不足";
  Element("Front", {0, 0, 50, 50}).AddComponent<platform::Panel>();
  // This half needs no font, so it comes before the skip and runs on machines that have none.
  const UiMesh bare = Build();
  EXPECT_EQ(bare.indices.size(), 12u) << "two rectangles, no glyphs";

  auto font = testing_support::LoadUiFont();
  TC_SKIP_WITHOUT_FONT(font);
  platform::GlyphAtlas atlas(*font);
  const UiMesh mesh = Build(&atlas);
  // The label has four characters, each a quad of two triangles with six indices, on top of the
  // twelve of the two panels.
  EXPECT_EQ(mesh.indices.size(), 12u + 4 * 6u);
  ASSERT_EQ(mesh.batches.size(), 1u);
  EXPECT_EQ(mesh.batches[0].indexCount, mesh.indices.size());
}

TEST_F(Mesh, APictureIsABatchOfItsOwnInDrawingOrder) {
  Element("Back", {0, 0, 400, 100}).AddComponent<platform::Panel>();
  auto& image = Element("Face", {100, 0, 200, 100}).AddComponent<Image>();
  // A picture needs a source of its own and breaks the batch. Front cannot join Back's batch
  // afterwards, since it would then be drawn before the picture.
  image.sprite = std::make_shared<platform::Texture>("Face", 4, 4);
  Element("Front", {0, 0, 50, 50}).AddComponent<platform::Panel>();
  const UiMesh mesh = Build();
  ASSERT_EQ(mesh.batches.size(), 3u);
  EXPECT_EQ(mesh.batches[0].source.picture, nullptr);
  EXPECT_EQ(mesh.batches[1].source.picture, image.sprite);
  EXPECT_EQ(mesh.batches[2].source.picture, nullptr);
  EXPECT_EQ(mesh.batches[1].firstIndex, 6u);
  EXPECT_EQ(mesh.batches[1].indexCount, 6u);
  // The picture spans the image: its first row at the top.
  const Vec2 corners[] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
  for (int i = 0; i < 4; ++i) {
    // Back took vertices 0 to 3, so the picture's start at 4. They run from the top left
    // clockwise, and v is 1 along the top edge.
    EXPECT_EQ(mesh.vertices[4 + i].uv, corners[i]) << "corner " << i;
  }
}

TEST_F(Mesh, AFocusedInputFieldShowsACaretAfterItsText) {
  auto font = testing_support::LoadUiFont();
  TC_SKIP_WITHOUT_FONT(font);
  platform::GlyphAtlas atlas(*font);
  auto& field = Element("Name", {0, 0, 400, 60}).AddComponent<platform::InputField>();
  auto& shown =
      Element("Shown", {0, 0, 400, 60}, &field.gameObject()).AddComponent<platform::Text>();
  field.textComponent = &shown;
  field.SetText("ab");
  // Counted before the click, so that the difference afterwards is the caret alone: one quad, six
  // indices.
  const size_t unfocused = Build(&atlas).indices.size();
  Click({10, 10});
  ASSERT_TRUE(field.isFocused());
  EXPECT_EQ(Build(&atlas).indices.size(), unfocused + 6u);
}

// A name typed with markup in it shows every character the player typed.
TEST_F(Mesh, AnInputFieldShowsTypedMarkupAsTyped) {
  auto font = testing_support::LoadUiFont();
  TC_SKIP_WITHOUT_FONT(font);
  platform::GlyphAtlas atlas(*font);
  auto& field = Element("Name", {0, 0, 800, 60}).AddComponent<platform::InputField>();
  auto& shown =
      Element("Shown", {0, 0, 800, 60}, &field.gameObject()).AddComponent<platform::Text>();
  field.textComponent = &shown;
  field.SetText("<size=9>ab</size>");
  // The opening tag has 8 characters, the text 2 and the closing tag 7. Were the tags interpreted,
  // only the two letters would be left.
  EXPECT_EQ(Build(&atlas).indices.size(), 17 * 6u) << "seventeen glyphs";
}

TEST_F(Mesh, AWorldCanvasLiesWhereItsObjectIs) {
  auto& world = h.Create("HealthBar").AddComponent<platform::Canvas>();
  world.renderMode = platform::Canvas::RenderMode::WorldSpace;
  auto& rect = world.gameObject().AddComponent<platform::RectTransform>();
  rect.sizeDelta = {200, 20};
  world.transform().SetPosition({10, 3, 5});
  world.transform().SetLocalScale({0.01f, 0.01f, 0.01f});
  world.gameObject().AddComponent<platform::Panel>();
  UiMesh mesh;
  // Called directly because Build only covers the fixture's canvas.
  UiMeshBuilder(nullptr).Add(world, mesh);
  ASSERT_EQ(mesh.vertices.size(), 4u);
  // 200 x 20 units at a scale of 0.01 make 2 m x 0.2 m centred on (10, 3, 5). That gives x from 9
  // to 11 and y from 2.9 to 3.1, with y pointing up in the world, so the top left vertex has the
  // larger y.
  EXPECT_NEAR(mesh.vertices[0].position.x, 9.0f, 1e-4f) << "top left: 1 m left of the centre";
  EXPECT_NEAR(mesh.vertices[0].position.y, 3.1f, 1e-4f) << "and 10 cm up";
  EXPECT_NEAR(mesh.vertices[2].position.x, 11.0f, 1e-4f);
  EXPECT_NEAR(mesh.vertices[2].position.y, 2.9f, 1e-4f);
  EXPECT_NEAR(mesh.vertices[2].position.z, 5.0f, 1e-4f);
  EXPECT_EQ(ui.Raycast({960, 540}), nullptr) << "a world canvas takes no pointer";
}

}  // namespace
