// Bodies under gravity, drag, forces and constraints.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/core/Runtime.h"
#include "tests/platform/physics/PhysicsFixture.h"

namespace physics_test {
namespace {

using platform::ForceMode;
using platform::RigidbodyConstraints;

// The parameter picks the floor: true for a triangle mesh, false for a box. Both have their top at
// y = 0, so the same expectations hold.
struct FallingBody : PhysicsFixture, ::testing::WithParamInterface<bool> {};

TEST_P(FallingBody, FallsUnderGravityAndComesToRestOnTheFloor) {
  const bool meshFloor = GetParam();
  if (meshFloor) {
    MeshFloor("floor", 10.0f, 0.0f);
  } else {
    Box("floor", Vec3(0, -0.5f, 0), Vec3(20, 1, 20));
  }
  Rigidbody& ball = Ball("ball", Vec3(0.3f, 4, -0.2f));

  h.RunFrames(10);  // 0.2 s of free fall: y = 4 - g t²/2
  // The formula gives 3.804. Stepping that updates velocity before position falls a little
  // further, 9.81 * 0.02² * 55 = 0.216 m in ten steps, to 3.784; the tolerance of 0.03 covers that
  // gap.
  EXPECT_NEAR(ball.position().y, 4.0f - 0.5f * 9.81f * 0.2f * 0.2f, 0.03f);
  EXPECT_NEAR(ball.velocity().y, -9.81f * 0.2f, 0.01f);
  EXPECT_NEAR(ball.transform().position().y, ball.position().y, 1e-5f)
      << "the pose is written back";

  // The drop to the floor takes about 0.84 s in all, so more than three seconds remain to settle
  // and fall asleep.
  h.RunSeconds(4);
  EXPECT_NEAR(ball.transform().position().y, 0.5f, 0.02f) << "resting on the floor's top";
  EXPECT_NEAR(ball.transform().position().x, 0.3f, 0.01f);
  EXPECT_LT(platform::Magnitude(ball.velocity()), 0.05f);
  EXPECT_TRUE(ball.IsSleeping()) << "a body at rest goes to sleep";
}

INSTANTIATE_TEST_SUITE_P(BoxAndMesh, FallingBody, ::testing::Bool(),
                         [](const auto& p) { return p.param ? "MeshFloor" : "BoxFloor"; });

TEST_F(PhysicsFixture, DragScalesVelocityByOneMinusDragTimesTheStepEachStep) {
  Rigidbody& body = Ball("drifter", Vec3(0), 2.0f, false);
  body.drag = 1.0f;
  body.angularDrag = 2.5f;
  // The drag fields are set before the first frame and the velocities after it, so exactly the 50
  // steps below act on the velocities.
  h.RunFrames(1);
  body.SetVelocity(Vec3(10, 0, -4));
  body.SetAngularVelocity(Vec3(0, 3, 0));

  const int steps = 50;
  h.RunFrames(steps);
  // 0.98 to the power of 50 is about 0.364, so 10 m/s drops to about 3.64. Smooth exponential
  // decay would give 3.68, far outside the tolerance, so this pins the per-step formula.
  const double linear = std::pow(1.0 - 1.0 * 0.02, steps);
  const double angular = std::pow(1.0 - 2.5 * 0.02, steps);
  // Within float rounding: a few parts in a million.
  EXPECT_NEAR(body.velocity().x, 10.0 * linear, 4e-5);
  EXPECT_NEAR(body.velocity().z, -4.0 * linear, 2e-5);
  EXPECT_NEAR(body.velocity().y, 0.0, 1e-7);
  EXPECT_NEAR(body.angularVelocity().y, 3.0 * angular, 2e-5);

  // A negative drag is refused: the old value stays and one error is logged.
  body.SetDrag(-1.0f);
  EXPECT_EQ(body.drag, 1.0f);
  EXPECT_EQ(h.log->ErrorLines().size(), 1u);
}

// One push and its two expected results. Impulse and VelocityChange show in the velocity right
// after the call; Force and Acceleration show nothing until a step has applied them.
struct PushCase {
  const char* name;
  ForceMode mode;
  float mass;
  Vec3 push;
  bool torque;
  Vec3 expectedAtOnce;     // velocity (or angular velocity) right after the call
  Vec3 expectedAfterStep;  // after one 0.02 s step
};

struct Pushes : PhysicsFixture, ::testing::WithParamInterface<PushCase> {};

// A ball of radius 0.5 has inertia 2/5 m r² = 0.1 m about every axis.
TEST_P(Pushes, ChangeVelocityAsTheModeSays) {
  const PushCase& c = GetParam();
  // No gravity, and no angular drag below, so that the push is the only thing that changes the
  // velocity.
  Rigidbody& body = Ball("ball", Vec3(0), c.mass, false);
  body.angularDrag = 0.0f;
  if (c.torque) {
    body.AddTorque(c.push, c.mode);
  } else {
    body.AddForce(c.push, c.mode);
  }
  auto measured = [&] { return c.torque ? body.angularVelocity() : body.velocity(); };
  for (int axis = 0; axis < 3; ++axis) EXPECT_NEAR(measured()[axis], c.expectedAtOnce[axis], 1e-5f);
  h.RunFrames(1);
  for (int axis = 0; axis < 3; ++axis) {
    EXPECT_NEAR(measured()[axis], c.expectedAfterStep[axis], 1e-5f);
  }
  // A second frame without a new push: the velocity must stay the same, since a force kept from
  // the first step would double it.
  h.RunFrames(1);
  for (int axis = 0; axis < 3; ++axis) {
    EXPECT_NEAR(measured()[axis], c.expectedAfterStep[axis], 1e-5f) << "a force lasts one step";
  }
}

// Worked from the mass: an impulse of 8 on 4 kg gives 2 m/s, and a force of 100 on 4 kg for 0.02 s
// gives 0.5 m/s. For torques the inertia is 0.1 m, so 0.8 on 4 kg gives 0.8 / 0.4 = 2 rad/s, and 4
// on 2 kg for one step gives 0.4 rad/s. The heavy VelocityChange and Acceleration rows show that
// mass plays no part in those modes.
INSTANTIATE_TEST_SUITE_P(
    Modes, Pushes,
    ::testing::Values(PushCase{"ImpulseOfMassTimesVelocity", ForceMode::Impulse, 4, Vec3(8, 0, -12),
                               false, Vec3(2, 0, -3), Vec3(2, 0, -3)},
                      PushCase{"VelocityChangeLight", ForceMode::VelocityChange, 1, Vec3(0, 5, 1),
                               false, Vec3(0, 5, 1), Vec3(0, 5, 1)},
                      PushCase{"VelocityChangeHeavy", ForceMode::VelocityChange, 1200,
                               Vec3(0, 5, 1), false, Vec3(0, 5, 1), Vec3(0, 5, 1)},
                      PushCase{"ForceForOneStep", ForceMode::Force, 4, Vec3(100, 0, 0), false,
                               Vec3(0), Vec3(100.0f / 4 * 0.02f, 0, 0)},
                      PushCase{"AccelerationForOneStep", ForceMode::Acceleration, 50,
                               Vec3(0, 0, 10), false, Vec3(0), Vec3(0, 0, 10 * 0.02f)},
                      PushCase{"TorqueImpulse", ForceMode::Impulse, 4, Vec3(0, 0.8f, 0), true,
                               Vec3(0, 2, 0), Vec3(0, 2, 0)},
                      PushCase{"AngularVelocityChange", ForceMode::VelocityChange, 30,
                               Vec3(1, 0, 0), true, Vec3(1, 0, 0), Vec3(1, 0, 0)},
                      PushCase{"TorqueForOneStep", ForceMode::Force, 2, Vec3(0, 0, 4), true,
                               Vec3(0), Vec3(0, 0, 4 / 0.2f * 0.02f)}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(PhysicsFixture, AnImpulseOffTheCentreSpinsTheBodyUnlessRotationIsFrozen) {
  Rigidbody& free = Ball("free", Vec3(-5, 0, 0), 4.0f, false);
  Rigidbody& frozen = Ball("frozen", Vec3(5, 0, 0), 4.0f, false);
  frozen.constraints = RigidbodyConstraints::FreezeRotation;
  h.RunFrames(1);
  // Both balls get the same impulse 1 m to the side of their centre. That is outside the 0.5 m
  // radius: only the lever arm counts, the point need not lie on the body.
  for (Rigidbody* body : {&free, &frozen}) {
    body->AddForceAtPosition(Vec3(0, 0, 4), body->worldCenterOfMass() + Vec3(1, 0, 0),
                             ForceMode::Impulse);
  }
  // r × J = (1, 0, 0) × (0, 0, 4) = (0, -4, 0); I = 0.4.
  EXPECT_NEAR(free.angularVelocity().y, -10.0f, 1e-4f);
  // The offset does not reduce the linear part: 4 / 4 kg = 1 m/s for both balls.
  EXPECT_NEAR(free.velocity().z, 1.0f, 1e-5f);
  EXPECT_EQ(frozen.angularVelocity(), Vec3(0));
  EXPECT_NEAR(frozen.velocity().z, 1.0f, 1e-5f);
  h.RunFrames(20);
  // About 10 rad/s for 0.4 s is some 4 rad, or about 131 degrees the short way round, so 30 leaves
  // ample room for drag.
  EXPECT_GT(platform::Angle(free.rotation(), platform::kQuatIdentity), 30.0f);
  EXPECT_EQ(frozen.rotation(), platform::kQuatIdentity);
}

TEST_F(PhysicsFixture, FrozenPositionAxesIgnoreGravityAndPushes) {
  Rigidbody& body = Ball("rail", Vec3(0, 3, 0));
  body.constraints = RigidbodyConstraints::FreezePositionY | RigidbodyConstraints::FreezePositionZ;
  h.RunFrames(1);
  // Pushes along all three axes while gravity is on; only the free x axis may take up its 2 m/s.
  body.AddForce(Vec3(2, 2, 2), ForceMode::VelocityChange);
  h.RunFrames(25);
  EXPECT_FLOAT_EQ(body.position().y, 3.0f);
  EXPECT_FLOAT_EQ(body.position().z, 0.0f);
  // 25 frames of 0.02 s are 0.5 s, so 2 m/s moves the body 1 m.
  EXPECT_NEAR(body.position().x, 2.0f * 0.5f, 1e-3f);

  // Releasing the axes on a live body must let gravity pull it down again.
  body.SetConstraints(RigidbodyConstraints::None);
  h.RunFrames(5);
  EXPECT_LT(body.position().y, 3.0f);
}

TEST_F(PhysicsFixture, SettersAfterActivationTakeEffect) {
  Rigidbody& body = Ball("ball", Vec3(0, 10, 0));
  h.RunFrames(1);
  body.SetMass(8.0f);
  body.SetUseGravity(false);
  // Clears the speed gained from gravity during the first frame, so the checks below see only the
  // impulse.
  body.SetVelocity(Vec3(0));
  body.AddForce(Vec3(16, 0, 0), ForceMode::Impulse);
  // 16 / 8 kg = 2 m/s. With the mass of 1 it was built with, the result would be 16.
  EXPECT_NEAR(body.velocity().x, 2.0f, 1e-5f);
  h.RunFrames(5);
  EXPECT_NEAR(body.velocity().y, 0.0f, 1e-6f) << "no gravity";

  body.SetIsKinematic(true);
  h.RunFrames(5);
  // Taken after the switch to kinematic has been through some frames, then compared exactly: the
  // push must not move the body at all.
  const Vec3 held = body.position();
  body.AddForce(Vec3(0, 100, 0), ForceMode::VelocityChange);
  h.RunFrames(5);
  EXPECT_EQ(body.position(), held) << "a kinematic body ignores forces and keeps its place";

  body.SetIsKinematic(false);
  body.SetUseGravity(true);
  // Three seconds of free fall cover about 44 m, well past y = 0 from a start near 10, and there
  // is no floor in this scene to stop it.
  h.RunFrames(150);
  EXPECT_LT(body.position().y, 0.0f) << "dynamic again: it falls, and never sleeps in the air";
  EXPECT_FALSE(body.IsSleeping());

  // A mass of zero is refused like a negative drag: the previous 8 stays, and this is the only
  // error in the whole test.
  body.SetMass(0.0f);
  EXPECT_EQ(body.mass, 8.0f);
  EXPECT_EQ(h.log->ErrorLines().size(), 1u);
}

TEST_F(PhysicsFixture, TheCentreOfMassIsTheVolumeWeightedCentreOfTheParts) {
  GameObject& car = h.Create("car");
  car.transform().SetPosition(Vec3(0, 10, 0));
  Rigidbody& body = car.AddComponent<Rigidbody>();
  body.useGravity = false;
  Box("front", Vec3(0, 10, 2), Vec3(2, 1, 2), &car);  // volume 4
  Box("rear", Vec3(0, 10, -1), Vec3(1, 1, 2), &car);  // volume 2
  h.RunFrames(1);
  // (4 * 2 - 2 * 1) / 6 = 1. A plain average of the two centres would give 0.5, so the weighting
  // by volume shows.
  EXPECT_NEAR(body.worldCenterOfMass().z, (4.0f * 2 + 2.0f * -1) / 6.0f, 1e-4f);
  EXPECT_NEAR(body.worldCenterOfMass().y, 10.0f, 1e-4f);

  // An explicit centre replaces the computed one and is given relative to the object: 10 - 0.5 =
  // 9.5 in the world.
  body.SetCenterOfMass(Vec3(0, -0.5f, 0));
  h.RunFrames(1);
  EXPECT_NEAR(body.worldCenterOfMass().y, 9.5f, 1e-4f);
  EXPECT_NEAR(body.position().y, 10.0f, 1e-4f) << "the object stays where it is";
}

// Uses a bare harness rather than the fixture, because the fixture's constructor would add the
// PhysicsWorld.
TEST(PhysicsWithoutWorld, ComponentsLogOneLineEachAndDoNothing) {
  testing_support::Harness bare;
  GameObject& o = bare.Create("lonely");
  Rigidbody& body = o.AddComponent<Rigidbody>();
  o.AddComponent<SphereCollider>();
  body.AddForce(Vec3(1, 0, 0), ForceMode::VelocityChange);
  // Several frames, so that an error repeated on each of them would break the exact comparison
  // below. The lines come in the order the components were added.
  bare.RunFrames(3);
  EXPECT_EQ(body.velocity(), Vec3(0));
  EXPECT_EQ(o.transform().position(), Vec3(0));
  EXPECT_EQ(bare.log->ErrorLines(),
            (std::vector<std::string>{
                "The Rigidbody on \"lonely\" finds no PhysicsWorld; it does not move",
                "The collider on \"lonely\" finds no PhysicsWorld; it is ignored"}));
}

}  // namespace
}  // namespace physics_test
