// Drawing between fixed steps: the clock says how far past the latest step
// time is, and an object moved by fixed steps is drawn that share of the way
// from its placement of the previous step to that of the latest. Steps of
// 1/16 s and frames of 3/32 s keep every time exact in binary.

#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/Runtime.h"
#include "tests/support/Harness.h"

namespace {

using platform::Vec3;
using testing_support::Harness;

constexpr float kStep = 1.0f / 16.0f;
constexpr float kFrame = 3.0f / 32.0f;

platform::RuntimeSettings Steps() {
  platform::RuntimeSettings settings;
  settings.fixedDeltaTime = kStep;
  return settings;
}

// One metre along x each fixed step.
struct Stepper : platform::Component {
  void OnPhysicsTick() override { transform().Translate(Vec3(1.0f, 0.0f, 0.0f)); }
};

// A quarter turn about y each fixed step.
struct Turner : platform::Component {
  void OnPhysicsTick() override { transform().Rotate(Vec3(0.0f, 90.0f, 0.0f)); }
};

struct Interpolation : ::testing::Test {
  Interpolation() : h(Steps()) { h.frameSeconds = kFrame; }

  // Components join the fixed steps after their first tick.
  void Start() { h.runtime.Frame(0.0f); }
  float Fraction() const { return h.runtime.clock().FixedStepFraction(); }
  Harness h;
};

TEST_F(Interpolation, MovedObjectsAreDrawnBetweenTheirLastTwoStepPlacements) {
  auto& mover = h.Create("Mover");
  mover.AddComponent<Stepper>();
  Start();
  struct Frame {
    float seconds;
    int64_t steps;  // fixed steps run so far
    float fraction;
    float drawnX;
  };
  const Frame frames[] = {
      {kFrame, 1, 0.5f, 0.5f},          // x 0 -> 1, half a step past it
      {kFrame, 3, 0.0f, 2.0f},          // two steps this frame: from the second to last, x 2 -> 3
      {kFrame, 4, 0.5f, 3.5f},          // x 3 -> 4
      {kStep / 4.0f, 4, 0.75f, 3.75f},  // no step: the same two placements, further on
  };
  for (const Frame& f : frames) {
    h.runtime.Frame(f.seconds);
    SCOPED_TRACE(h.runtime.clock().frameCount);
    EXPECT_EQ(h.runtime.clock().fixedStepCount, f.steps);
    EXPECT_FLOAT_EQ(Fraction(), f.fraction);
    EXPECT_TRUE(mover.transform().movedInLatestFixedStep());
    EXPECT_FLOAT_EQ(mover.transform().InterpolatedPosition(Fraction()).x, f.drawnX);
  }
  EXPECT_FLOAT_EQ(mover.transform().position().x, 4.0f) << "game code still sees the latest step";
}

TEST_F(Interpolation, ChildrenFollowTheirParentsInterpolatedPlacement) {
  auto& car = h.Create("Car");
  car.AddComponent<Stepper>();
  car.AddComponent<Turner>();
  auto& wheel = h.Create("Wheel", &car.transform());
  wheel.transform().SetLocalPosition(Vec3(0.0f, 0.0f, 2.0f));
  Start();
  h.RunFrames(1);  // the car: x 0 -> 1 and yaw 0 -> 90, drawn half way
  const float t = Fraction();
  ASSERT_FLOAT_EQ(t, 0.5f);
  EXPECT_FALSE(wheel.transform().movedInLatestFixedStep()) << "the wheel itself never moved";
  const Vec3 at = wheel.transform().InterpolatedPosition(t);
  const float s = 2.0f * std::sqrt(0.5f);  // 2 m ahead of a car turned 45 degrees
  EXPECT_NEAR(at.x, 0.5f + s, 1e-5f);
  EXPECT_NEAR(at.z, s, 1e-5f);
  EXPECT_NEAR(platform::EulerAngles(wheel.transform().InterpolatedRotation(t)).y, 45.0f, 1e-3f);
  const platform::Mat4 m = wheel.transform().InterpolatedLocalToWorldMatrix(t);
  EXPECT_NEAR(m[3].x, at.x, 1e-5f);
  EXPECT_NEAR(m[3].z, at.z, 1e-5f);
}

TEST_F(Interpolation, AMoveOutsideFixedStepsIsDrawnWhereItIs) {
  auto& mover = h.Create("Mover");
  mover.AddComponent<Stepper>();
  Start();
  h.RunFrames(1);
  ASSERT_TRUE(mover.transform().movedInLatestFixedStep());
  mover.transform().SetPosition(Vec3(50.0f, 0.0f, 0.0f));  // a teleport between frames
  EXPECT_FALSE(mover.transform().movedInLatestFixedStep());
  EXPECT_FLOAT_EQ(mover.transform().InterpolatedPosition(Fraction()).x, 50.0f)
      << "not slid from where it was before the teleport";

  auto& still = h.Create("Still");
  still.transform().SetPosition(Vec3(7.0f, 0.0f, 0.0f));
  h.RunFrames(1);
  EXPECT_FALSE(still.transform().movedInLatestFixedStep());
  EXPECT_FLOAT_EQ(still.transform().InterpolatedPosition(Fraction()).x, 7.0f);
}

}  // namespace
