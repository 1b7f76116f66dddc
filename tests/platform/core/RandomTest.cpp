#include "platform/core/Random.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <set>
#include <vector>

#include <gtest/gtest.h>

namespace platform {
namespace {

constexpr int kDraws = 20000;

// One draw of every kind, so a change in any mapping shows up.
std::vector<float> Sequence(Random& random) {
  std::vector<float> out;
  for (int i = 0; i < 20; ++i) {
    out.push_back(static_cast<float>(random.Range(0, 1000)));
    out.push_back(static_cast<float>(random.RangeInclusive(-5, 5)));
    out.push_back(random.Range(-2.0f, 2.0f));
    out.push_back(random.Value());
    const Vec3 inside = random.InsideUnitSphere();
    const Vec2 circle = random.InsideUnitCircle();
    const Vec3 on = random.OnUnitSphere();
    out.insert(out.end(), {inside.x, inside.y, inside.z, circle.x, circle.y, on.x, on.y, on.z});
  }
  return out;
}

TEST(Random, SameSeedSameSequence) {
  Random a(12345);
  Random b(12345);
  const std::vector<float> first = Sequence(a);
  EXPECT_EQ(first, Sequence(b));

  Random other(12346);
  EXPECT_NE(first, Sequence(other));

  // Seed restarts the sequence from the beginning.
  other.Seed(12345);
  EXPECT_EQ(first, Sequence(other));
  a.Seed(12345);
  EXPECT_EQ(first, Sequence(a));
}

TEST(Random, KnownValuesForASeed) {
  // Seeded sequences must match on every platform and standard library. The
  // engine's first outputs for seed 5489 are fixed by the C++ standard
  // (14514284786278117030, 4620546740167642908, 13109570281517897720); the
  // values follow from them: 30 = x0 mod 1000, 3 = -5 + x1 mod 11, and
  // (x2 >> 40) / (2^24 - 1) = 11923084 / 16777215.
  Random random(5489);
  EXPECT_EQ(30, random.Range(0, 1000));
  EXPECT_EQ(3, random.RangeInclusive(-5, 5));
  EXPECT_EQ(0.71067125f, random.Value());
}

TEST(Random, IntegerRangesStayInBoundsAndReachThem) {
  struct Case {
    int32_t min, max;
    bool inclusive;
  };
  for (const Case& c : std::vector<Case>{
           {200, 299, true}, {200, 300, false}, {0, 2, false}, {-3, 3, true}, {7, 7, true}}) {
    SCOPED_TRACE(testing::Message() << c.min << ".." << c.max << (c.inclusive ? "]" : ")"));
    Random random(99);
    const int32_t highest = c.inclusive ? c.max : c.max - 1;
    std::set<int32_t> seen;
    for (int i = 0; i < kDraws; ++i) {
      const int32_t value =
          c.inclusive ? random.RangeInclusive(c.min, c.max) : random.Range(c.min, c.max);
      ASSERT_GE(value, c.min);
      ASSERT_LE(value, highest);
      seen.insert(value);
    }
    EXPECT_EQ(*seen.begin(), c.min);
    EXPECT_EQ(*seen.rbegin(), highest);
    EXPECT_EQ(seen.size(), static_cast<size_t>(highest - c.min + 1)) << "every value drawn";
  }
}

TEST(Random, EmptyAndExtremeRanges) {
  Random random(7);
  EXPECT_EQ(5, random.Range(5, 5));
  EXPECT_EQ(5, random.Range(5, 3));
  EXPECT_EQ(5, random.RangeInclusive(5, 3));
  constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
  constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
  bool negative = false;
  bool positive = false;
  for (int i = 0; i < 100; ++i) {
    const int32_t value = random.RangeInclusive(kMin, kMax);
    negative = negative || value < 0;
    positive = positive || value > 0;
  }
  EXPECT_TRUE(negative && positive);
  EXPECT_EQ(kMax - 1, random.Range(kMax - 1, kMax));
  EXPECT_EQ(kMin, random.Range(kMin, kMin + 1));
}

TEST(Random, DrawsAreEvenlySpread) {
  Random random(2024);
  std::array<int, 10> ints{};
  std::array<int, 10> floats{};
  for (int i = 0; i < kDraws * 5; ++i) {
    ++ints[static_cast<size_t>(random.Range(0, 10))];
    const float value = random.Value();
    ASSERT_GE(value, 0.0f);
    ASSERT_LE(value, 1.0f);
    ++floats[static_cast<size_t>(std::min(9, static_cast<int>(value * 10.0f)))];
  }
  for (size_t bucket = 0; bucket < 10; ++bucket) {
    EXPECT_NEAR(kDraws / 2, ints[bucket], kDraws / 20) << bucket;
    EXPECT_NEAR(kDraws / 2, floats[bucket], kDraws / 20) << bucket;
  }
}

TEST(Random, FloatRangeIncludesBothEnds) {
  Random random(3);
  for (int i = 0; i < kDraws; ++i) {
    const float value = random.Range(0.1f, 0.3f);
    ASSERT_GE(value, 0.1f);
    ASSERT_LE(value, 0.3f);
    const float reversed = random.Range(5.0f, -5.0f);
    ASSERT_GE(reversed, -5.0f);
    ASSERT_LE(reversed, 5.0f);
  }
  EXPECT_EQ(4.0f, random.Range(4.0f, 4.0f));

  // The first draw of this seed is Value() == 1 (top 24 bits all set). The
  // lerp alone would land past the far bound: -5 + 5.3 * 1 = 0.30000019 and
  // 0.2 - 1.1 * 1 = -0.90000004.
  constexpr uint64_t kTopDrawSeed = 3138459;
  Random top(kTopDrawSeed);
  EXPECT_EQ(1.0f, top.Value());
  top.Seed(kTopDrawSeed);
  EXPECT_EQ(0.3f, top.Range(-5.0f, 0.3f));
  top.Seed(kTopDrawSeed);
  EXPECT_EQ(-0.9f, top.Range(0.2f, -0.9f));
}

TEST(Random, PointsFillTheBallEvenly) {
  Random random(11);
  int innerBall = 0;
  int innerDisc = 0;
  int band = 0;
  Vec3 ballSum = kVec3Zero;
  Vec3 sphereSum = kVec3Zero;
  for (int i = 0; i < kDraws; ++i) {
    const Vec3 inside = random.InsideUnitSphere();
    ASSERT_LE(SqrMagnitude(inside), 1.0f);
    ballSum += inside;
    if (Magnitude(inside) < 0.5f) ++innerBall;

    const Vec2 disc = random.InsideUnitCircle();
    ASSERT_LE(disc.x * disc.x + disc.y * disc.y, 1.0f);
    if (Magnitude(disc) < 0.5f) ++innerDisc;

    const Vec3 on = random.OnUnitSphere();
    ASSERT_NEAR(1.0f, Magnitude(on), 1e-6f);
    sphereSum += on;
    if (std::abs(on.y) < 0.5f) ++band;
  }
  // Uniform by volume: an eighth inside half the radius (a random direction
  // times a random length would put half there). By area: a quarter.
  EXPECT_NEAR(kDraws / 8, innerBall, kDraws / 100);
  EXPECT_NEAR(kDraws / 4, innerDisc, kDraws / 100);
  // Uniform on the sphere: height is uniform, so half the points lie within
  // half a radius of the equator (normalised cube points would not).
  EXPECT_NEAR(kDraws / 2, band, kDraws / 100);
  EXPECT_LT(Magnitude(ballSum / static_cast<float>(kDraws)), 0.02f);
  EXPECT_LT(Magnitude(sphereSum / static_cast<float>(kDraws)), 0.03f);
}

}  // namespace
}  // namespace platform
