/*
 * Composes small pictures out of discs, arcs, strokes and boxes: round faces, a coin with a
 * caption, and a scatter of stars. The three public functions build a name from whatever changes
 * the result and hand it to CachedPicture with a lambda, which runs only while that name has no
 * picture yet. Shapes are laid over one another, so the order of calls inside a painter decides
 * what stays visible. Coordinates are fixed pixels chosen for the canvas sizes below, so a size
 * cannot change without them.
 */
#include "scenes/gameplay/OverlayPictures.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "scenes/gameplay/PixelPainter.h"

namespace game::scene {
namespace {

using platform::Color;
using platform::Vec2;
using Mood = MissionScreens::Mood;

constexpr int kFaceSize = 96;
constexpr int kNoticeWidth = 256;  // the notices' 420 x 130 box, near enough
// Sparkle paints on a canvas of this same size, so its stars keep their places when laid over a
// notice.
constexpr int kNoticeHeight = 80;

constexpr Color kInk{0.12f, 0.09f, 0.08f, 1.0f};
constexpr Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};
constexpr Color kGold{1.0f, 0.8f, 0.15f, 1.0f};
constexpr Color kDarkGold{0.55f, 0.35f, 0.05f, 1.0f};
constexpr Color kNoticeCard{0.1f, 0.12f, 0.16f, 0.85f};

// --- faces ---------------------------------------------------------------------

constexpr Vec2 kLeftEye{34.0f, 42.0f};
// The eyes mirror each other about the face's centre line at x = 48, 14 px to either side.
constexpr Vec2 kRightEye{62.0f, 42.0f};

// Has to come first in each face: its opaque discs would cover any features painted before it. The
// ink disc is 4 px larger in radius than the skin, and the uncovered rim is the outline.
void Head(PixelPainter& face, Color skin) {
  face.Disc({48, 48}, 45, kInk);
  face.Disc({48, 48}, 41, skin);
  face.Disc({36, 30}, 16, {1.0f, 1.0f, 1.0f, 0.2f});  // shine
}

void Eye(PixelPainter& face, Vec2 at) {
  face.Disc(at, 5, kInk);
}

// A shut eye's curve, bowed up.
void Wink(PixelPainter& face, Vec2 at) {
  face.Arc(at + Vec2(0, 5), 7, 200, 340, 2.5f, kInk);
}

// Variant 0 shuts the right-hand eye, 1 the left-hand one and 2 neither. The tongue follows the
// wink: x is 56, 40 or 48.
void Tease(PixelPainter& face, int variant) {
  Head(face, {1.0f, 0.82f, 0.2f, 1.0f});
  const bool winkLeft = variant == 1;
  winkLeft ? Wink(face, kLeftEye) : Eye(face, kLeftEye);
  variant == 0 ? Wink(face, kRightEye) : Eye(face, kRightEye);
  const float tongue = variant == 1 ? 40.0f : variant == 0 ? 56.0f : 48.0f;
  // The tongue goes on before the mouth, so that the mouth's line runs across it.
  face.Disc({tongue, 75}, 8, {0.95f, 0.35f, 0.45f, 1.0f});
  face.Arc({48, 50}, 22, 25, 155, 3.0f, kInk);
}

void Aggressive(PixelPainter& face, int variant) {
  Head(face, {0.93f, 0.33f, 0.2f, 1.0f});
  // Added to y, which grows downwards, so the brows' outer ends drop from 26 to 34 as the variant
  // goes from 0 to 2. The inner ends stay at 35, which makes the brows ever flatter.
  const float lift = 4.0f * static_cast<float>(variant);
  face.Stroke({22, 26 + lift}, {42, 35}, 3.5f, kInk);
  face.Stroke({74, 26 + lift}, {54, 35}, 3.5f, kInk);
  // Lowered by 3 px to keep clear of the brows: the eyes' tops are at y = 40 instead of 37.
  Eye(face, kLeftEye + Vec2(0, 3));
  Eye(face, kRightEye + Vec2(0, 3));
  switch (variant) {
    case 0:
      face.Stroke({34, 70}, {62, 70}, 3.0f, kInk);
      break;
    case 1:
      face.Arc({48, 88}, 18, 235, 305, 3.0f, kInk);
      break;
    default:  // teeth gritted
      // The white box is inset by 2 px to leave an ink border; the line and three bars then cut it
      // into two rows of four teeth.
      face.RoundedBox({29, 62, 38, 16}, 4, kInk);
      face.RoundedBox({31, 64, 34, 12}, 3, kWhite);
      face.Stroke({31, 70}, {65, 70}, 1.0f, kInk);
      for (float x : {40.0f, 48.0f, 56.0f}) face.Stroke({x, 64}, {x, 76}, 1.0f, kInk);
      break;
  }
}

// The brows slope the other way from Aggressive's: their outer ends, at y = 34, are lower than the
// inner ones at 27.
void Sad(PixelPainter& face, int variant) {
  Head(face, {0.45f, 0.65f, 1.0f, 1.0f});
  face.Stroke({24, 34}, {42, 27}, 3.0f, kInk);
  face.Stroke({72, 34}, {54, 27}, 3.0f, kInk);
  Eye(face, kLeftEye);
  Eye(face, kRightEye);
  face.Arc({48, 86}, variant == 2 ? 14.0f : 20.0f, 230, 310, 3.0f, kInk);
  const Color tear{0.8f, 0.93f, 1.0f, 1.0f};
  // Variant 0 sheds one tear, under the left-hand eye, variant 1 one under each eye, and variant 2
  // none.
  const int tears = variant == 2 ? 0 : variant + 1;
  for (int i = 0; i < tears; ++i) {
    const Vec2 under = (i == 0 ? kLeftEye : kRightEye) + Vec2(-2, 16);
    face.Stroke(under - Vec2(0, 6), under, 2.0f, tear);
    face.Disc(under, 4, tear);
  }
}

// --- notices -------------------------------------------------------------------

// A digit or "x" as strokes in a `w` x `h` box at `at`, like a seven-segment display.
void Character(PixelPainter& notice, char c, Vec2 at, float w, float h, float halfWidth,
               Color color) {
  const Vec2 tl = at, tr = at + Vec2(w, 0), ml = at + Vec2(0, h / 2), mr = at + Vec2(w, h / 2),
             bl = at + Vec2(0, h), br = at + Vec2(w, h);
  // The arms start 0.4 of the way down, so the "x" is shorter than a digit but stands on the same
  // baseline.
  if (c == 'x') {
    notice.Stroke(at + Vec2(0, h * 0.4f), br, halfWidth, color);
    notice.Stroke(at + Vec2(w, h * 0.4f), bl, halfWidth, color);
    return;
  }
  // Segments a to g: top, upper right, lower right, bottom, lower left, upper left, middle.
  const Vec2 segments[7][2] = {{tl, tr}, {tr, mr}, {mr, br}, {bl, br},
                               {ml, bl}, {tl, ml}, {ml, mr}};
  // Indexed by digit. Each letter picks a row of `segments` as its distance from 'a', so only a to
  // g may appear: "bc" for 1 lights the two right-hand segments.
  static constexpr const char* kLit[10] = {"abcdef", "bc",     "abged", "abgcd",   "fgbc",
                                           "afgcd",  "afgedc", "abc",   "abcdefg", "abcdfg"};
  // Keeps the index below within 0 to 9. Another character paints nothing, though Caption still
  // moves on by one place.
  if (c < '0' || c > '9') return;
  for (const char* s = kLit[c - '0']; *s != '\0'; ++s) {
    const auto& [from, to] = segments[*s - 'a'];
    notice.Stroke(from, to, halfWidth, color);
  }
}

// Outlined in the ink, then filled in gold.
void Caption(PixelPainter& notice, std::string_view text, Vec2 at) {
  // Each character takes 38 px. From CoinNotice's x = 98, four characters end at 236, inside the
  // 256 px canvas; a fifth would run off it.
  constexpr float kWidth = 24.0f, kHeight = 46.0f, kGap = 14.0f;
  // The whole text is inked before the gold goes on, leaving a 2.5 px border. Inking and filling
  // stroke by stroke would draw ink across the gold where segments join.
  for (const auto& [halfWidth, color] : {std::pair{6.5f, kInk}, std::pair{4.0f, kGold}}) {
    Vec2 place = at;
    for (char c : text) {
      Character(notice, c, place, kWidth, kHeight, halfWidth, color);
      place.x += kWidth + kGap;
    }
  }
}

void Coin(PixelPainter& notice, Vec2 centre) {
  notice.Disc(centre, 30, kDarkGold);
  notice.Disc(centre, 27, kGold);
  notice.Ring(centre, 19, 1.5f, kDarkGold);
  notice.Stroke(centre - Vec2(0, 10), centre + Vec2(0, 10), 3.0f, kDarkGold);
  notice.Arc(centre, 23, 200, 250, 2.0f, {1.0f, 1.0f, 1.0f, 0.8f});
}

// `size` is the reach of the upright arms from the centre. The white disc comes last and covers
// the point where the arms cross.
void Star(PixelPainter& sparkle, Vec2 at, float size, Color color) {
  sparkle.Stroke(at - Vec2(size, 0), at + Vec2(size, 0), 1.5f, color);
  sparkle.Stroke(at - Vec2(0, size), at + Vec2(0, size), 1.5f, color);
  // Taken along both axes, so the diagonal arms reach about 0.64 of `size`.
  const float d = size * 0.45f;
  sparkle.Stroke(at - Vec2(d, d), at + Vec2(d, d), 1.0f, color);
  sparkle.Stroke(at - Vec2(d, -d), at + Vec2(d, -d), 1.0f, color);
  sparkle.Disc(at, size * 0.25f, kWhite);
}

}  // namespace

