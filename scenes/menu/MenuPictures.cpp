/*
 * Paints the lock and the mode cards' pictures out of strokes, discs and boxes on a PixelPainter.
 * Later shapes cover earlier ones, so backgrounds come first and details last. ModePicture picks a
 * name and a paint function by vehicle kind, then hands CachedPicture a callback that does the
 * painting; Race and Checkpoint both start from the shared Road.
 */
#include "scenes/menu/MenuPictures.h"

#include <string>

#include "scenes/gameplay/PixelPainter.h"

namespace game::scene {
namespace {

using platform::Color;
using platform::Vec2;

constexpr int kLockSize = 64;
constexpr int kPictureWidth = 240;  // the card's 480 x 150 box, halved
constexpr int kPictureHeight = 75;

constexpr Color kInk{0.12f, 0.09f, 0.08f, 1.0f};
constexpr Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};
constexpr Color kSteel{0.78f, 0.8f, 0.84f, 1.0f};
constexpr Color kGold{1.0f, 0.8f, 0.15f, 1.0f};
constexpr Color kSky{0.2f, 0.32f, 0.5f, 1.0f};
constexpr Color kGrass{0.2f, 0.42f, 0.22f, 1.0f};
constexpr Color kTarmac{0.28f, 0.29f, 0.32f, 1.0f};
constexpr Color kNight{0.07f, 0.08f, 0.14f, 1.0f};
constexpr Color kRed{0.95f, 0.15f, 0.12f, 1.0f};
constexpr Color kBlue{0.2f, 0.45f, 1.0f, 1.0f};
constexpr Color kOrange{0.95f, 0.6f, 0.1f, 1.0f};

// Sky over grass with a road running to the horizon's middle.
void Road(PixelPainter& p) {
  p.RoundedBox({0, 0, kPictureWidth, kPictureHeight}, 0, kSky);
  p.RoundedBox({0, 30, kPictureWidth, kPictureHeight - 30}, 0, kGrass);
  // One flat stroke a row makes the perspective: the half width is 6 at y 30 and 76.4 at y 74, all
  // centred on x 120.
  for (float y = 30.0f; y < kPictureHeight; y += 1.0f) {
    const float half = 6.0f + (y - 30.0f) * 1.6f;
    p.Stroke({120 - half, y}, {120 + half, y}, 0.6f, kTarmac);
  }
  for (float y = 36.0f; y < kPictureHeight; y += 12.0f) {
    p.Stroke({120, y}, {120, y + 5}, 0.6f + (y - 30.0f) * 0.04f, kWhite);
  }
}

void Race(PixelPainter& p) {
  Road(p);
  p.Stroke({176, 12}, {176, 62}, 1.5f, kInk);  // the flag's pole
  constexpr float kSquare = 7.0f;
  for (int row = 0; row < 3; ++row) {
    for (int col = 0; col < 5; ++col) {
      // Neighbouring squares differ by one in row + col, so the colours alternate both ways,
      // starting with white at the top left.
      const Color c = (row + col) % 2 == 0 ? kWhite : kInk;
      p.RoundedBox({178 + col * kSquare, 12 + row * kSquare, kSquare, kSquare}, 0, c);
    }
  }
}

void Chase(PixelPainter& p) {
  p.RoundedBox({0, 0, kPictureWidth, kPictureHeight}, 0, kNight);
  // The glows go down before the base and lamps, which must cover their middles and leave just a
  // halo.
  p.Disc({92, 34}, 30, {kRed.r, kRed.g, kRed.b, 0.3f});
  p.Disc({148, 34}, 30, {kBlue.r, kBlue.g, kBlue.b, 0.3f});
  p.RoundedBox({78, 40, 84, 22}, 6, kInk);  // the light's base
  p.RoundedBox({84, 22, 34, 22}, 8, kRed);  // and its two lamps
  p.RoundedBox({122, 22, 34, 22}, 8, kBlue);
  p.Disc({94, 29}, 4, {1.0f, 1.0f, 1.0f, 0.6f});  // shine
  p.Disc({132, 29}, 4, {1.0f, 1.0f, 1.0f, 0.6f});
}

void Checkpoint(PixelPainter& p) {
  Road(p);
  p.Stroke({84, 20}, {84, 68}, 3.0f, kOrange);  // the gate's posts
  p.Stroke({156, 20}, {156, 68}, 3.0f, kOrange);
  p.RoundedBox({78, 10, 84, 16}, 4, kOrange);  // and its banner
  // Five dots, at x 90, 104, 118, 132 and 146, along the middle of the banner.
  for (float x = 90.0f; x < 155.0f; x += 14.0f) p.Disc({x, 18}, 3, kInk);
}

}  // namespace

std::shared_ptr<platform::Texture> LevelLock() {
  return CachedPicture("Level lock", [] {
    PixelPainter lock(kLockSize, kLockSize, kInk);
    // Each ink shape is a wider copy laid under its coloured one, and what sticks out becomes the
    // outline: the body's 40 x 28 box leaves 2 units around the 36 x 24 gold one.
    lock.Arc({32, 26}, 13, 180, 360, 4.5f, kInk);
    lock.Arc({32, 26}, 13, 180, 360, 2.5f, kSteel);  // the shackle
    // The legs carry on from the arc's ends at 32 - 13 and 32 + 13, down to y 32, where the body
    // painted next hides their ends.
    lock.Stroke({19, 26}, {19, 32}, 2.5f, kSteel);
    lock.Stroke({45, 26}, {45, 32}, 2.5f, kSteel);
    lock.RoundedBox({12, 30, 40, 28}, 6, kInk);
    lock.RoundedBox({14, 32, 36, 24}, 5, kGold);  // the body and its keyhole
    lock.Disc({32, 41}, 4, kInk);
    lock.Stroke({32, 41}, {32, 50}, 2.0f, kInk);
    return lock.Finish("Level lock");
  });
}

std::shared_ptr<platform::Texture> ModePicture(AiVehicleTypes kind) {
  struct Style {
    const char* name;
    void (*paint)(PixelPainter&);
  };
  const Style style = kind == AiVehicleTypes::RacingVehicles ? Style{"Race picture", &Race}
                      : kind == AiVehicleTypes::CopVehicles
                          ? Style{"Chase picture", &Chase}
                          : Style{"Checkpoint picture", &Checkpoint};
  // The callback borrows `style` by reference, so it has to run before ModePicture returns.
  return CachedPicture(style.name, [&] {
    PixelPainter picture(kPictureWidth, kPictureHeight, kInk);
    style.paint(picture);
    return picture.Finish(style.name);
  });
}

}  // namespace game::scene
