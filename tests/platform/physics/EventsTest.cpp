// Trigger entry and exit, impacts, the layer collision matrix, and handlers
// that destroy what they are told about.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/core/Runtime.h"
#include "tests/platform/physics/PhysicsFixture.h"

namespace physics_test {
namespace {

using Lines = std::vector<std::string>;

// The tests compare what was reported, not which side heard it first, so the lines are put into a
// fixed order. Repeated lines are kept, so an event reported twice still fails.
Lines Sorted(Lines lines) {
  std::sort(lines.begin(), lines.end());
  return lines;
}

TEST_F(PhysicsFixture, ABodyPassingThroughATriggerEntersAndLeavesItOnceOnBothSides) {
  Lines lines;
  GameObject& gate = Trigger("gate", Vec3(0), Vec3(2, 2, 2));
  gate.AddComponent<Recorder>(lines);
  Rigidbody& ball = Ball("ball", Vec3(-5, 0, 0), 1.0f, false);
  ball.gameObject().AddComponent<Recorder>(lines);
  h.RunFrames(1);
  // At 5 m/s without gravity the ball moves 0.1 m per step straight towards the gate.
  ball.SetVelocity(Vec3(5, 0, 0));

  ASSERT_TRUE(h.RunUntil([&] { return !lines.empty(); }, 100));
  EXPECT_EQ(Sorted(lines), (Lines{"ball entered gate", "gate entered ball"}));
  // Contacts are found at the start of a step: within a step after the
  // surfaces met (at -1.5), plus that step's travel (0.1 m).
  EXPECT_NEAR(ball.position().x, -1.35f, 0.06f);
  // Cleared after the entry, so a second "entered" while the ball is inside would show up among
  // the exit lines.
  lines.clear();
  // Two seconds carry the ball 10 m, far past the point at x = 1.5 where the surfaces part.
  h.RunSeconds(2);
  EXPECT_EQ(Sorted(lines), (Lines{"ball left gate", "gate left ball"}));
  EXPECT_NEAR(ball.velocity().x, 5.0f, 1e-5f) << "a trigger does not push";
}

TEST_F(PhysicsFixture, ATriggerOnAChildOfAMovingBodyReportsToItsObjectAndTheBodys) {
  Lines lines;
  // The pad is below the chassis: only the sensor hanging under it reaches it.
  Box("pad", Vec3(0, 0, 0), Vec3(2, 1, 2)).AddComponent<Recorder>(lines);
  Rigidbody* body = nullptr;
  {
    // The scope holds waking back until it closes, so the body, its own collider and the sensor
    // below it start out together as one car.
    platform::Runtime::BuildScope scope(h.runtime);
    GameObject& car = h.Create("car");
    car.transform().SetPosition(Vec3(-6, 2, 0));
    body = &car.AddComponent<Rigidbody>();
    body->useGravity = false;
    car.AddComponent<BoxCollider>().size = Vec3(1, 0.5f, 1);
    car.AddComponent<Recorder>(lines);
    // The sensor reaches down to y = 0.25 and the pad's top is at 0.5, so they overlap by 0.25 m.
    // The chassis ends at 1.75 and stays clear of the pad.
    Trigger("sensor", Vec3(-6, 1, 0), Vec3(0.5f, 1.5f, 0.5f), &car).AddComponent<Recorder>(lines);
  }
  h.RunFrames(1);
  body->SetVelocity(Vec3(4, 0, 0));

  // 6 m at 4 m/s, which puts the sensor over the middle of the pad.
  h.RunSeconds(1.5f);
  // The car hears of the pad because it owns the body, but the pad is told of the sensor, the
  // collider that touched it. There is no line for the pad meeting the car.
  EXPECT_EQ(Sorted(lines), (Lines{"car entered pad", "pad entered sensor", "sensor entered pad"}));
  lines.clear();
  h.RunSeconds(2);
  EXPECT_EQ(Sorted(lines), (Lines{"car left pad", "pad left sensor", "sensor left pad"}));
  EXPECT_NEAR(body->position().y, 2.0f, 1e-4f) << "the chassis passed above the pad";
}

TEST_F(PhysicsFixture, AnImpactReachesBothSidesOncePerContactWithTheOtherSideAndItsVelocity) {
  Lines lines;
  GameObject& floor = Box("floor", Vec3(0, -0.5f, 0), Vec3(20, 1, 20));
  auto& floorRecorder = floor.AddComponent<Recorder>(lines);
  Rigidbody& ball = Ball("ball", Vec3(0, 3.5f, 0), 2.0f);
  auto& ballRecorder = ball.gameObject().AddComponent<Recorder>(lines);

  // The fall takes about 0.8 s; the rest of the time the ball lies on the floor, where the lasting
  // contact must not be reported again.
  h.RunSeconds(3);
  EXPECT_EQ(Sorted(lines), (Lines{"ball hit floor", "floor hit ball"})) << "once while it rests";
  ASSERT_EQ(ballRecorder.impacts.size(), 1u);
  ASSERT_EQ(floorRecorder.impacts.size(), 1u);

  // Each side's record describes the other side: its collider, its object and its body.
  const Collision& onBall = ballRecorder.impacts[0];
  EXPECT_EQ(onBall.collider, floor.GetComponent<Collider>());
  // The floor has no Rigidbody, so there is nothing to point to.
  EXPECT_EQ(onBall.rigidbody, nullptr);
  EXPECT_EQ(onBall.gameObject, &floor);
  // It fell 3 m: about sqrt(2 g h) = 7.7 m/s, the ground rising towards it.
  EXPECT_NEAR(onBall.relativeVelocity.y, 7.7f, 0.3f);
  EXPECT_NEAR(onBall.relativeVelocity.x, 0.0f, 1e-3f);
  ASSERT_FALSE(onBall.contactPoints().empty());
  EXPECT_NEAR(onBall.contactPoints()[0].normal.y, 1.0f, 1e-3f) << "from the floor towards the ball";
  EXPECT_NEAR(onBall.contactPoints()[0].point.y, 0.0f, 0.2f);

  const Collision& onFloor = floorRecorder.impacts[0];
  EXPECT_EQ(onFloor.collider, ball.GetComponent<Collider>());
  EXPECT_EQ(onFloor.rigidbody, &ball);
  EXPECT_EQ(onFloor.gameObject, &ball.gameObject());
  // Exactly opposite, not just nearly: both sides are told of the same impact, each from its own
  // point of view.
  EXPECT_EQ(onFloor.relativeVelocity, -onBall.relativeVelocity);
  EXPECT_NEAR(onFloor.contacts[0].normal.y, -1.0f, 1e-3f);

  lines.clear();
  ball.transform().SetPosition(Vec3(0, 2, 0));  // lifted: the contact ends, the next one begins
  h.RunSeconds(2);
  EXPECT_EQ(Sorted(lines), (Lines{"ball hit floor", "floor hit ball"}));
}

TEST_F(PhysicsFixture, ImpactsOfACompoundBodyNameThePartAndReachTheBodysObject) {
  Lines lines;
  Box("floor", Vec3(0, -0.5f, 0), Vec3(20, 1, 20));
  Rigidbody* body = nullptr;
  {
    platform::Runtime::BuildScope scope(h.runtime);
    GameObject& car = h.Create("car");
    car.transform().SetPosition(Vec3(0, 1, 0));
    body = &car.AddComponent<Rigidbody>();
    car.AddComponent<Recorder>(lines);
    // The chassis and the body's object record; the roof, 0.25 m clear above the chassis, has no
    // recorder and touches nothing.
    Box("chassis", Vec3(0, 1, 0), Vec3(2, 0.5f, 4), &car).AddComponent<Recorder>(lines);
    Box("roof", Vec3(0, 1.5f, 0), Vec3(1, 0.5f, 1), &car);
  }
  h.RunSeconds(2);
  // The impact goes to the part that was hit and to the object holding the body, each once.
  EXPECT_EQ(Sorted(lines), (Lines{"car hit floor", "chassis hit floor"}));
  EXPECT_NEAR(body->position().y, 0.25f, 0.02f) << "the chassis rests on the floor";
}

struct LayerMatrix : PhysicsFixture, ::testing::WithParamInterface<bool> {};

// The floor and the zone share layer 9, so a single matrix entry decides about both the solid
// contact and the trigger.
TEST_P(LayerMatrix, IgnoredLayersPassThroughEachOtherAndDoNotTrigger) {
  const bool ignored = GetParam();
  Lines lines;
  world.IgnoreLayerCollision(8, 9, ignored);
  // Asked with the layers swapped: the entry holds for the pair, whichever is named first.
  EXPECT_EQ(world.GetIgnoreLayerCollision(9, 8), ignored);
  GameObject& floor = Box("floor", Vec3(0, -0.5f, 0), Vec3(20, 1, 20));
  floor.SetLayer(9);
  GameObject& zone = Trigger("zone", Vec3(0, 2, 0), Vec3(4, 1, 4));
  zone.SetLayer(9);
  zone.AddComponent<Recorder>(lines);
  Rigidbody& ball = Ball("ball", Vec3(0, 4, 0));
  ball.gameObject().SetLayer(8);

  // Free fall would take the ball about 11 m down, far below the floor. When it collides it lands
  // after some 0.8 s and has time to settle.
  h.RunSeconds(1.5f);
  if (ignored) {
    EXPECT_LT(ball.position().y, -1.0f);
    EXPECT_TRUE(lines.empty());
  } else {
    EXPECT_NEAR(ball.position().y, 0.5f, 0.02f);
    // Not sorted, because here the order matters: the zone is the only recorder and must report
    // the entry before the exit.
    EXPECT_EQ(lines, (Lines{"zone entered ball", "zone left ball"}));
  }
}

INSTANTIATE_TEST_SUITE_P(IgnoredOrNot, LayerMatrix, ::testing::Bool(),
                         [](const auto& p) { return p.param ? "Ignored" : "Colliding"; });

TEST_F(PhysicsFixture, AChangeOfLayerOrMatrixTakesEffectOnPairsAlreadyFormed) {
  Box("floor", Vec3(0, -0.5f, 0), Vec3(20, 1, 20));
  Rigidbody& ball = Ball("ball", Vec3(0, 0.5f, 0));
  // Lets the ball and the floor form their contact first, so the change below has to act on a pair
  // the world already knows.
  h.RunFrames(10);
  EXPECT_NEAR(ball.position().y, 0.5f, 0.02f);

  world.IgnoreLayerCollision(0, 3);
  ball.gameObject().SetLayer(3);
  // 0.4 s of falling makes about 0.8 m, from 0.5 down to roughly -0.3.
  h.RunFrames(20);
  EXPECT_LT(ball.position().y, -0.2f) << "it falls through once its layer ignores the floor's";

  // The ball is put back on top before the layers collide again; switched on first, the floor
  // would meet a ball already sunk into it.
  ball.transform().SetPosition(Vec3(0, 0.5f, 0));
  world.IgnoreLayerCollision(0, 3, false);
  h.RunFrames(30);
  EXPECT_NEAR(ball.position().y, 0.5f, 0.02f);
}

// The two boxes overlap from the start, but neither has a body, so no pair between them is
// reported.
TEST_F(PhysicsFixture, StaticCollidersAndTriggersAloneMeetNothing) {
  Lines lines;
  Box("wall", Vec3(0), Vec3(2, 2, 2)).AddComponent<Recorder>(lines);
  Trigger("zone", Vec3(0.5f, 0, 0), Vec3(2, 2, 2)).AddComponent<Recorder>(lines);
  h.RunFrames(5);
  EXPECT_TRUE(lines.empty());
}

TEST_F(PhysicsFixture, AKinematicBodyTriggersButOnlyDynamicBodiesReportImpacts) {
  Lines lines;
  Trigger("zone", Vec3(0), Vec3(2, 2, 2)).AddComponent<Recorder>(lines);
  Box("wall", Vec3(4, 0, 0), Vec3(1, 2, 2)).AddComponent<Recorder>(lines);
  Rigidbody& lift = Ball("lift", Vec3(-3, 0, 0));
  lift.isKinematic = true;
  lift.gameObject().AddComponent<Recorder>(lines);
  h.RunFrames(1);
  // Forty steps of 0.2 m take the lift from -3 to 5, through the zone around 0 and the wall around
  // 4.
  for (int i = 1; i <= 40; ++i) {
    // Worked out from the step number rather than added up, so rounding does not build up over the
    // run.
    lift.MovePosition(Vec3(-3.0f + 0.2f * static_cast<float>(i), 0, 0));
    h.RunFrames(1);
  }
  EXPECT_NEAR(lift.transform().position().x, 5.0f, 1e-4f) << "through the wall: kinematic";
  // The wall records too, yet has no line: a kinematic body against a static collider is not an
  // impact.
  EXPECT_EQ(Sorted(lines),
            (Lines{"lift entered zone", "lift left zone", "zone entered lift", "zone left lift"}));
}

TEST_F(PhysicsFixture, AKinematicBodyMovedByMovePositionPushesWhatItMeets) {
  Box("floor", Vec3(0, -0.5f, 0), Vec3(40, 1, 40));
  Rigidbody& ball = Ball("ball", Vec3(0, 0.5f, 0));
  Rigidbody* pusher = nullptr;
  {
    platform::Runtime::BuildScope scope(h.runtime);
    GameObject& o = h.Create("pusher");
    o.transform().SetPosition(Vec3(-2, 0.5f, 0));
    o.AddComponent<BoxCollider>();
    pusher = &o.AddComponent<Rigidbody>();
    pusher->isKinematic = true;
  }
  h.RunFrames(5);
  // 0.06 m per step is 3 m/s and brings the pusher's centre from -2 to 1.
  for (int i = 1; i <= 50; ++i) {
    pusher->MovePosition(Vec3(-2.0f + 0.06f * static_cast<float>(i), 0.5f, 0));
    h.RunFrames(1);
  }
  EXPECT_NEAR(pusher->position().x, 1.0f, 1e-4f);
  // The ball started at x = 0, so without a push it would still be there, behind the pusher's
  // centre.
  EXPECT_GT(ball.position().x, 1.4f) << "pushed ahead of the kinematic box";
}

// Destroys the other side's object, or its own, from inside a hook; counts
// its calls outside itself, since it may be gone.
class Destroyer : public Component {
 public:
  Destroyer(bool own, int& calls) : own_(own), calls_(calls) {}
  void OnVolumeEntered(Collider& other) override { Destroy(other); }
  void OnImpact(const Collision& collision) override { Destroy(*collision.collider); }

