#pragma once
// Colours: Color holds float channels, normally in [0, 1] (kept as given, so
// scene data can brighten past 1); Color32 is the 8-bit form.

#include <cstdint>

namespace platform {

struct Color {
  float r = 0.0f;
  float g = 0.0f;
  float b = 0.0f;
  float a = 0.0f;

  // Exact comparison, channel by channel.
  bool operator==(const Color&) const = default;

  static const Color white;
  static const Color black;
  static const Color red;
  static const Color green;
  static const Color blue;
  static const Color yellow;
  static const Color clear;  // transparent black
  static const Color gray;
};

inline constexpr Color Color::white{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr Color Color::black{0.0f, 0.0f, 0.0f, 1.0f};
inline constexpr Color Color::red{1.0f, 0.0f, 0.0f, 1.0f};
inline constexpr Color Color::green{0.0f, 1.0f, 0.0f, 1.0f};
inline constexpr Color Color::blue{0.0f, 0.0f, 1.0f, 1.0f};
inline constexpr Color Color::yellow{1.0f, 1.0f, 0.0f, 1.0f};
inline constexpr Color Color::clear{0.0f, 0.0f, 0.0f, 0.0f};
inline constexpr Color Color::gray{0.5f, 0.5f, 0.5f, 1.0f};

struct Color32 {
  uint8_t r = 0;
  uint8_t g = 0;
  uint8_t b = 0;
  uint8_t a = 0;

  bool operator==(const Color32&) const = default;
};

// Each channel clamped to [0, 1], scaled by 255 and rounded half to even
// (0.5 -> 128, 0.3 -> 76).
Color32 ToColor32(Color color);
// Each channel divided by 255.
Color ToColor(Color32 color);
// Channel-wise interpolation, t clamped to [0, 1].
Color Lerp(Color a, Color b, float t);

}  // namespace platform
