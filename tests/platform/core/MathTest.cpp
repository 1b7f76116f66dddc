/*
 * Pins down the scalar, vector and rotation functions on which the rest of the engine's maths
 * rests. Most tests run a table of inputs and expected results through one function, with the edge
 * cases beside the ordinary ones: empty ranges, zero vectors, NaN, opposite directions and
 * vertical views. The tests lean on each other: DeltaAngle compares angles across the wrap at 360,
 * and Euler supplies the expected rotations for the functions tested after it. A fault in one of
 * those shows up in many tests, so begin with its own.
 */
#include "platform/core/Math.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

namespace platform {
namespace {

// Loose enough for a few float operations on values near 1; results of longer chains are given a
// wider tolerance by the caller.
constexpr float kTolerance = 1e-5f;
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// Compares by component and names the one that differs, which a single distance would not tell.
void ExpectVecNear(Vec3 expected, Vec3 actual, float tolerance = kTolerance) {
  EXPECT_NEAR(expected.x, actual.x, tolerance) << "x";
  EXPECT_NEAR(expected.y, actual.y, tolerance) << "y";
  EXPECT_NEAR(expected.z, actual.z, tolerance) << "z";
}

// Same rotation, whatever the sign of the quaternion.
void ExpectSameRotation(Quat expected, Quat actual, float degrees = 1e-3f) {
  // A quaternion and its negation turn everything alike, so components aren't compared. The angle
  // is one check; turning the three axes is a second that doesn't depend on Angle.
  EXPECT_LT(Angle(expected, actual), degrees);
  for (const Vec3& axis : {kVec3Right, kVec3Up, kVec3Forward}) {
    ExpectVecNear(Rotate(expected, axis), Rotate(actual, axis), 1e-4f);
  }
}

// ---- Scalars ----

TEST(MathScalars, InterpolationClampsUnlessUnclamped) {
  // Both functions agree while t is in [0, 1]. Outside it the plain one stays at an end: -4 to 4
  // at 1.5 would be -4 + 8 * 1.5 = 8, clamped to 4.
  struct Case {
    float a, b, t, lerp, unclamped;
  };
  for (const Case& c : std::vector<Case>{{0, 10, 0.25f, 2.5f, 2.5f},
                                         {0, 10, -1, 0, -10},
                                         {0, 10, 2, 10, 20},
                                         {10, 0, 0.75f, 2.5f, 2.5f},
                                         {-4, 4, 1.5f, 4, 8}}) {
    SCOPED_TRACE(testing::Message() << c.a << " -> " << c.b << " at " << c.t);
    EXPECT_FLOAT_EQ(c.lerp, Lerp(c.a, c.b, c.t));
    EXPECT_FLOAT_EQ(c.unclamped, LerpUnclamped(c.a, c.b, c.t));
  }
  EXPECT_FLOAT_EQ(0.25f, InverseLerp(0, 10, 2.5f));
  EXPECT_FLOAT_EQ(1.0f, InverseLerp(0, 10, 25));
  EXPECT_FLOAT_EQ(0.0f, InverseLerp(0, 10, -5));
  // A falling range works as well: (2.5 - 10) / (0 - 10) = 0.75.
  EXPECT_FLOAT_EQ(0.75f, InverseLerp(10, 0, 2.5f));
  EXPECT_EQ(0.0f, InverseLerp(3, 3, 3));  // empty range: no division by zero
  EXPECT_EQ(1.0f, Clamp01(7));
  EXPECT_EQ(-2.0f, Clamp(-5.0f, -2.0f, 2.0f));
  EXPECT_EQ(4, Clamp(9, 1, 4));
}

TEST(MathScalars, MoveTowardsStopsAtTarget) {
  EXPECT_FLOAT_EQ(3.0f, MoveTowards(1, 10, 2));
  EXPECT_FLOAT_EQ(-1.0f, MoveTowards(1, -10, 2));
  // The distance left, 0.5, is less than the step, so the result is the target exactly and not an
  // overshoot to 11.5.
  EXPECT_EQ(10.0f, MoveTowards(9.5f, 10, 2));
  EXPECT_EQ(10.0f, MoveTowards(10, 10, 0));
  EXPECT_FLOAT_EQ(0.0f, MoveTowards(1, 10, -1));  // negative steps move away
}

TEST(MathScalars, SignCountsZeroAsPositive) {
  EXPECT_EQ(1.0f, Sign(0.0f));
  // Negative zero compares equal to zero, so it must not be judged by its sign bit.
  EXPECT_EQ(1.0f, Sign(-0.0f));
  EXPECT_EQ(1.0f, Sign(1e-30f));
  EXPECT_EQ(-1.0f, Sign(-1e-30f));
}

// The allowed difference grows with the larger value: 0.5 passes at a million, while 0.00001 is
// too much at 1. Close to zero that leaves hardly any room, so 1e-10 and 0 count as different; a
// test against zero needs a threshold of its own.
TEST(MathScalars, ApproximatelyIsRelative) {
  EXPECT_TRUE(Approximately(1.0f, 1.0f + 1e-7f));
  EXPECT_TRUE(Approximately(1e6f, 1e6f + 0.5f));
  EXPECT_TRUE(Approximately(0.0f, 0.0f));
  EXPECT_TRUE(Approximately(0.0f, -0.0f));
  EXPECT_FALSE(Approximately(1.0f, 1.00001f));
  EXPECT_FALSE(Approximately(1e-10f, 0.0f));
  EXPECT_FALSE(Approximately(1.0f, -1.0f));
}

// DeltaAngle gives the short way round in (-180, 180]. From 10 to 350 is 340 the long way, hence
// -20. A half turn comes out as +180 from either side, and 181 becomes -179.
TEST(MathScalars, AnglesWrap) {
  struct Case {
    float current, target, delta;
  };
  for (const Case& c : std::vector<Case>{{10, 350, -20},
                                         {350, 10, 20},
                                         {0, 180, 180},
                                         {0, -180, 180},
                                         {0, 540, 180},
                                         {90, -270, 0},
                                         {-720, 45, 45},
                                         {0, 181, -179}}) {
    SCOPED_TRACE(testing::Message() << c.current << " -> " << c.target);
    EXPECT_NEAR(c.delta, DeltaAngle(c.current, c.target), 1e-4f);
  }
  // Repeat stays at or above 0 for negative input, unlike fmod, and leaves out the length itself:
  // 720 over 360 is 0, and -0.5 over 2 is 1.5.
  EXPECT_FLOAT_EQ(359.0f, Repeat(-1, 360));
  EXPECT_FLOAT_EQ(0.0f, Repeat(720, 360));
  EXPECT_FLOAT_EQ(0.5f, Repeat(2.5f, 2));
  EXPECT_FLOAT_EQ(1.5f, Repeat(-0.5f, 2));
}

// Exact halves go to the even neighbour, on both sides of zero. The values just beside 2.5 are not
// ties and must go to their nearest integer. At 8388609, which is 2^23 + 1, floats are 1 apart:
// adding 0.5 and taking the floor would round the sum up to 8388610.
TEST(MathScalars, RoundingHalvesGoToEven) {
  struct Case {
    float value;
    int32_t rounded, floor, ceil;
  };
  for (const Case& c : std::vector<Case>{{0.5f, 0, 0, 1},
                                         {1.5f, 2, 1, 2},
                                         {2.5f, 2, 2, 3},
                                         {-0.5f, 0, -1, 0},
                                         {-1.5f, -2, -2, -1},
                                         {-2.5f, -2, -3, -2},
                                         {76.5f, 76, 76, 77},
                                         {127.5f, 128, 127, 128},
                                         {2.4999998f, 2, 2, 3},
                                         {2.5000002f, 3, 2, 3},
                                         {-0.49999997f, 0, -1, 0},
                                         {-7.0f, -7, -7, -7},
                                         {8388609.0f, 8388609, 8388609, 8388609}}) {
    SCOPED_TRACE(testing::Message() << c.value);
    EXPECT_EQ(c.rounded, RoundHalfToEven(c.value));
    // Both names must round alike, so callers can use either.
    EXPECT_EQ(c.rounded, RoundToInt(c.value));
    EXPECT_EQ(c.floor, FloorToInt(c.value));
    EXPECT_EQ(c.ceil, CeilToInt(c.value));
  }
}

// Casting a float that doesn't fit into an int is undefined in C++, so the functions must catch
// such values before the cast. Too large gives the maximum, too small the minimum, and NaN gives
// 0. The value 2147483648 is 2^31, one more than the maximum.
TEST(MathScalars, IntegerConversionsSaturate) {
  constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
  constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
  const float infinity = std::numeric_limits<float>::infinity();
  for (const float big : {3e9f, 2147483648.0f, infinity}) {
    EXPECT_EQ(kMax, RoundHalfToEven(big));
    EXPECT_EQ(kMax, FloorToInt(big));
    EXPECT_EQ(kMax, CeilToInt(big));
    EXPECT_EQ(kMin, RoundHalfToEven(-big));
    EXPECT_EQ(kMin, FloorToInt(-big));
    EXPECT_EQ(kMin, CeilToInt(-big));
  }
  // This one fits exactly and is the minimum itself, not a clamped value.
  EXPECT_EQ(kMin, RoundHalfToEven(-2147483648.0f));
  EXPECT_EQ(2147483520, RoundHalfToEven(2147483520.0f));  // largest float below 2^31
  EXPECT_EQ(0, RoundHalfToEven(kNaN));
  EXPECT_EQ(0, FloorToInt(kNaN));
  EXPECT_EQ(0, CeilToInt(kNaN));
}

// ---- Vectors ----

TEST(MathVectors, NormalizedNeverGivesNaN) {
  ExpectVecNear({0.6f, 0, 0.8f}, Normalized({3, 0, 4}));
  EXPECT_EQ(kVec3Zero, Normalized(kVec3Zero));
  // Not zero, but too short to give a dependable direction, so it counts as zero.
  EXPECT_EQ(kVec3Zero, Normalized({1e-6f, 0, 0}));
  // The squares, about 1e-60, underflow to 0 in a float. Dividing by that length would give
  // infinities or NaN.
  EXPECT_EQ(kVec3Zero, Normalized({1e-30f, -1e-30f, 1e-30f}));
  EXPECT_FLOAT_EQ(5.0f, Magnitude(Vec3{3, 0, 4}));
  EXPECT_FLOAT_EQ(25.0f, SqrMagnitude(Vec3{3, 0, 4}));
  EXPECT_FLOAT_EQ(5.0f, Distance(Vec3{1, 1, 1}, Vec3{4, 1, 5}));
  EXPECT_FLOAT_EQ(5.0f, Magnitude(Vec2{-3, 4}));
  EXPECT_FLOAT_EQ(5.0f, Distance(Vec2{1, 1}, Vec2{4, 5}));
}

// Right is +X, up is +Y and forward is +Z. Swapping the operands flips the sign of a cross
// product, so the order in these calls is part of the convention that SignedAngle and LookRotation
// depend on.
TEST(MathVectors, CrossFollowsTheAxes) {
  ExpectVecNear(kVec3Forward, Cross(kVec3Right, kVec3Up));
  ExpectVecNear(kVec3Right, Cross(kVec3Up, kVec3Forward));
  ExpectVecNear(kVec3Up, Cross(kVec3Forward, kVec3Right));
  EXPECT_FLOAT_EQ(11.0f, Dot({1, 2, 3}, {3, 1, 2}));
}

TEST(MathVectors, InterpolationAndSteps) {
  const Vec3 a{0, 0, 0};
  const Vec3 b{10, -20, 4};
  ExpectVecNear({5, -10, 2}, Lerp(a, b, 0.5f));
  ExpectVecNear(b, Lerp(a, b, 3));
  ExpectVecNear(a, Lerp(a, b, -3));
  ExpectVecNear({20, -40, 8}, LerpUnclamped(a, b, 2));
  EXPECT_EQ(Vec2(2, 3), Lerp(Vec2{0, 1}, Vec2{4, 5}, 0.5f));
  EXPECT_EQ(Vec2(4, 5), Lerp(Vec2{0, 1}, Vec2{4, 5}, 9));

  // The target is 10 away, so a step of 5 goes half way. In the next call the distance is 1, less
  // than the step, and the target comes back exactly. A negative step moves directly away.
  ExpectVecNear({3, 0, 4}, MoveTowards(kVec3Zero, {6, 0, 8}, 5));
  EXPECT_EQ(Vec3(6, 0, 8), MoveTowards({5, 0, 8}, {6, 0, 8}, 5));
  ExpectVecNear({-3, 0, -4}, MoveTowards(kVec3Zero, {6, 0, 8}, -5));

  ExpectVecNear({0, 3, 0}, ClampMagnitude({0, 10, 0}, 3));
  // Shorter than the limit, so it comes back unchanged; the limit doesn't stretch short vectors.
  EXPECT_EQ(Vec3(1, 1, 0), ClampMagnitude({1, 1, 0}, 3));
}

// The part along the normal is removed: v - n * dot(v, n) / dot(n, n). For (1, 0, 1) and (1, -1,
// 0) that takes away (0.5, -0.5, 0) and leaves (0.5, 0.5, 1). Dividing by dot(n, n) is what makes
// the normal's length irrelevant. A zero normal has no direction to remove, so the vector is
// returned as it is.
TEST(MathVectors, ProjectOnPlaneDropsTheNormalPart) {
  ExpectVecNear({2, 0, 3}, ProjectOnPlane({2, 5, 3}, kVec3Up));
  ExpectVecNear({2, 0, 3}, ProjectOnPlane({2, 5, 3}, {0, -7, 0}));  // length does not matter
  ExpectVecNear({0.5f, 0.5f, 1}, ProjectOnPlane({1, 0, 1}, {1, -1, 0}));
  EXPECT_EQ(Vec3(2, 5, 3), ProjectOnPlane({2, 5, 3}, kVec3Zero));
}

// The cut-off applies to the product of both lengths and lies between 1e-16 and 1e-14, so vectors
// too short for Normalized can still have an angle. The last check guards small angles: the cosine
// of 0.01 degrees is about 1 - 1.5e-8, which a float rounds to 1, and its arc cosine would be 0.
TEST(MathVectors, AngleIsZeroForNearZeroVectors) {
  struct Case {
    Vec3 from, to;
    float degrees;
  };
  for (const Case& c : std::vector<Case>{
           {kVec3Forward, kVec3Right, 90},
           {kVec3Forward, -kVec3Forward, 180},
           {{3, 0, 0}, {0.5f, 0.5f, 0}, 45},
           {kVec3Up, kVec3Up * 4.0f, 0},
           {kVec3Zero, kVec3Right, 0},
           {kVec3Right, kVec3Zero, 0},
           {{1e-16f, 0, 0}, kVec3Up, 0},         // lengths multiply to 1e-16
           {{1e-8f, 0, 0}, {0, 1e-8f, 0}, 0},    // 1e-16 again
           {{1e-7f, 0, 0}, {0, 1e-7f, 0}, 90},   // 1e-14: still has an angle
           {{1e-7f, 0, 0}, {0, 0, -1e-7f}, 90},  // shorter than Normalized accepts
       }) {
    SCOPED_TRACE(testing::Message() << c.from.x << "," << c.from.y << "," << c.from.z << " -> "
                                    << c.to.x << "," << c.to.y << "," << c.to.z);
    EXPECT_NEAR(c.degrees, Angle(c.from, c.to), 1e-3f);
  }
  // Small angles keep their size rather than collapsing to 0.
  EXPECT_NEAR(0.01f, Angle(kVec3Forward, Euler(0, 0.01f, 0) * kVec3Forward), 1e-4f);
}

// The size is the plain angle between the two vectors; the sign tells whether their cross product
// points along the axis or against it. Forward cross right is up, hence +90 about up and -90 about
// its opposite. For opposite vectors the cross product is zero, and as with Sign, zero counts as
// positive.
TEST(MathVectors, SignedAngleSignFollowsTheAxis) {
  struct Case {
    Vec3 from, to, axis;
    float degrees;
  };
  for (const Case& c : std::vector<Case>{
           {kVec3Forward, kVec3Right, kVec3Up, 90},
           {kVec3Right, kVec3Forward, kVec3Up, -90},
           {kVec3Forward, kVec3Right, -kVec3Up, -90},
           {kVec3Forward, {-1, 0, 1}, kVec3Up, -45},
           {kVec3Forward, -kVec3Forward, kVec3Up, 180},  // no sign: counts as +
           {kVec3Up, kVec3Right, kVec3Forward, -90},
           {kVec3Forward, {1, 5, 0}, kVec3Up, 90},  // the part off the axis plane counts too
       }) {
    EXPECT_NEAR(c.degrees, SignedAngle(c.from, c.to, c.axis), 1e-3f);
  }
}

// ---- Rotations ----

TEST(MathRotations, EulerFollowsTheAxisConventions) {
  // Roll about Z is applied first, then pitch about X, then yaw about Y. With pitch 30 and yaw 90,
  // forward first tilts to (0, -0.5, 0.866), and the yaw then turns its Z part onto X. Another
  // order would give a different direction for the same three numbers.
  struct Case {
    Vec3 euler, local, world;
  };
  const float half = std::sqrt(0.5f);
  const float c30 = std::sqrt(3.0f) / 2.0f;
  for (const Case& c : std::vector<Case>{
           {{0, 90, 0}, kVec3Forward, kVec3Right},  // positive yaw turns forward to right
           {{0, 90, 0}, kVec3Right, -kVec3Forward},
           {{0, 45, 0}, kVec3Forward, {half, 0, half}},
           {{90, 0, 0}, kVec3Forward, -kVec3Up},  // positive pitch looks down
           {{-90, 0, 0}, kVec3Forward, kVec3Up},
           {{0, 0, 90}, kVec3Right, kVec3Up},
           {{0, 0, 90}, kVec3Up, -kVec3Right},
           // Pitch before yaw: tilt down, then turn right.
           {{30, 90, 0}, kVec3Forward, {c30, -0.5f, 0}},
           // Roll before pitch: the rolled right axis then pitches to forward.
           {{90, 0, 90}, kVec3Right, kVec3Forward},
           {{0, 180, 0}, kVec3Forward, -kVec3Forward},
       }) {
    SCOPED_TRACE(testing::Message()
                 << "Euler(" << c.euler.x << ", " << c.euler.y << ", " << c.euler.z << ")");
    ExpectVecNear(c.world, Rotate(Euler(c.euler), c.local));
    // The overload with three floats must agree with the one that takes a vector.
    ExpectVecNear(c.world, Rotate(Euler(c.euler.x, c.euler.y, c.euler.z), c.local));
  }
  const Quat q = Euler(0, 90, 0);
  // These return the turned axes directly and must match what Rotate gives for them.
  ExpectVecNear(kVec3Right, Forward(q));
  ExpectVecNear(-kVec3Forward, Right(q));
  ExpectVecNear(kVec3Up, Up(q));
}

// Looking straight down, yaw and roll turn about the same vertical line, so the angles alone can't
// be told apart. EulerAngles then puts the whole turn into yaw and returns a roll of exactly 0.
TEST(MathRotations, PitchNinetyLooksStraightDownForAnyYaw) {
  for (const float yaw : {0.0f, 30.0f, 90.0f, 179.0f, 200.0f, -45.0f, 359.0f}) {
    SCOPED_TRACE(yaw);
    const Quat q = Euler(90, yaw, 0);
    ExpectVecNear(-kVec3Up, Forward(q));
    // The top of the view points the way the yaw faces.
    ExpectVecNear(Forward(Euler(0, yaw, 0)), Up(q));
    const Vec3 euler = EulerAngles(q);
    EXPECT_NEAR(90.0f, euler.x, 1e-3f);
    // The difference is taken on the circle because a yaw of -45 comes back as 315.
    EXPECT_NEAR(0.0f, DeltaAngle(yaw, euler.y), 1e-3f);
    EXPECT_EQ(0.0f, euler.z);
  }
}

// Results lie in [0, 360), so -10 returns as 350. Where several triples describe one rotation, the
// table fixes which is returned. At pitch 90 roll counts against yaw, 30 - 20 = 10; at -90 it
// adds, 30 + 20 = 50. A pitch of 120 becomes 60 with yaw and roll both turned by 180.
TEST(MathRotations, EulerAnglesRoundTrip) {
  struct Case {
    Vec3 in, out;
  };
  for (const Case& c : std::vector<Case>{
           {{0, 0, 0}, {0, 0, 0}},
           {{10, 20, 30}, {10, 20, 30}},
           {{-10, -20, -30}, {350, 340, 330}},
           {{45, 270, 180}, {45, 270, 180}},
           {{89.9f, 30, 20}, {89.9f, 30, 20}},
           {{-89.9f, 300, 5}, {270.1f, 300, 5}},
           {{-90, 30, 0}, {270, 30, 0}},
           {{90, 30, 20}, {90, 10, 0}},    // roll folds into yaw at the lock
           {{-90, 30, 20}, {270, 50, 0}},  // ... the other way looking up
           {{120, 0, 0}, {60, 180, 180}},  // past vertical: same rotation, pitch <= 90
           {{0, 720.5f, 0}, {0, 0.5f, 0}},
       }) {
    SCOPED_TRACE(testing::Message()
                 << "Euler(" << c.in.x << ", " << c.in.y << ", " << c.in.z << ")");
    const Vec3 out = EulerAngles(Euler(c.in));
    for (int i = 0; i < 3; ++i) {
      // A result of 359.999 where 0 is expected is nearly right; DeltaAngle sees the small gap
      // that a plain subtraction would miss.
      EXPECT_NEAR(0.0f, DeltaAngle(c.out[i], out[i]), 2e-3f) << "component " << i;
      EXPECT_GE(out[i], 0.0f);
      EXPECT_LT(out[i], 360.0f);
    }
    // Whatever triple came out, it has to rebuild the rotation it was taken from.
    ExpectSameRotation(Euler(c.in), Euler(out));
  }
}

TEST(MathRotations, EulerAnglesRebuildAnyRotation) {
  // Rotations not built from Euler angles, and a yaw a hair below 0 that
  // must come out as 0, not 360.
  for (const Quat& q : {Quat(-1, 0, 0, 0), AngleAxis(-1e-5f, kVec3Up), AngleAxis(70, {1, 2, 3}),
                        AngleAxis(250, {-3, 1, 0.5f}), LookRotation({1, -1, 2}, {0.3f, 1, 0}),
                        AngleAxis(90, {1, 0, 1}), glm::normalize(Quat(2, 0.1f, -3, 0.4f))}) {
    // Adding 360 to a yaw of -0.00001 gives a sum that a float rounds to 360 itself, outside the
    // range, so wrapping once by addition is not enough.
    const Vec3 euler = EulerAngles(q);
    for (int i = 0; i < 3; ++i) {
      EXPECT_GE(euler[i], 0.0f);
      EXPECT_LT(euler[i], 360.0f);
    }
    // The rebuilt quaternion may have the opposite sign; the first case is the negated identity.
    ExpectSameRotation(q, Euler(euler));
  }
}

TEST(MathRotations, LookRotationFacesForwardWithUpAbove) {
  for (const Vec3& forward : std::vector<Vec3>{
           kVec3Forward, kVec3Right, -kVec3Forward, {1, 1, 1}, {0, -3, 0.1f}, {-2, 0.5f, -1}}) {
    SCOPED_TRACE(testing::Message() << forward.x << "," << forward.y << "," << forward.z);
    const Quat q = LookRotation(forward);
    // The direction is normalised inside, so its length doesn't matter.
    ExpectVecNear(Normalized(forward), Forward(q));
    // With the right axis level and the up axis in the upper half, the view is neither tilted
    // sideways nor upside down.
    EXPECT_NEAR(0.0f, Right(q).y, kTolerance);  // no roll
    EXPECT_GT(Up(q).y, 0.0f);
  }
  ExpectSameRotation(Euler(0, 90, 0), LookRotation({5, 0, 0}));
  ExpectSameRotation(Euler(0, 180, 0), LookRotation(-kVec3Forward));
  // The second argument picks the roll: with up asked to point right, the view rolls by -90 about
  // its forward axis.
  ExpectSameRotation(Euler(0, 0, -90), LookRotation(kVec3Forward, kVec3Right));
  ExpectSameRotation(Euler(0, 0, 0), LookRotation(kVec3Forward, {0, 5, 0}));
}

TEST(MathRotations, LookRotationEdgeCases) {
  // A direction of zero length, or one too short to normalise, gives no rotation at all instead of
  // NaN.
  EXPECT_EQ(kQuatIdentity, LookRotation(kVec3Zero));
  EXPECT_EQ(kQuatIdentity, LookRotation({1e-7f, 0, 0}));
  // Straight down and straight up: parallel to up, still a clean rotation.
  ExpectSameRotation(Euler(90, 0, 0), LookRotation(-kVec3Up));
  // Looking along the up vector, the cross product that would give the right axis is zero, so
  // another choice is needed; the test expects the yaw to stay 0.
  ExpectSameRotation(Euler(-90, 0, 0), LookRotation({0, 2, 0}));
  // A zero up leaves no roll to pick; forward still holds.
  ExpectVecNear(kVec3Right, Forward(LookRotation(kVec3Right, kVec3Zero)));
}

// Turns at an even rate, so a quarter of the way to 90 degrees is 22.5. Slerp holds t in [0, 1];
// the unclamped form carries on past the target, to 180 at t = 2, and backwards for negative t.
TEST(MathRotations, SlerpClampsAndTakesTheShortArc) {
  const Quat from = kQuatIdentity;
  const Quat to = Euler(0, 90, 0);
  ExpectSameRotation(Euler(0, 45, 0), Slerp(from, to, 0.5f));
  ExpectSameRotation(Euler(0, 22.5f, 0), Slerp(from, to, 0.25f));
  ExpectSameRotation(to, Slerp(from, to, 2));
  ExpectSameRotation(from, Slerp(from, to, -1));
  ExpectSameRotation(Euler(0, 180, 0), SlerpUnclamped(from, to, 2));
  ExpectSameRotation(Euler(0, -45, 0), SlerpUnclamped(from, to, -0.5f));
  // 270 to the right is 90 to the left; the same quaternion negated is the
  // same rotation.
  ExpectSameRotation(Euler(0, -45, 0), Slerp(from, Euler(0, 270, 0), 0.5f));
  // Blending towards the negated quaternion without flipping it first would take the long way
  // round and miss 45.
  ExpectSameRotation(Euler(0, 45, 0), Slerp(from, -to, 0.5f));
  // Nearly equal rotations: no division by a vanishing sine.
  const Quat near = Euler(0, 0.001f, 0);
  ExpectSameRotation(Euler(0, 0.0005f, 0), Slerp(from, near, 0.5f));
  // The shortcut for nearly equal rotations must still return a unit quaternion.
  EXPECT_NEAR(1.0f, glm::length(Slerp(from, near, 0.5f)), 1e-6f);
}

// Blends the components and normalises the result, which doesn't turn at an even rate. Half way it
// meets Slerp by symmetry, so the angle is checked there; at 0.3 just the length is.
TEST(MathRotations, NormalisedLerpClamps) {
  const Quat to = Euler(0, 90, 0);
  ExpectSameRotation(Euler(0, 45, 0), Lerp(kQuatIdentity, to, 0.5f));
  ExpectSameRotation(to, Lerp(kQuatIdentity, to, 5));
  ExpectSameRotation(kQuatIdentity, Lerp(kQuatIdentity, to, -5));
  ExpectSameRotation(Euler(0, 45, 0), Lerp(kQuatIdentity, -to, 0.5f));
  EXPECT_NEAR(1.0f, glm::length(Lerp(kQuatIdentity, to, 0.3f)), 1e-6f);
}

TEST(MathRotations, RotateTowardsStepsByAtMostTheLimit) {
  const Quat to = Euler(0, 90, 0);
  ExpectSameRotation(Euler(0, 30, 0), RotateTowards(kQuatIdentity, to, 30));
  // The limit exceeds the 90 degrees left, so the target itself is returned, equal to the last
  // bit.
  EXPECT_EQ(to, RotateTowards(kQuatIdentity, to, 200));
  // The angle left is 0; dividing the step by it would spoil the result.
  EXPECT_EQ(to, RotateTowards(to, to, 5));
  // A negative limit turns away from the target.
  ExpectSameRotation(Euler(0, -10, 0), RotateTowards(kQuatIdentity, to, -10));
}

TEST(MathRotations, AngleBetweenRotations) {
  EXPECT_NEAR(90.0f, Angle(kQuatIdentity, Euler(0, 90, 0)), 1e-3f);
  EXPECT_NEAR(180.0f, Angle(kQuatIdentity, Euler(0, 180, 0)), 1e-3f);
  // The result is the shorter way round, in [0, 180]: 270 to the right is 90 to the left.
  EXPECT_NEAR(90.0f, Angle(kQuatIdentity, Euler(0, 270, 0)), 1e-3f);
  EXPECT_NEAR(20.0f, Angle(Euler(10, 0, 0), Euler(30, 0, 0)), 1e-3f);
  const Quat q = Euler(10, 20, 30);
  EXPECT_NEAR(0.0f, Angle(q, -q), 1e-3f);
  // As with vectors, an arc cosine of a float this close to 1 would lose such a small angle.
  EXPECT_NEAR(0.01f, Angle(q, q * Euler(0.01f, 0, 0)), 1e-4f);
}

TEST(MathRotations, InverseUndoesRotate) {
  const Quat q = Euler(10, 20, 30);
  const Vec3 v{1, 2, 3};
  ExpectVecNear(v, Rotate(Inverse(q), Rotate(q, v)));
  // The products apply from right to left, so q acts first and its inverse then takes it back.
  ExpectSameRotation(kQuatIdentity, Inverse(q) * q);
}

// Opposite directions are the hard case: their cross product is zero and gives no axis, so one at
// right angles has to be chosen. The last row is almost opposite, where the cross product is tiny
// but not zero and rounding errors grow. Each result must be a unit quaternion that turns by no
// more than the angle between the two vectors.
TEST(MathRotations, FromToRotationTurnsOneDirectionOntoTheOther) {
  struct Case {
    Vec3 from, to;
  };
  for (const Case& c : std::vector<Case>{{kVec3Forward, kVec3Right},
                                         {{1, 2, 3}, {-3, 0.5f, 2}},
                                         {kVec3Up, kVec3Up * 3.0f},
                                         {kVec3Forward, -kVec3Forward},
                                         {kVec3Up, -kVec3Up},
                                         {{1, 1, 0}, {-2, -2, 0}},
                                         {{2, 0, 0}, {-1, 1e-4f, 0}}}) {
    SCOPED_TRACE(testing::Message() << c.from.x << "," << c.from.y << "," << c.from.z << " -> "
                                    << c.to.x << "," << c.to.y << "," << c.to.z);
    const Quat q = FromToRotation(c.from, c.to);
    EXPECT_NEAR(1.0f, glm::length(q), 1e-5f);
    ExpectVecNear(Normalized(c.to), Rotate(q, Normalized(c.from)), 1e-4f);
    EXPECT_NEAR(Angle(c.from, c.to), Angle(kQuatIdentity, q), 2e-2f);  // the shortest turn
  }
  // Turning around on the ground is a yaw, not a flip over the roof.
  ExpectSameRotation(Euler(0, 180, 0), FromToRotation(kVec3Forward, -kVec3Forward));
  // Without a direction on either side there is nothing to turn, so the identity is returned.
  EXPECT_EQ(kQuatIdentity, FromToRotation(kVec3Zero, kVec3Right));
  EXPECT_EQ(kQuatIdentity, FromToRotation(kVec3Right, kVec3Zero));
}

// An axis of length 5 must not scale the turn, since an axis used as given would yield a
// quaternion that is not of unit length. Reversing the axis reverses the turn, and a zero axis
// gives the identity.
TEST(MathRotations, AngleAxisNormalisesTheAxis) {
  ExpectSameRotation(Euler(0, 90, 0), AngleAxis(90, {0, 5, 0}));
  ExpectSameRotation(Euler(0, -90, 0), AngleAxis(90, -kVec3Up));
  EXPECT_EQ(kQuatIdentity, AngleAxis(90, kVec3Zero));
}

}  // namespace
}  // namespace platform