 private:
  void Destroy(Collider& other) {
    // Counted before the destroy, because with own_ set the call takes away the object this
    // component sits on.
    ++calls_;
    runtime().Destroy(own_ ? &gameObject() : &other.gameObject());
  }
  bool own_;
  int& calls_;
};

// The two flags give four cases: who destroys, the zone or the floor, and whether it removes
// itself or the ball it met.
struct DestroyCase {
  const char* name;
  bool inTrigger;  // the zone destroys, else the floor does on impact
  bool own;
};

struct DestroyingHandler : PhysicsFixture, ::testing::WithParamInterface<DestroyCase> {};

// Three balls fall through a trigger zone onto the floor side by side, so
// each step brings several events at once.
TEST_P(DestroyingHandler, EndsTheEventsOfWhatItDestroyedAndLeavesTheWorldSound) {
  const DestroyCase& c = GetParam();
  Lines lines;
  GameObject& zone = Trigger("zone", Vec3(0, 2, 0), Vec3(6, 1, 4));
  GameObject& floor = Box("floor", Vec3(0, -0.5f, 0), Vec3(20, 1, 20));
  int calls = 0;
  (c.inTrigger ? zone : floor).AddComponent<Destroyer>(c.own, calls);
  std::vector<Rigidbody*> balls;
  for (int i = 0; i < 3; ++i) {
    balls.push_back(
        &Ball("ball" + std::to_string(i), Vec3(2.0f * static_cast<float>(i) - 2.0f, 4, 0)));
    balls.back()->gameObject().AddComponent<Recorder>(lines);
  }
  // Refs rather than the raw pointers in `balls`, because they read as null once their object is
  // gone and so can be asked after the run.
  std::vector<platform::Ref<GameObject>> refs;
  for (Rigidbody* b : balls) refs.emplace_back(&b->gameObject());

  h.RunSeconds(3);
  // A destroyer that removes itself hears only the first of the three events, even when the others
  // belong to the same step. One that removes the balls hears of each of them.
  EXPECT_EQ(calls, c.own ? 1 : 3) << "nothing reaches what is gone";
  const bool ballsGone = !c.own;
  for (const auto& ref : refs) EXPECT_EQ(ref.get() == nullptr, ballsGone);
  auto count = [&lines](const std::string& line) {
    return std::count(lines.begin(), lines.end(), line);
  };
  for (int i = 0; i < 3; ++i) {
    const std::string ball = "ball" + std::to_string(i);
    // Where the destroyer is told first, the other side may hear nothing.
    if (c.inTrigger) {
      // At most once: a ball destroyed by the zone's handler may be gone before its own side is
      // told.
      EXPECT_LE(count(ball + " entered zone"), 1);
      EXPECT_EQ(count(ball + " left zone"), 0) << "a pair whose collider left ends without a word";
      // With the zone gone the balls survive and fall on to the floor; if the zone destroys them,
      // none gets that far.
      EXPECT_EQ(count(ball + " hit floor"), c.own ? 1 : 0);
    } else {
      // The floor's handler acts only on impact, by which time every ball has passed through the
      // zone as usual.
      EXPECT_EQ(count(ball + " entered zone"), 1);
      EXPECT_EQ(count(ball + " left zone"), 1);
      EXPECT_LE(count(ball + " hit floor"), 1);
    }
  }
  RaycastHit hit;
  const bool floorLeft = !(c.own && !c.inTrigger);
  // The ray at (5, 5) misses the zone and the balls, so it finds the floor or nothing. The floor
  // is missing only when it destroyed itself. The hit is read only if the ray struck something.
  EXPECT_EQ(RayDown(Vec3(5, 10, 5), hit) && hit.collider->name() == "floor", floorLeft);
  // The one case where both the balls and the floor remain, so the raw body pointers are still
  // good to read.
  if (c.own && c.inTrigger) {
    for (Rigidbody* b : balls) EXPECT_NEAR(b->position().y, 0.5f, 0.02f) << "resting on the floor";
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, DestroyingHandler,
                         ::testing::Values(DestroyCase{"TriggerDestroysTheOther", true, false},
                                           DestroyCase{"TriggerDestroysItself", true, true},
                                           DestroyCase{"ImpactDestroysTheOther", false, false},
                                           DestroyCase{"ImpactDestroysItself", false, true}),
                         [](const auto& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace physics_test
