// Shapes painted into a picture: each covers the pixels inside it in its
// colour, leaves those outside clear, blends its edge, and lies over what was
// painted before.

#include <gtest/gtest.h>

#include <functional>

#include "scenes/gameplay/PixelPainter.h"

namespace {

using game::scene::PixelPainter;
using platform::Color;
using platform::Color32;
using platform::Vec2;

constexpr int kSize = 40;
constexpr Color kRed{1.0f, 0.0f, 0.0f, 1.0f};

// Pixels are stored row by row: in a picture 40 wide, (20, 5) is entry 5 * 40 + 20 = 220. There is
// no range check, so the caller keeps x and y inside.
Color32 At(const platform::Texture& picture, int x, int y) {
  return picture.pixels[static_cast<size_t>(y * picture.width + x)];
}

TEST(PixelPainter, EachShapeCoversItsInsideOnlyWithASoftEdge) {
  struct Case {
    const char* shape;
    std::function<void(PixelPainter&)> paint;
    // Pixels; shapes are placed on pixel centres (x.5), so the edge pixel's
    // centre lies on the outline.
    Vec2 inside, outside, edge;
  };
  const Case cases[] = {
      {"disc",
       [](PixelPainter& p) {
         // Pixel 30 has its centre at 30.5, exactly 10 from 20.5, so the outline cuts it in half.
         p.Disc({20.5f, 20.5f}, 10, kRed);
       },
       {20, 20},
       {20, 5},
       {30, 20}},
      {"ring",
       [](PixelPainter& p) {
         // The edge pixel is 14 from the centre, 12 + 2, so the last number is half the ring's
         // width.
         p.Ring({20.5f, 20.5f}, 12, 2, kRed);
       },
       {32, 20},
       {20, 20},
       {34, 20}},
      {"stroke",
       [](PixelPainter& p) {
         p.Stroke({5.5f, 20.5f}, {35.5f, 20.5f}, 3, kRed);
       },
       {20, 22},
       {20, 28},
       {20, 23}},
      {"arc, lower half",
       [](PixelPainter& p) {
         // y grows downwards, so 0 to 180 degrees sweeps the half with the larger y.
         p.Arc({20.5f, 20.5f}, 12, 0, 180, 2, kRed);
       },
       {20, 32},
       {20, 8},
       {20, 34}},
      {"rounded box",
       [](PixelPainter& p) {
         // The outside pixel sits at the box's corner, which the rounding of radius 6 cuts away.
         p.RoundedBox({5.5f, 10.5f, 30, 20}, 6, kRed);
       },
       {20, 20},
       {5, 10},
       {20, 30}},
  };
  for (const Case& c : cases) {
    PixelPainter painter(kSize, kSize, Color::black);
    c.paint(painter);
    const auto picture = painter.Finish(c.shape);
    ASSERT_EQ(picture->pixels.size(), static_cast<size_t>(kSize * kSize));
    auto pixel = [&](Vec2 at) {
      return At(*picture, static_cast<int>(at.x), static_cast<int>(at.y));
    };
    EXPECT_EQ(pixel(c.inside), (Color32{255, 0, 0, 255})) << c.shape;
    EXPECT_EQ(pixel(c.outside).a, 0) << c.shape;
    const int edge = pixel(c.edge).a;
    // Half coverage gives an alpha near 128; the bounds leave room for different ways of softening
    // the edge.
    EXPECT_GT(edge, 64) << c.shape;
    EXPECT_LT(edge, 192) << c.shape;
  }
}

TEST(PixelPainter, LaterShapesLieOverEarlierOnesAndClearPixelsKeepTheEdgeColour) {
  PixelPainter painter(kSize, kSize, {0.0f, 0.0f, 1.0f, 1.0f});
  painter.Disc({20, 20}, 15, kRed);
  // Half of 255 is 127.5, which rounds to 128 in both red and green, while alpha stays full over
  // the opaque disc.
  painter.Disc({20, 20}, 5, {0.0f, 1.0f, 0.0f, 0.5f});
  const auto picture = painter.Finish("layers");
  EXPECT_EQ(At(*picture, 20, 20), (Color32{128, 128, 0, 255})) << "half green over red";
  // About 10.5 from the centre: outside the small disc, inside the large one.
  EXPECT_EQ(At(*picture, 20, 30), (Color32{255, 0, 0, 255}));
  EXPECT_EQ(At(*picture, 0, 0), (Color32{0, 0, 255, 0}));
}

}  // namespace
