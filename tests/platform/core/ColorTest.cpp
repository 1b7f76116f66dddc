/*
 * Checks the conversions between float colours and byte colours, the blend of two colours, and the
 * presets. ToColor32 is tried first on single channel values, then as the inverse of ToColor over
 * the whole byte range, so the two functions must agree on the scale of 255 and on the rounding.
 * The presets are compared partly at compile time and partly through the same conversion.
 */
#include "platform/core/Color.h"

#include <cstdint>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

namespace platform {
namespace {

// A channel is clamped to [0, 1], scaled by 255 and rounded, with ties going to the even byte. NaN
// needs its own answer, since casting it to an integer is undefined in C++.
TEST(Color, ToColor32RoundsHalvesToEven) {
  struct Case {
    float channel;
    uint8_t byte;
  };
  for (const Case& c : std::vector<Case>{{0.0f, 0},
                                         {1.0f, 255},
                                         {0.3f, 76},   // 76.5 -> 76
                                         {0.5f, 128},  // 127.5 -> 128
                                         {0.2f, 51},
                                         {0.7f, 178},  // 178.5 -> 178
                                         {-0.5f, 0},
                                         {3.0f, 255},
                                         {std::numeric_limits<float>::quiet_NaN(), 0}}) {
    SCOPED_TRACE(c.channel);
    // Four equal channels show that each is converted alike but would hide a swap, so the check
    // after the loop uses four different values.
    const Color32 converted = ToColor32({c.channel, c.channel, c.channel, c.channel});
    EXPECT_EQ((Color32{c.byte, c.byte, c.byte, c.byte}), converted);
  }
  // Channels stay in their places.
  EXPECT_EQ((Color32{255, 128, 0, 76}), ToColor32({1.0f, 0.5f, 0.0f, 0.3f}));
}

TEST(Color, EveryByteSurvivesTheRoundTrip) {
  // Counts in an int because a uint8_t wraps from 255 to 0 and the loop would not end.
  for (int value = 0; value <= 255; ++value) {
    const auto byte = static_cast<uint8_t>(value);
    // Green runs against red and blue; the two can't be equal because 255 is odd, so a mix-up of
    // channels shows.
    const Color32 original{byte, static_cast<uint8_t>(255 - value), byte, 255};
    EXPECT_EQ(original, ToColor32(ToColor(original))) << value;
  }
  const Color gray = ToColor({0, 51, 255, 102});
  EXPECT_FLOAT_EQ(0.0f, gray.r);
  EXPECT_FLOAT_EQ(0.2f, gray.g);
  EXPECT_FLOAT_EQ(1.0f, gray.b);
  EXPECT_FLOAT_EQ(0.4f, gray.a);
}

TEST(Color, LerpClampsPerChannel) {
  const Color from{0.0f, 1.0f, 0.2f, 0.0f};
  const Color to{1.0f, 0.0f, 0.2f, 1.0f};
  const Color middle = Lerp(from, to, 0.25f);
  EXPECT_FLOAT_EQ(0.25f, middle.r);
  EXPECT_FLOAT_EQ(0.75f, middle.g);
  EXPECT_FLOAT_EQ(0.2f, middle.b);
  EXPECT_FLOAT_EQ(0.25f, middle.a);
  // Compared exactly: a clamped blend must return the end colour itself, without rounding error.
  EXPECT_EQ(to, Lerp(from, to, 4.0f));
  EXPECT_EQ(from, Lerp(from, to, -4.0f));
}

TEST(Color, PresetsAndEquality) {
  // Evaluated by the compiler, so the presets and the comparison must stay constexpr or the build
  // fails.
  static_assert(Color::white == Color{1, 1, 1, 1});
  static_assert(Color::clear.a == 0.0f && Color::black.a == 1.0f);
  EXPECT_NE(Color::red, Color::green);
  EXPECT_NE(Color::black, Color::clear);  // alpha counts
  EXPECT_EQ((Color32{255, 255, 0, 255}), ToColor32(Color::yellow));
  EXPECT_EQ((Color32{128, 128, 128, 255}), ToColor32(Color::gray));
  EXPECT_EQ((Color32{0, 0, 255, 255}), ToColor32(Color::blue));
  EXPECT_NE((Color32{1, 2, 3, 4}), (Color32{1, 2, 3, 5}));
}

}  // namespace
}  // namespace platform
