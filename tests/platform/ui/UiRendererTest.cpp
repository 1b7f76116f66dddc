// The UI drawn with OpenGL in a hidden window and read back: a button's face
// in its colour and in its pressed look, text pixels inside the text's box,
// an image's picture in its own pixels (whole, filled, tinted), a
// world-space canvas through a camera, no font without a crash, and no GL
// object left behind.

#include <gtest/gtest.h>

#include <epoxy/gl.h>

#include <array>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/render/gl/GlLiveCounts.h"
#include "platform/ui/Button.h"
#include "platform/ui/GlyphAtlas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Panel.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiRenderer.h"
#include "tests/platform/ui/UiFixture.h"
#include "tests/support/GlContext.h"

namespace {

using platform::Color;
using platform::Rect;
using platform::UiRenderer;
using testing_support::GlContext;

// Edge of the square window, of the read-back image and of the canvas; the pixel positions in the
// tests below assume 128.
constexpr int kSize = 128;

using Pixel = std::array<uint8_t, 4>;

// Needs a current GL context whenever it draws or reads back. The tests therefore create the
// context first and the renderer after it, so that the renderer is destroyed while the context
// still exists.
struct Drawn : testing_support::UiFixture {
  Drawn() { canvas->referenceResolution = {kSize, kSize}; }  // one unit a pixel

