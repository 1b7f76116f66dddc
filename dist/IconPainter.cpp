// Paints the game's icon at build time: a red car on a night road under the town's lit
// windows, on a rounded square. No drawn or downloaded media goes into the package.
//
//   throttle_city_icon OUT.png SIZE

#include <stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

struct Colour {
  float r = 0.0f;
  float g = 0.0f;
  float b = 0.0f;
  float a = 0.0f;
};

Colour Mix(const Colour& from, const Colour& to, float t) {
  return {from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t, from.b + (to.b - from.b) * t,
          from.a + (to.a - from.a) * t};
}

// Coverage (0..1) of a rounded box centred at (cx, cy) with half sizes (hx, hy), at (x, y),
// all in units of the icon's side; `edge` is one pixel, for a smooth rim.
float RoundedBox(float x, float y, float cx, float cy, float hx, float hy, float radius,
                 float edge) {
  const float qx = std::abs(x - cx) - (hx - radius);
  const float qy = std::abs(y - cy) - (hy - radius);
  const float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
  const float distance = outside + std::min(std::max(qx, qy), 0.0f) - radius;
  return std::clamp(0.5f - distance / edge, 0.0f, 1.0f);
}

float Disc(float x, float y, float cx, float cy, float radius, float edge) {
  return std::clamp(0.5f - (std::hypot(x - cx, y - cy) - radius) / edge, 0.0f, 1.0f);
}

// One pixel of the icon at (x, y) in 0..1, y down.
Colour Paint(float x, float y, float edge) {
  const Colour skyTop{0.05f, 0.07f, 0.20f, 1.0f};
  const Colour skyLow{0.35f, 0.20f, 0.45f, 1.0f};
  Colour c = Mix(skyTop, skyLow, std::clamp(y / 0.62f, 0.0f, 1.0f));
  // The town: blocks of three heights, their windows lit on a grid.
  const float blockHeights[] = {0.30f, 0.42f, 0.24f, 0.36f, 0.28f};
  const int block = std::min(static_cast<int>(x * 5.0f), 4);
  if (y > blockHeights[block] && y < 0.62f) {
    c = {0.10f, 0.10f, 0.18f, 1.0f};
    const float wx = std::fmod(x * 30.0f, 1.0f);
    const float wy = std::fmod(y * 30.0f, 1.0f);
    if (wx > 0.35f && wx < 0.75f && wy > 0.3f && wy < 0.7f &&
        std::fmod(x * 7.3f + y * 3.1f, 1.0f) > 0.4f)
      c = {1.0f, 0.82f, 0.35f, 1.0f};
  }
  // The road and its dashed line.
  if (y >= 0.62f) {
    c = {0.16f, 0.16f, 0.19f, 1.0f};
    if (y > 0.85f && y < 0.88f && std::fmod(x * 5.0f, 1.0f) < 0.5f) c = {0.95f, 0.95f, 0.9f, 1.0f};
  }
  // The car: body, cabin with its window, wheels.
  const Colour red{0.85f, 0.10f, 0.12f, 1.0f};
  c = Mix(c, red, RoundedBox(x, y, 0.50f, 0.66f, 0.33f, 0.08f, 0.05f, edge));
  c = Mix(c, red, RoundedBox(x, y, 0.47f, 0.55f, 0.17f, 0.07f, 0.05f, edge));
  c = Mix(c, {0.55f, 0.80f, 0.95f, 1.0f},
          RoundedBox(x, y, 0.47f, 0.555f, 0.13f, 0.045f, 0.03f, edge));
  c = Mix(c, {1.0f, 0.95f, 0.6f, 1.0f},
          RoundedBox(x, y, 0.81f, 0.645f, 0.02f, 0.018f, 0.01f, edge));
  for (const float wheel : {0.30f, 0.70f}) {
    c = Mix(c, {0.05f, 0.05f, 0.05f, 1.0f}, Disc(x, y, wheel, 0.74f, 0.075f, edge));
    c = Mix(c, {0.75f, 0.75f, 0.78f, 1.0f}, Disc(x, y, wheel, 0.74f, 0.035f, edge));
  }
  // The rounded square the icon stands on.
  c.a = RoundedBox(x, y, 0.5f, 0.5f, 0.5f, 0.5f, 0.18f, edge);
  return c;
}

unsigned char Byte(float value) {
  return static_cast<unsigned char>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s OUT.png SIZE\n", argv[0]);
    return 2;
  }
  const int size = std::atoi(argv[2]);
  if (size < 16 || size > 1024) {
    std::fprintf(stderr, "%s: SIZE must be 16 to 1024 pixels\n", argv[0]);
    return 2;
  }
  std::vector<unsigned char> pixels(static_cast<size_t>(size) * static_cast<size_t>(size) * 4);
  const float edge = 1.0f / static_cast<float>(size);
  for (int row = 0; row < size; ++row) {
    for (int column = 0; column < size; ++column) {
      const Colour c = Paint((static_cast<float>(column) + 0.5f) * edge,
                             (static_cast<float>(row) + 0.5f) * edge, edge);
      unsigned char* p = &pixels[(static_cast<size_t>(row) * static_cast<size_t>(size) +
                                  static_cast<size_t>(column)) *
                                 4];
      p[0] = Byte(c.r);
      p[1] = Byte(c.g);
      p[2] = Byte(c.b);
      p[3] = Byte(c.a);
    }
  }
  if (stbi_write_png(argv[1], size, size, 4, pixels.data(), size * 4) == 0) {
    std::fprintf(stderr, "%s: cannot write %s\n", argv[0], argv[1]);
    return 1;
  }
  return 0;
}
