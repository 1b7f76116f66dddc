/*
 * Turns shapes into pixels through signed distances: each shape method describes itself as a
 * distance function, and Paint converts that into coverage and blends the colour in. The picture
 * builds up as floating-point colours in `pixels_`, and Finish copies it into a texture.
 * CachedPicture stands apart from the painter and keeps finished textures by name for as long as
 * the program runs.
 */
#include "scenes/gameplay/PixelPainter.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace game::scene {
namespace {

using platform::Color;
using platform::Vec2;

// The clamp keeps the nearest point between the ends, which gives strokes round caps. When both
// ends coincide, t stays 0 instead of dividing by zero, and the stroke becomes a dot.
float SegmentDistance(Vec2 p, Vec2 a, Vec2 b) {
  const Vec2 ab = b - a;
  const float length2 = glm::dot(ab, ab);
  const float t = length2 > 0.0f ? std::clamp(glm::dot(p - a, ab) / length2, 0.0f, 1.0f) : 0.0f;
  return glm::length(p - (a + ab * t));
}

Vec2 OnCircle(Vec2 centre, float radius, float degrees) {
  const float a = glm::radians(degrees);
  return centre + Vec2(std::cos(a), std::sin(a)) * radius;
}

// Straight alpha: `top` laid over `under`.
Color Over(Color under, Color top) {
  // Each colour counts by its own alpha, so a clear pixel adds none of its colour: white at 0.5
  // over clear ink gives pure white at alpha 0.5.
  const float alpha = top.a + under.a * (1.0f - top.a);
  // With both layers clear there is nothing to divide by, and the pixel keeps the edge colour it
  // carries.
  if (alpha <= 0.0f) return under;
  auto mix = [&](float t, float u) { return (t * top.a + u * under.a * (1.0f - top.a)) / alpha; };
  return {mix(top.r, under.r), mix(top.g, under.g), mix(top.b, under.b), alpha};
}

}  // namespace

// Sizes below 1 become 1. `pixels_` is sized from `width_` and `height_`, so those two must stay
// declared before it.
PixelPainter::PixelPainter(int width, int height, Color edge)
    : width_(std::max(width, 1)),
      height_(std::max(height, 1)),
      pixels_(static_cast<size_t>(width_) * static_cast<size_t>(height_),
              Color{edge.r, edge.g, edge.b, 0.0f}) {}

void PixelPainter::Paint(const std::function<float(Vec2)>& distance, Color color) {
  for (int y = 0; y < height_; ++y) {
    for (int x = 0; x < width_; ++x) {
      // Measured at the pixel's centre: a distance of -0.5 or less covers it fully, 0 covers half
      // and 0.5 or more nothing.
      const float cover = std::clamp(0.5f - distance({x + 0.5f, y + 0.5f}), 0.0f, 1.0f);
      if (cover <= 0.0f) continue;
      Color& pixel =
          pixels_[static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)];
      pixel = Over(pixel, {color.r, color.g, color.b, color.a * cover});
    }
  }
}

void PixelPainter::Disc(Vec2 centre, float radius, Color color) {
  Paint([=](Vec2 p) { return glm::length(p - centre) - radius; }, color);
}

void PixelPainter::Ring(Vec2 centre, float radius, float halfWidth, Color color) {
  Paint([=](Vec2 p) { return std::abs(glm::length(p - centre) - radius) - halfWidth; }, color);
}

void PixelPainter::Arc(Vec2 centre, float radius, float fromDegrees, float toDegrees,
                       float halfWidth, Color color) {
  // Worked out once here, since the lambda runs for every pixel of the canvas.
  const Vec2 start = OnCircle(centre, radius, fromDegrees);
  const Vec2 end = OnCircle(centre, radius, toDegrees);
  Paint(
      [=](Vec2 p) {
        const Vec2 d = p - centre;
        float degrees = glm::degrees(std::atan2(d.y, d.x));
        if (degrees < fromDegrees) degrees += 360.0f;
        const float along = degrees <= toDegrees
                                ? std::abs(glm::length(d) - radius)
                                : std::min(glm::length(p - start), glm::length(p - end));
        return along - halfWidth;
      },
      color);
}

void PixelPainter::Stroke(Vec2 from, Vec2 to, float halfWidth, Color color) {
  Paint([=](Vec2 p) { return SegmentDistance(p, from, to) - halfWidth; }, color);
}

// Measures the distance to a box shrunk by the corner radius, then takes the radius off again,
// which rounds the corners. A 38 x 16 box with radius 4 has an inner half-size of 15 x 4. The
// radius should not exceed half the shorter side, or `inner` goes negative.
void PixelPainter::RoundedBox(const platform::Rect& box, float cornerRadius, Color color) {
  const Vec2 centre{box.x + box.width * 0.5f, box.y + box.height * 0.5f};
  const Vec2 inner = Vec2(box.width, box.height) * 0.5f - Vec2(cornerRadius);
  Paint(
      [=](Vec2 p) {
        const Vec2 q = glm::abs(p - centre) - inner;
        // The first term counts outside the inner box and the second inside it; at least one of
        // them is always zero.
        return glm::length(glm::max(q, Vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) -
               cornerRadius;
      },
      color);
}

// Leaves the painter unchanged. Pixels are copied in the order they are held, rows from the top.
std::shared_ptr<platform::Texture> PixelPainter::Finish(std::string name) const {
  auto texture = std::make_shared<platform::Texture>(std::move(name), width_, height_);
  texture->pixels.reserve(pixels_.size());
  for (const Color& pixel : pixels_) texture->pixels.push_back(platform::ToColor32(pixel));
  return texture;
}

// The name is the only key: `paint` is ignored once a picture exists, so the name must tell apart
// everything that affects the result. A null result is not kept as a picture, and the next call
// paints again.
std::shared_ptr<platform::Texture> CachedPicture(
    const std::string& name, const std::function<std::shared_ptr<platform::Texture>()>& paint) {
  static std::map<std::string, std::shared_ptr<platform::Texture>> painted;
  // References into a std::map survive later insertions, so `slot` stays valid even if `paint`
  // asks for another picture.
  std::shared_ptr<platform::Texture>& slot = painted[name];
  if (!slot) slot = paint();
  return slot;
}

}  // namespace game::scene