std::shared_ptr<platform::Texture> MoodFace(Mood mood, int variant) {
  struct Style {
    const char* name;
    void (*paint)(PixelPainter&, int);
  };
  // The last arm takes every mood other than Tease and Sad.
  const Style style = mood == Mood::Tease ? Style{"Tease", &Tease}
                      : mood == Mood::Sad ? Style{"Sad", &Sad}
                                          : Style{"Aggressive", &Aggressive};
  // The remainder of a negative number is negative or zero in C++, hence the second wrap: -1 gives
  // -1, then 2; 4 gives 1, then 1 again.
  const int v = ((variant % kFaceVariants) + kFaceVariants) % kFaceVariants;
  const std::string name = std::string(style.name) + " " + std::to_string(v + 1);
  // Capturing by reference works because CachedPicture calls the lambda before it returns, if at
  // all.
  return CachedPicture(name, [&] {
    PixelPainter face(kFaceSize, kFaceSize, kInk);
    style.paint(face, v);
    return face.Finish(name);
  });
}

std::shared_ptr<platform::Texture> CoinNotice(int multiplier) {
  const std::string caption = std::to_string(multiplier) + "x";
  const std::string name = "Coins " + caption;
  return CachedPicture(name, [&] {
    PixelPainter notice(kNoticeWidth, kNoticeHeight, kInk);
    notice.RoundedBox({2, 2, kNoticeWidth - 4, kNoticeHeight - 4}, 18, kNoticeCard);
    Coin(notice, {46, 40});
    Caption(notice, caption, {98, 17});
    return notice.Finish(name);
  });
}

std::shared_ptr<platform::Texture> Sparkle(int multiplier) {
  const std::string name = "Sparkle " + std::to_string(multiplier) + "x";
  return CachedPicture(name, [&] {
    struct Twinkle {
      Vec2 at;
      float size;
    };
    // Stars are taken from the front, so this order decides which ones a small multiplier shows.
    static constexpr Twinkle kStars[] = {{{18, 14}, 10},  {{236, 18}, 12}, {{84, 66}, 9},
                                         {{196, 64}, 11}, {{132, 10}, 8},  {{70, 12}, 7},
                                         {{240, 62}, 8},  {{14, 62}, 9},   {{160, 70}, 7}};
    constexpr int kMost = static_cast<int>(std::size(kStars));
    PixelPainter sparkle(kNoticeWidth, kNoticeHeight, kWhite);
    // A multiplier of 2 gives five stars; from 6 upwards all nine show, and the lower bound keeps
    // at least one.
    const int stars = std::clamp(3 + multiplier, 1, kMost);
    for (int i = 0; i < stars; ++i) {
      Star(sparkle, kStars[i].at, kStars[i].size, i % 2 == 0 ? kWhite : kGold);
    }
    return sparkle.Finish(name);
  });
}

}  // namespace game::scene
