/*
 * Paints two fixed 640 x 360 pictures, each on its first request, and keeps them in function
 * statics for the rest of the run. The badge is built in one go, while the game's picture is
 * layered from back to front: sky and ground, road, then car. The sky and the road share a horizon
 * at 0.55 of the height, y 198, so a change to one must be made in the other.
 */
#include "scenes/start/StartPictures.h"

#include <cmath>

#include "scenes/gameplay/PixelPainter.h"

namespace game::scene {
namespace {

using platform::Color;
using platform::Vec2;

constexpr float kW = static_cast<float>(kStartPictureWidth);
constexpr float kH = static_cast<float>(kStartPictureHeight);
constexpr Color kNight{0.04f, 0.05f, 0.08f, 1.0f};
constexpr Color kPlate{0.1f, 0.12f, 0.16f, 1.0f};
constexpr Color kOrange{0.95f, 0.6f, 0.1f, 1.0f};
constexpr Color kSilver{0.85f, 0.87f, 0.9f, 1.0f};

std::shared_ptr<platform::Texture> PaintCompany() {
  PixelPainter paint(kStartPictureWidth, kStartPictureHeight, kNight);
  paint.RoundedBox({0.0f, 0.0f, kW, kH}, 0.0f, kNight);
  paint.RoundedBox({170.0f, 30.0f, 300.0f, 300.0f}, 48.0f, kPlate);
  const Vec2 hub{kW * 0.5f, kH * 0.5f};
  paint.Ring(hub, 110.0f, 14.0f, kOrange);
  // With y growing downward, 90 degrees points straight down and 210 and 330 point up to the left
  // and right.
  for (float degrees : {90.0f, 210.0f, 330.0f}) {
    const float radians = degrees * 3.14159265f / 180.0f;
    paint.Stroke(hub, hub + Vec2{std::cos(radians), std::sin(radians)} * 100.0f, 10.0f, kSilver);
  }
  // Painted after the spokes to cover the point where they meet.
  paint.Disc(hub, 30.0f, kOrange);
  paint.Disc(hub, 14.0f, kPlate);
  return paint.Finish("CompanyPicture");
}

void PaintSky(PixelPainter& paint) {
  constexpr int kBands = 12;
  for (int band = 0; band < kBands; ++band) {
    const float t = static_cast<float>(band) / (kBands - 1);
    const Color sky{0.12f + 0.8f * t, 0.1f + 0.35f * t, 0.3f - 0.15f * t, 1.0f};
    const float top = kH * 0.55f * t;
    // Each band reaches from its own top to just past the horizon and the next paints over its
    // lower part, so no gap can open between them.
    paint.RoundedBox({0.0f, top, kW, kH * 0.55f - top + 1.0f}, 0.0f, sky);
  }
  paint.Disc({kW * 0.5f, kH * 0.55f}, 60.0f, Color{1.0f, 0.75f, 0.3f, 1.0f});
  // The ground comes after the sun, whose centre lies on the horizon, and so hides its lower half.
  paint.RoundedBox({0.0f, kH * 0.55f, kW, kH * 0.45f}, 0.0f, Color{0.08f, 0.1f, 0.09f, 1.0f});
}

void PaintRoad(PixelPainter& paint) {
  constexpr Color kAsphalt{0.2f, 0.2f, 0.23f, 1.0f};
  const Vec2 vanishing{kW * 0.5f, kH * 0.55f};
  for (float x = -120.0f; x <= kW + 120.0f; x += 8.0f) {
    // Squeezes x from -120..760 to 78..562 at the bottom edge, which puts the stroke ends 4.4
    // apart, close enough for strokes of 5 to merge into solid tarmac.
    const float spread = (x - kW * 0.5f) * 0.55f + kW * 0.5f;
    paint.Stroke(vanishing, {spread, kH}, 5.0f, kAsphalt);
  }
  for (float y = kH * 0.6f; y < kH; y += 26.0f) {
    // Dashes grow with their distance below the horizon: about 3 long at y 216 and 27 at y 346.
    const float length = (y - kH * 0.55f) * 0.18f;
    paint.Stroke({kW * 0.5f, y}, {kW * 0.5f, y + length}, length * 0.12f + 1.0f, kSilver);
  }
}

void PaintCar(PixelPainter& paint) {
  constexpr Color kBody{0.85f, 0.15f, 0.12f, 1.0f};
  constexpr Color kGlass{0.2f, 0.3f, 0.4f, 1.0f};
  constexpr Color kTyre{0.05f, 0.05f, 0.06f, 1.0f};
  const float bottom = kH - 75.0f;
  paint.RoundedBox({kW * 0.5f - 110.0f, bottom - 70.0f, 220.0f, 60.0f}, 16.0f, kBody);
  // The cabin overlaps the body by 10 so that the two read as one shape.
  paint.RoundedBox({kW * 0.5f - 70.0f, bottom - 110.0f, 140.0f, 50.0f}, 14.0f, kBody);
  paint.RoundedBox({kW * 0.5f - 58.0f, bottom - 102.0f, 116.0f, 36.0f}, 10.0f, kGlass);
  for (float side : {-1.0f, 1.0f}) {
    paint.RoundedBox({kW * 0.5f + side * 80.0f - 22.0f, bottom - 20.0f, 44.0f, 26.0f}, 6.0f, kTyre);
    paint.Disc({kW * 0.5f + side * 82.0f, bottom - 50.0f}, 10.0f, Color{1.0f, 0.85f, 0.4f, 1.0f});
  }
}

std::shared_ptr<platform::Texture> PaintGame() {
  PixelPainter paint(kStartPictureWidth, kStartPictureHeight, kNight);
  PaintSky(paint);
  PaintRoad(paint);
  PaintCar(paint);
  return paint.Finish("GamePicture");
}

}  // namespace

std::shared_ptr<platform::Texture> CompanyPicture() {
  static const std::shared_ptr<platform::Texture> picture = PaintCompany();
  return picture;
}

std::shared_ptr<platform::Texture> GamePicture() {
  static const std::shared_ptr<platform::Texture> picture = PaintGame();
  return picture;
}

}  // namespace game::scene
