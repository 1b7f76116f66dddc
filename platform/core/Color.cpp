/*
 * Converts colours between float and 8-bit channels and blends them, each channel on its own,
 * alpha included.
 */
#include "platform/core/Color.h"

#include "platform/core/Math.h"

namespace platform {
namespace {

uint8_t ToByte(float channel) {
  // Clamp01 bounds the result to 0..255; NaN rounds to 0.
  return static_cast<uint8_t>(RoundHalfToEven(Clamp01(channel) * 255.0f));
}

// Divides by the factor ToByte multiplies by, so bytes survive the round trip: 128 becomes about
// 0.502, then 128 again.
float FromByte(uint8_t channel) {
  return static_cast<float>(channel) / 255.0f;
}

}  // namespace

Color32 ToColor32(Color color) {
  return {ToByte(color.r), ToByte(color.g), ToByte(color.b), ToByte(color.a)};
}

Color ToColor(Color32 color) {
  return {FromByte(color.r), FromByte(color.g), FromByte(color.b), FromByte(color.a)};
}

Color Lerp(Color a, Color b, float t) {
  // Clamped once for all four channels: t = 1.5 counts as 1.
  const float clamped = Clamp01(t);
  return {LerpUnclamped(a.r, b.r, clamped), LerpUnclamped(a.g, b.g, clamped),
          LerpUnclamped(a.b, b.b, clamped), LerpUnclamped(a.a, b.a, clamped)};
}

}  // namespace platform