  // The window's pixels after the UI is drawn over black; rows top down.
  std::vector<Pixel> Draw(UiRenderer& renderer) {
    // Alpha is cleared to 1, so a pixel that nothing was drawn on reads back as {0, 0, 0, 255}.
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    renderer.DrawOverlay(h.runtime, kSize, kSize);
    return ReadBack();
  }
  static std::vector<Pixel> ReadBack() {
    std::vector<Pixel> bottomUp(kSize * kSize);
    // Four bytes a pixel keep every row a multiple of four bytes, so OpenGL's default pack
    // alignment adds no padding and the buffer is exactly kSize * kSize pixels.
    glReadPixels(0, 0, kSize, kSize, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    std::vector<Pixel> rows(bottomUp.size());
    for (int y = 0; y < kSize; ++y) {
      // OpenGL returns the bottom row first. Row 0 of the result is taken from row 127 of the
      // buffer, which makes y run downwards as it does in the canvas.
      for (int x = 0; x < kSize; ++x) rows[y * kSize + x] = bottomUp[(kSize - 1 - y) * kSize + x];
    }
    return rows;
  }
  // There is no bounds check: x and y must lie in 0 to kSize - 1.
  static Pixel At(const std::vector<Pixel>& pixels, int x, int y) { return pixels[y * kSize + x]; }
  // Within a few steps a channel: a picture is filtered between its texels.
  static bool Near(Pixel a, Pixel b) {
    for (size_t i = 0; i < a.size(); ++i) {
      // Compared as int so that the difference can be negative. The margin also covers the
      // rounding of half tints, where 0.5 * 255 may come back as 127 or 128.
      if (std::abs(int{a[i]} - int{b[i]}) > 6) return false;
    }
    return true;
  }
  // Pixels brighter than a faint edge, inside and outside a rectangle.
  static std::pair<int, int> Lit(const std::vector<Pixel>& pixels, Rect box) {
    int inside = 0;
    int outside = 0;
    for (int y = 0; y < kSize; ++y) {
      for (int x = 0; x < kSize; ++x) {
        if (At(pixels, x, y)[0] < 64) continue;
        (box.Contains({x + 0.5f, y + 0.5f}) ? inside : outside) += 1;
      }
    }
    return {inside, outside};
  }
};

TEST_F(Drawn, AButtonReadsBackInItsColourAndInItsPressedLook) {
  GlContext gl(kSize, kSize);
  TC_SKIP_WITHOUT_GL(gl);
  UiRenderer renderer;
  auto& button = Element("Go", {32, 32, 64, 64}).AddComponent<platform::Button>();
  // The panel is the button's face, and the button's state colour multiplies it: red times the
  // black pressedColor gives black.
  button.gameObject().AddComponent<platform::Panel>().color = {1.0f, 0.0f, 0.0f, 1.0f};
  button.colors.pressedColor = {0.0f, 0.0f, 0.0f, 1.0f};

  std::vector<Pixel> pixels = Draw(renderer);
  EXPECT_EQ(At(pixels, 64, 64), (Pixel{255, 0, 0, 255}));
  EXPECT_EQ(At(pixels, 20, 64), (Pixel{0, 0, 0, 255})) << "outside the button";
  EXPECT_EQ(renderer.drawCalls(), 1);

  // Press runs a frame, which lets the event system see the pointer before the next Draw. The
  // button spans 32 to 96 both ways, so (64, 64) is its middle.
  Press({64, 64});
  pixels = Draw(renderer);
  EXPECT_EQ(At(pixels, 64, 64), (Pixel{0, 0, 0, 255})) << "pressed: tinted black";
}

// Four texels, red and green on the top row, blue and white below.
std::shared_ptr<platform::Texture> Quarters() {
  auto picture = std::make_shared<platform::Texture>("Quarters", 2, 2);
  // Rows go from the top down. Stretched over the 128-pixel window, each texel covers 64 x 64
  // pixels with its centre at 32 or 96, which is why the image test samples there.
  picture->pixels = {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {255, 255, 255, 255}};
  return picture;
}

TEST_F(Drawn, AnImageShowsItsPictureTheRightWayUpTintedAndFilled) {
  GlContext gl(kSize, kSize);
  TC_SKIP_WITHOUT_GL(gl);
  UiRenderer renderer;
  auto& image = Element("Picture", {0, 0, kSize, kSize}).AddComponent<platform::Image>();
  constexpr Pixel kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kBlue{0, 0, 255, 255},
      kWhite{255, 255, 255, 255}, kBlack{0, 0, 0, 255}, kHalfWhite{128, 128, 128, 255};
  struct Case {
    const char* what;
    float fill;  // a horizontal fill; 1 is the whole picture
    Color tint;
    Pixel topLeft, topRight, bottomLeft, bottomRight;
  };
  const Case cases[] = {
      {"whole", 1.0f, Color::white, kRed, kGreen, kBlue, kWhite},
      {"left half filled", 0.5f, Color::white, kRed, kBlack, kBlue, kBlack},
      {"tinted half grey",
       1.0f,
       {0.5f, 0.5f, 0.5f, 1.0f},
       Pixel{128, 0, 0, 255},
       Pixel{0, 128, 0, 255},
       Pixel{0, 0, 128, 255},
       kHalfWhite},
  };
  image.sprite = Quarters();
  image.type = platform::Image::Type::Filled;
  for (const Case& c : cases) {
    // At 0.5 the picture is cut at x 64, not squeezed: x 96 shows the black background while x 32
    // keeps the full red of its texel. Squeezed into the left half, it would show a blend of red
    // and green at x 32.
    image.SetFillAmount(c.fill);
    image.color = c.tint;
    const std::vector<Pixel> pixels = Draw(renderer);
    // Pixel 32 has its centre at 32.5, which is 0.5 / 64 of a texel off the texel's centre.
    // Filtering mixes in under 1 % of the neighbour, about 2 steps of 255 along each axis and
    // within what Near allows.
    EXPECT_PRED2(Near, At(pixels, 32, 32), c.topLeft) << c.what;
    EXPECT_PRED2(Near, At(pixels, 96, 32), c.topRight) << c.what;
    EXPECT_PRED2(Near, At(pixels, 32, 96), c.bottomLeft) << c.what;
    EXPECT_PRED2(Near, At(pixels, 96, 96), c.bottomRight) << c.what;
  }
  // This texture has a size but its pixels are never filled in, so the image must fall back to its
  // plain colour. The fill goes back to 1 because the sample at x 96 lies in the half that 0.5
  // would cut off.
  image.sprite = std::make_shared<platform::Texture>("No pixels", 2, 2);
  image.SetFillAmount(1.0f);
  image.color = Color::green;
  EXPECT_EQ(At(Draw(renderer), 96, 96), kGreen) << "without pixels: a rectangle in its colour";
}

TEST_F(Drawn, ChineseTextLightsPixelsInsideItsBoxOnly) {
  GlContext gl(kSize, kSize);
  TC_SKIP_WITHOUT_GL(gl);
  UiRenderer renderer;
  // The renderer looks for the font itself when it is built, so this can only be asked afterwards.
  if (!renderer.hasFont()) GTEST_SKIP() << "wqy-microhei.ttc is not installed";
  const Rect box{4, 40, 120, 40};
  auto& label = Element("Notice", box).AddComponent<platform::Text>();
  label.text = "现金不足";
  // Four characters of about 24 pixels take some 96 of the box's 120, so the text stays on one
  // line.
  label.fontSize = 24;
  label.alignment = platform::TextAnchor::MiddleCenter;

  const auto [inside, outside] = Lit(Draw(renderer), box);
  EXPECT_GT(inside, 150) << "four characters of ink";
  EXPECT_EQ(outside, 0);
  // All four glyphs lie on one atlas page, so they go out in a single draw call.
  EXPECT_EQ(renderer.drawCalls(), 1);
}

TEST_F(Drawn, WithoutAFontTextIsLeftOutAndTheRestIsDrawn) {
  GlContext gl(kSize, kSize);
  TC_SKIP_WITHOUT_GL(gl);
  platform::UiRendererSettings settings;
  settings.fontName = "no-such-font.ttc";
  UiRenderer renderer(settings);
  EXPECT_FALSE(renderer.hasFont());
  // The missing font is reported once, when the renderer is built, and nothing has been drawn at
  // this point.
  EXPECT_EQ(h.log->ErrorLines(),
            std::vector<std::string>{"No UI font: no-such-font.ttc was not found under the "
                                     "system font folders; texts are not drawn"});
  // The panel covers the left half and the label the whole window. The sample at (10, 10) shows
  // that the panel is still drawn, and the one at (100, 64) lies under the label alone, where the
  // background must remain.
  Element("Back", {0, 0, 64, 128}).AddComponent<platform::Panel>().color = Color::green;
  Element("Label", {0, 0, 128, 128}).AddComponent<platform::Text>().text = "已被摧毁";
  const std::vector<Pixel> pixels = Draw(renderer);
  EXPECT_EQ(At(pixels, 10, 10), (Pixel{0, 255, 0, 255}));
  EXPECT_EQ(At(pixels, 100, 64), (Pixel{0, 0, 0, 255}));
}

TEST_F(Drawn, AWorldCanvasIsPlacedByTheCamerasViewProjection) {
  GlContext gl(kSize, kSize);
  TC_SKIP_WITHOUT_GL(gl);
  UiRenderer renderer;
  auto& bar = h.Create("HealthBar").AddComponent<platform::Canvas>();
  bar.renderMode = platform::Canvas::RenderMode::WorldSpace;
  // 100 x 20 canvas units at a scale of 0.01 make a bar of 1 x 0.2 world units. At distance 5 a 60
  // degree view is 2 * 5 * tan(30°) = 5.77 units high, so a unit is about 22 pixels and the bar
  // about 22 x 4 around the centre.
  bar.gameObject().AddComponent<platform::RectTransform>().sizeDelta = {100, 20};
  bar.transform().SetPosition({0.0f, 0.0f, 5.0f});
  bar.transform().SetLocalScale({0.01f, 0.01f, 0.01f});
  bar.gameObject().AddComponent<platform::Panel>().color = Color::blue;

  // +Z forward, +Y up: a left-handed view from the origin.
  const glm::mat4 view =
      glm::lookAtLH(glm::vec3(0.0f), glm::vec3(0.0f, 0.0f, 1.0f), glm::vec3(0.0f, 1.0f, 0.0f));
  // The NO variant maps depth to -1 to 1, OpenGL's default clip range.
  const glm::mat4 projection = glm::perspectiveLH_NO(glm::radians(60.0f), 1.0f, 0.3f, 100.0f);
  // DrawWorld is given no window size, so the viewport is set here, and the target cleared, before
  // the call.
  glViewport(0, 0, kSize, kSize);
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  renderer.DrawWorld(h.runtime, projection * view);
  const std::vector<Pixel> pixels = ReadBack();
  EXPECT_EQ(At(pixels, 64, 64), (Pixel{0, 0, 255, 255})) << "straight ahead";
  EXPECT_EQ(At(pixels, 64, 20), (Pixel{0, 0, 0, 255})) << "a 20 cm bar is thin at 5 m";
  EXPECT_EQ(At(pixels, 5, 64), (Pixel{0, 0, 0, 255})) << "a 1 m bar does not reach the edge";

  renderer.DrawOverlay(h.runtime, kSize, kSize);
  // The fixture's own canvas is an overlay but holds no elements, so any draw call here would come
  // from the bar.
  EXPECT_EQ(renderer.drawCalls(), 0) << "the overlay leaves world canvases out";
}

TEST_F(Drawn, NearerWorldCanvasesLieOverFartherOnesWhateverTheirOrder) {
  GlContext gl(kSize, kSize);
  TC_SKIP_WITHOUT_GL(gl);
  UiRenderer renderer;
  // Created nearest first, so the hierarchy order alone would draw them the wrong way round.
  struct Card {
    float distance;
    Color color;
  };
  for (const Card& card :
       {Card{4.0f, Color::red}, Card{6.0f, Color::green}, Card{8.0f, Color::blue}}) {
    // Hides the fixture's member of the same name; the overlay canvas is not touched.
    auto& canvas = h.Create("Card").AddComponent<platform::Canvas>();
    canvas.renderMode = platform::Canvas::RenderMode::WorldSpace;
    canvas.gameObject().AddComponent<platform::RectTransform>().sizeDelta = {100, 100};
    // All three cards are centred on the view axis and differ only in distance, so each covers the
    // middle pixel, at about 28, 18 and 14 pixels wide. Drawn in order of creation with no regard
    // to distance, the last one, blue, would be on top.
    canvas.transform().SetPosition({0.0f, 0.0f, card.distance});
    canvas.transform().SetLocalScale({0.01f, 0.01f, 0.01f});
    canvas.gameObject().AddComponent<platform::Panel>().color = card.color;
  }
  const glm::mat4 view =
      glm::lookAtLH(glm::vec3(0.0f), glm::vec3(0.0f, 0.0f, 1.0f), glm::vec3(0.0f, 1.0f, 0.0f));
  const glm::mat4 projection = glm::perspectiveLH_NO(glm::radians(60.0f), 1.0f, 0.3f, 100.0f);
  glViewport(0, 0, kSize, kSize);
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  renderer.DrawWorld(h.runtime, projection * view);
  EXPECT_EQ(At(ReadBack(), 64, 64), (Pixel{255, 0, 0, 255})) << "the nearest card is on top";
}

TEST_F(Drawn, GlyphPagesPicturesAndBuffersAreAllReleased) {
  GlContext gl(kSize, kSize);
  TC_SKIP_WITHOUT_GL(gl);
  // Counted after the context is made and before the renderer, so the difference is what the
  // renderer itself creates.
  const int before = platform::gl::LiveTotal();
  {
    // The inner block ends the renderer's life before the final count, while the context is still
    // current.
    platform::UiRendererSettings settings;
    // A page of 64 pixels holds about nine glyphs of 20 x 20, and the label has 14 different
    // characters, so a second page is needed.
    settings.atlasPageSize = 64;
    UiRenderer renderer(settings);
    if (!renderer.hasFont()) GTEST_SKIP() << "wqy-microhei.ttc is not installed";
    auto& label = Element("Many", {0, 0, 128, 128}).AddComponent<platform::Text>();
    label.text = "已被摧毁现金不足名次自由驾驶";
    label.fontSize = 20;
    auto& picture = Element("Picture", {0, 0, 32, 32}).AddComponent<platform::Image>();
    picture.sprite = Quarters();
    Draw(renderer);
    EXPECT_GT(renderer.atlas()->pages().size(), 1u);
    // One call for each glyph page and one for the picture: what shares a texture is drawn
    // together.
    EXPECT_EQ(renderer.drawCalls(), static_cast<int>(renderer.atlas()->pages().size()) + 1);
    EXPECT_GT(platform::gl::LiveTotal(), before);
    const int withPicture = platform::gl::LiveTotal();
    // The sprite was the only owner of the picture. The renderer must not keep it alive, and the
    // next Draw releases its GL texture, hence exactly one object fewer.
    picture.sprite.reset();
    Draw(renderer);
    EXPECT_EQ(platform::gl::LiveTotal(), withPicture - 1) << "a picture nothing holds is let go";
  }
  EXPECT_EQ(platform::gl::LiveTotal(), before);
}

}  // namespace
