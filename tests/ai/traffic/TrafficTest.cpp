// Simple waypoint traffic: the route read from its parent, the two pushes,
// arrival, the end-of-route rules, waypoint events, the tyres, the
// waypoints' settling onto the road, and keeping its distance from the
// vehicle in front.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "ai/traffic/MySimpleWpSystem.h"
#include "platform/core/Runtime.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "scenes/GameLayers.h"
#include "scenes/vehicles/TrafficVehicles.h"
#include "tests/support/Harness.h"
#include "tests/support/Knocks.h"
#include "tests/support/Routes.h"

namespace {

using game::movingBehaviour;
using game::MySimpleWpSystem;
using platform::GameObject;
using platform::Quat;
using platform::Transform;
using platform::Vec3;
using testing_support::AddRoute;
using testing_support::Harness;
using testing_support::Knocks;

constexpr float kStep = 0.02f;  // the harness's fixed step and frame

// Each test gets a fresh harness, the only state kept here. Physics is left out unless a test adds
// it, so most vehicles move by their transform alone and can be placed by hand between frames.
struct Traffic : ::testing::Test {
  // Standing at `at`, facing +Z, pushed by translation at speed 0 unless the test says otherwise.
  MySimpleWpSystem& Vehicle(const Vec3& at = Vec3(0.0f), GameObject* route = nullptr) {
    GameObject& vehicle = h.Create("Vehicle");
    vehicle.transform().SetPosition(at);
    auto& traffic = vehicle.AddComponent<MySimpleWpSystem>();
    // With no speed the vehicle stays where a test puts it, so arrivals depend on placement and
    // not on driving.
    traffic.speed = 0.0f;
    traffic.waypointsParentObj = route;
    return traffic;
  }

  void AddTyres(MySimpleWpSystem& traffic) {
    Transform& at = traffic.transform();
    // The tyres are children of the vehicle, so their local rotation shows spin and steering
    // without the vehicle's own heading mixed in.
    traffic.frontTyre1 = &h.Create("FrontLeft", &at);
    traffic.frontTyre2 = &h.Create("FrontRight", &at);
    traffic.rearTyre3 = &h.Create("RearLeft", &at);
    traffic.rearTyre4 = &h.Create("RearRight", &at);
    traffic.hasTires = true;
  }

  // Until the route is read and the vehicle has set off.
  void SetOff(const MySimpleWpSystem& traffic) {
    // A failed ASSERT leaves just this helper; the calling test carries on after it.
    ASSERT_TRUE(h.RunUntil([&] { return traffic.isMoving; }, 100));
  }

  // The tests that need it call it before they create a body or collider.
  void AddPhysics() { h.runtime.AddModule<platform::PhysicsWorld>(h.runtime); }

  Harness h;
};

float AngleBetween(const Quat& a, const Quat& b) {
  return platform::Angle(a, b);
}

// A direction on the ground that the engine measures as the nearest angle to
// 15 degrees from +Z above it (outside) or below it (inside), to the right
// (side +1) or left (-1). No direction measures exactly 15: the float angle
// steps from 14.999999 to 15.000001.
Vec3 NearFifteenDegrees(float side, bool outside) {
  // x / 10 is the tangent of the angle, so the search starts around 2.679, where the angle is 15
  // degrees up to rounding.
  const float tan15 = std::tan(15.0f * std::numbers::pi_v<float> / 180.0f);
  float x = 10.0f * tan15;
  // Steps 64 floats back, so the 128 candidates that follow lie on both sides of the computed
  // value. At this size one step is about 2.4e-7.
  for (int b = 0; b < 64; ++b) x = std::nextafter(x, 0.0f);
  Vec3 found(0.0f);
  // Starts a degree beyond the edge on the wanted side, so the first candidate on that side
  // replaces it and later ones must come closer to 15.
  float best = outside ? 16.0f : 14.0f;
  for (int b = 0; b < 128; ++b, x = std::nextafter(x, 20.0f)) {
    const Vec3 d(side * x, 0.0f, 10.0f);
    // The factor -side makes the angle positive on the left as well as on the right, so one
    // comparison with 15 serves both.
    const float measured =
        -side * platform::SignedAngle(d, platform::kVec3Forward, platform::kVec3Up);
    // Both comparisons with 15 are strict, so a direction measuring exactly 15 would not be taken
    // for either side.
    if (outside ? (measured > 15.0f && measured < best) : (measured < 15.0f && measured > best)) {
      best = measured;
      found = d;
    }
  }
  // Still the zero vector if no candidate qualified; the caller checks for that before using it.
  return found;
}

TEST_F(Traffic, RouteIsReadFromTheParentOneWaypointAFrameThenTheVehicleSetsOff) {
  GameObject& route = AddRoute(h, {{0, 0, 10}, {0, 0, 20}, {0, 0, 30}, {0, 0, 40}});
  MySimpleWpSystem& traffic = Vehicle(Vec3(0.0f), &route);
  std::vector<size_t> read;
  // The loop ends with the frame in which the vehicle sets off, so the length of the list also
  // tells how many frames that took.
  for (int frame = 0; frame < 6 && !traffic.isMoving; ++frame) {
    h.RunFrames(1);
    read.push_back(traffic.waypoints.size());
  }
  // Four frames read a waypoint each; the fifth finds nothing more to read and starts the vehicle,
  // which is why 4 appears twice.
  EXPECT_EQ(read, (std::vector<size_t>{1, 2, 3, 4, 4}));
  EXPECT_TRUE(traffic.isMoving);
  EXPECT_TRUE(traffic.wayPointsAreAssigned);
  EXPECT_EQ(traffic.count, 4);
  EXPECT_EQ(traffic.totalChildOFWaypoints, 4);
  // No entries were given, so reading the route makes one event entry for each waypoint.
  EXPECT_EQ(traffic.wayPointsAndEvents_.size(), 4u);
  for (int k = 0; k < 4; ++k) {
    EXPECT_EQ(traffic.waypoints[static_cast<size_t>(k)].get(),
              &route.transform().GetChild(k)->gameObject());
  }
}

// A vehicle whose waypoint list is already filled does not read the parent, gets no event entries
// and stays put until StartMovingVehicle is called.
TEST_F(Traffic, ARouteGivenInSceneDataIsCountedButWaitsToBeStarted) {
  GameObject& route = AddRoute(h, {{0, 0, 10}, {0, 0, 20}, {0, 0, 30}});
  MySimpleWpSystem& traffic = Vehicle(Vec3(0.0f), &route);
  // Fast enough, at 10 m/s, that ten frames of unwanted driving would show in the position check.
  traffic.speed = 60.0f;
  // Two of the parent's three children, so a count of 2 shows that the given list was kept and not
  // replaced by the parent's.
  traffic.waypoints = {&route.transform().GetChild(0)->gameObject(),
                       &route.transform().GetChild(2)->gameObject()};
  h.RunFrames(10);
  EXPECT_TRUE(traffic.wayPointsAreAssigned);
  EXPECT_EQ(traffic.count, 2);
  EXPECT_FALSE(traffic.isMoving);
  EXPECT_TRUE(traffic.wayPointsAndEvents_.empty());
  EXPECT_EQ(traffic.transform().position(), Vec3(0.0f));

  traffic.StartMovingVehicle();
  h.RunFrames(10);
  EXPECT_GT(traffic.transform().position().z, 0.0f);
}

// Two vehicles share one first tick: one with a body and no end rule chosen, one without a body
// that is told to stop.
TEST_F(Traffic, FirstTickTakesTheBodyAndLoopsUnlessAnotherEndIsChosen) {
  AddPhysics();
  MySimpleWpSystem& plain = Vehicle();
  auto& body = plain.gameObject().AddComponent<platform::Rigidbody>();
  plain.gameObject().AddComponent<platform::BoxCollider>();
  // The first tick writes the text anew, so an edit made beforehand is lost.
  plain.instruction01 = "edited";
  MySimpleWpSystem& stopping = Vehicle();
  stopping.stopAtDestinPoint = true;
  h.RunFrames(1);
  EXPECT_EQ(plain.rb.get(), &body);
  EXPECT_EQ(body.mass, 80.0f);
  EXPECT_EQ(body.drag, 0.2f);
  EXPECT_EQ(plain.instruction01, "better if you set accuracy as 2");
  EXPECT_TRUE(plain.loopedWaypoints);
  // Choosing to stop at the destination is enough to keep looping from being switched on as the
  // default.
  EXPECT_FALSE(stopping.loopedWaypoints);
  // This vehicle has no Rigidbody, so the tick leaves the reference empty instead of creating one.
  EXPECT_FALSE(stopping.rb);
}

TEST(TrafficTable, ArrivalNeedsTheWaypointStrictlyInsideTheRadius) {
  struct Case {
    float distance;
    int32_t expected;
  };
  // With an accuracy of 2, a waypoint at exactly 2.0 m is not reached while one at 1.999 m is.
  // Each case has its own harness, so nothing carries over.
  for (const Case& c : {Case{2.0f, 0}, Case{2.5f, 0}, Case{1.999f, 1}, Case{0.0f, 1}}) {
    SCOPED_TRACE(c.distance);
    Harness local;
    GameObject& route = local.Create("Route");
    local.Create("A", &route.transform()).transform().SetPosition(Vec3(0, 0, c.distance));
    // Far outside the radius, so reaching A moves the index on once and it then rests at 1.
    local.Create("B", &route.transform()).transform().SetPosition(Vec3(0, 0, 50));
    auto& traffic = local.Create("Vehicle").AddComponent<MySimpleWpSystem>();
    traffic.speed = 0.0f;
    traffic.accuracy = 2.0f;
    traffic.waypointsParentObj = &route;
    ASSERT_TRUE(local.RunUntil([&] { return traffic.isMoving; }, 10));
    local.RunFrames(10);
    EXPECT_EQ(traffic.currentWayPoint, c.expected);
    // Checked just for the cases without an arrival: after one, the vehicle is heading for B and
    // the distance to A is no longer the one measured.
    if (c.expected == 0) {
      EXPECT_EQ(traffic.distanceBetweenObjects, c.distance);
    }
  }
}

// A vehicle parked on the last of four waypoints reaches the end of its route at the first step.
struct EndOfRoute : Traffic {
  // The index is set to 3 before the route is read and reading leaves it alone. At distance 0 from
  // that waypoint, the first step counts as an arrival.
  MySimpleWpSystem& AtTheEnd() {
    route = &AddRoute(h, {{0, 0, 10}, {0, 0, 20}, {0, 0, 30}, {0, 0, 40}});
    GameObject* first = &route->transform().GetChild(0)->gameObject();
    // A rotation unlike the vehicle's own, so the reset test can tell that it was taken over from
    // waypoint 0.
    first->transform().SetRotation(platform::Euler(0.0f, 90.0f, 0.0f));
    MySimpleWpSystem& traffic = Vehicle(Vec3(0, 0, 40), route);
    traffic.currentWayPoint = 3;
    // Waypoint events fire only with this set.
    traffic.callMyMethod = true;
    return traffic;
  }
  // Sets off and takes the first step, which ends the route.
  void Arrive(const MySimpleWpSystem& traffic) {
    SetOff(traffic);
    h.RunFrames(1);
  }
  // Entries for the four waypoints, each noting its index when it fires.
  void NoteEvents(MySimpleWpSystem& traffic) {
    // The entries exist before the route is read, and reading it keeps them and their listeners.
    traffic.wayPointsAndEvents_.resize(4);
    for (int k = 0; k < 4; ++k) {
      traffic.wayPointsAndEvents_[static_cast<size_t>(k)].myEvent_.AddListener(
          [this, k] { fired.push_back(k); });
    }
  }

  GameObject* route = nullptr;
  std::vector<int> fired;
};

TEST_F(EndOfRoute, LoopingStartsAgainAtWaypointZeroAndFiresItsEvent) {
  MySimpleWpSystem& traffic = AtTheEnd();
  traffic.loopedWaypoints = true;
  NoteEvents(traffic);
  Arrive(traffic);
  // The index goes from 3 to 0, and the event fired is that of the new target, not of the waypoint
  // just reached.
  EXPECT_EQ(traffic.currentWayPoint, 0);
  EXPECT_EQ(fired, std::vector<int>{0});
  EXPECT_TRUE(traffic.isMoving);
  EXPECT_TRUE(traffic.gameObject().activeSelf());
  EXPECT_TRUE(traffic.method) << "the callback built is kept";
}

TEST_F(EndOfRoute, LoopingTakesPrecedenceOverResetAndClearsIt) {
  MySimpleWpSystem& traffic = AtTheEnd();
  traffic.loopedWaypoints = true;
  traffic.resetToInitialPosition = true;
  Arrive(traffic);
  EXPECT_EQ(traffic.currentWayPoint, 0);
  // Looping does not merely win for this arrival: it switches the reset off, so the vehicle is not
  // hidden at a later end either.
  EXPECT_FALSE(traffic.resetToInitialPosition);
  EXPECT_FALSE(traffic.stopAtDestinPoint);
  EXPECT_TRUE(traffic.gameObject().activeSelf());
}

TEST_F(EndOfRoute, StoppingHaltsTheVehicleAndItsRearTyres) {
  MySimpleWpSystem& traffic = AtTheEnd();
  traffic.stopAtDestinPoint = true;
  traffic.loopedWaypoints = true;  // stopping wins
  // At 10 m/s, a vehicle that had not really stopped would cover 4 m in the 20 frames watched
  // below.
  traffic.speed = 60.0f;
  AddTyres(traffic);
  NoteEvents(traffic);
  Arrive(traffic);
  EXPECT_FALSE(traffic.isMoving);
  // Translated rear tyres spin even on a standing vehicle, so stopping has to clear this flag as
  // well to bring them to rest.
  EXPECT_FALSE(traffic.hasTires);
  // Stopping still sends the index back to 0 and fires that waypoint's event, just as looping
  // does.
  EXPECT_EQ(traffic.currentWayPoint, 0);
  EXPECT_EQ(fired, std::vector<int>{0});
  const Vec3 stoppedAt = traffic.transform().position();
  const Quat rear = traffic.rearTyre3->transform().localRotation();
  h.RunFrames(20);
  EXPECT_EQ(traffic.transform().position(), stoppedAt);
  EXPECT_EQ(traffic.rearTyre3->transform().localRotation(), rear);
}

// The vehicle switches itself off and must still come back a second later, so the wait cannot
// depend on its being active. Two laps show that the rule survives its own use.
TEST_F(EndOfRoute, ResetHidesTheVehicleForASecondThenPutsItOnWaypointZeroEveryTime) {
  MySimpleWpSystem& traffic = AtTheEnd();
  traffic.resetToInitialPosition = true;
  const Transform& first = *route->transform().GetChild(0);
  for (int lap = 0; lap < 2; ++lap) {
    SCOPED_TRACE(lap);
    ASSERT_TRUE(h.RunUntil([&] { return !traffic.gameObject().activeSelf(); }, 100));
    // The flag is cleared while the vehicle is hidden and set again on its return; without the
    // second half only the first lap would reset.
    EXPECT_FALSE(traffic.resetToInitialPosition);
    EXPECT_EQ(traffic.currentWayPoint, 0);
    int hiddenFrames = 0;
    ASSERT_TRUE(h.RunUntil(
        [&] { return traffic.gameObject().activeSelf() || (++hiddenFrames, false); }, 100));
    EXPECT_EQ(hiddenFrames, 50) << "one second of 0.02 s frames";
    EXPECT_TRUE(traffic.resetToInitialPosition);
    EXPECT_EQ(traffic.transform().position(), first.position());
    EXPECT_LT(AngleBetween(traffic.transform().rotation(), first.rotation()), 0.01f);
    // Back at the end of the route for the next lap.
    traffic.transform().SetPosition(Vec3(0, 0, 40));
    // The reset left the vehicle at waypoint 0 with no speed, so it is put back by hand, position
    // and index both, to end the route again.
    traffic.currentWayPoint = 3;
  }
}

TEST_F(Traffic, ALoopedRouteWrapsRoundAgainAndAgain) {
  // A square of 20 m sides, driven clockwise at 10 m/s.
  GameObject& route = AddRoute(h, {{0, 0, 20}, {20, 0, 20}, {20, 0, 0}, {0, 0, 0}});
  MySimpleWpSystem& traffic = Vehicle(Vec3(0.0f), &route);
  // Translation covers a sixth of the speed per second: 60 / 6 = 10 m/s.
  traffic.speed = 60.0f;
  traffic.autoSetTurnSpeed = true;
  // A radius of 3 m lets it turn towards the next corner before it reaches the present one.
  traffic.accuracy = 3.0f;
  SetOff(traffic);
  std::vector<int32_t> targets{traffic.currentWayPoint};
  // Two laps are 160 m, about 16 s at this pace; 1500 frames allow 30 s.
  for (int frame = 0; frame < 1500 && targets.size() < 9; ++frame) {
    h.RunFrames(1);
    // Only changes are noted, so nine entries are the first target plus eight arrivals, two full
    // laps.
    if (traffic.currentWayPoint != targets.back()) targets.push_back(traffic.currentWayPoint);
  }
  EXPECT_EQ(targets, (std::vector<int32_t>{0, 1, 2, 3, 0, 1, 2, 3, 0}));
  EXPECT_FLOAT_EQ(traffic.turnSpeed, 60.0f / 25.0f);
}

TEST_F(Traffic, AutoTurnSpeedFollowsTheSpeed) {
  MySimpleWpSystem& traffic = Vehicle();
  traffic.speed = 50.0f;
  traffic.autoSetTurnSpeed = true;
  h.RunFrames(2);
  // The turn speed is the speed divided by 25: 50 / 25 = 2.
  EXPECT_EQ(traffic.turnSpeed, 2.0f);
}

TEST_F(Traffic, TranslationMovesASixthOfTheSpeedPerSecondAlongTheVehiclesForward) {
  MySimpleWpSystem& traffic = Vehicle();  // no route: it drives straight on
  // Turned to face +X, so a push along the world's Z axis would fail the checks below.
  traffic.transform().SetRotation(platform::Euler(0.0f, 90.0f, 0.0f));
  traffic.speed = 2.0f;
  // Set by hand, as there is no route whose reading would start the vehicle.
  traffic.isMoving = true;
  h.RunFrames(1);  // the first tick, after that frame's physics step
  const Vec3 from = traffic.transform().position();
  h.RunFrames(50);
  const Vec3 moved = traffic.transform().position() - from;
  // Fifty frames of 0.02 s are one second, so a speed of 2 gives a third of a metre.
  EXPECT_NEAR(moved.x, 2.0f / 6.0f, 1e-4f);
  EXPECT_NEAR(moved.z, 0.0f, 1e-5f);
  EXPECT_EQ(traffic.currentWayPoint, 0);
}

TEST(TrafficTable, TranslatedRearTyresSpinHalfTheSpeedPerStepEvenStanding) {
  for (bool moving : {true, false}) {
    SCOPED_TRACE(moving);
    Harness local;
    auto& traffic = local.Create("Vehicle").AddComponent<MySimpleWpSystem>();
    traffic.speed = 2.0f;
    traffic.isMoving = moving;
    traffic.rearTyre3 = &local.Create("RearLeft", &traffic.transform());
    traffic.rearTyre4 = &local.Create("RearRight", &traffic.transform());
    traffic.hasTires = true;
    // Run apart from the rest: the first tick comes after that frame's physics step, so the tyres
    // have not turned yet when the 30 counted steps begin.
    local.RunFrames(1);
    local.RunFrames(30);
    EXPECT_EQ(traffic.tyreRotationSpeed, 1.0f);
    // Half the speed of 2 is 1 degree a step, which makes 30 degrees in 30 steps whether the
    // vehicle moves or stands.
    const Quat expected = platform::Euler(30.0f, 0.0f, 0.0f);
    EXPECT_LT(AngleBetween(traffic.rearTyre3->transform().localRotation(), expected), 0.05f);
    EXPECT_LT(AngleBetween(traffic.rearTyre4->transform().localRotation(), expected), 0.05f);
  }
}

TEST(TrafficTable, RearTyresSpinAboutTheChosenAxis) {
  struct Case {
    game::tiresRotationAxes axis;
    Vec3 euler;
  };
  // A speed of 4 turns the tyre 2 degrees a step, so ten steps give 20 about the chosen axis and
  // nothing about the other two.
  for (const Case& c : {Case{game::tiresRotationAxes::rotationAtX, {20, 0, 0}},
                        Case{game::tiresRotationAxes::rotationAtY, {0, 20, 0}},
                        Case{game::tiresRotationAxes::rotationAtZ, {0, 0, 20}}}) {
    Harness local;
    auto& traffic = local.Create("Vehicle").AddComponent<MySimpleWpSystem>();
    traffic.speed = 4.0f;
    traffic.tiresRotation = c.axis;
    // One rear tyre is enough; the three left unset are passed over.
    traffic.rearTyre3 = &local.Create("RearLeft", &traffic.transform());
    traffic.hasTires = true;
    local.RunFrames(11);  // ten steps after the first tick
    EXPECT_LT(
        AngleBetween(traffic.rearTyre3->transform().localRotation(), platform::Euler(c.euler)),
        0.05f);
  }
}

TEST_F(Traffic, ForcePushesTheBodyAlongItsForwardAgainstItsDrag) {
  AddPhysics();
  MySimpleWpSystem* traffic = nullptr;
  {
    platform::Runtime::BuildScope scope(h.runtime);
    traffic = &Vehicle();
    traffic->transform().SetRotation(platform::Euler(0.0f, -90.0f, 0.0f));  // facing -X
    auto& body = traffic->gameObject().AddComponent<platform::Rigidbody>();
    // There is no ground in this world, so gravity would make the body fall and mix its speed into
    // the tyre figures below.
    body.useGravity = false;
    traffic->gameObject().AddComponent<platform::BoxCollider>();
    traffic->movingBehaviourType = movingBehaviour::byForce;
    traffic->speed = 2.0f;
    traffic->isMoving = true;
    traffic->rearTyre3 = &h.Create("RearLeft", &traffic->transform());
    traffic->hasTires = true;
  }
  h.RunFrames(1);  // the first tick sets 80 kg and drag 0.2
  // 2 x 2000 x 0.02 = 80 N on 80 kg: 1 m/s², less 0.2 /s of drag each step.
  float expected = 0.0f;
  // Each step takes the drag off the old speed and then adds 0.02 m/s. After 50 steps that makes
  // about 0.908 m/s, not the 1 m/s of an undamped push.
  for (int step = 0; step < 50; ++step) expected = expected * (1.0f - 0.2f * kStep) + kStep;
  h.RunFrames(50);
  const Vec3 v = traffic->rb->velocity();
  // Negative because the vehicle faces -X.
  EXPECT_NEAR(v.x, -expected, 2e-3f);
  EXPECT_NEAR(v.z, 0.0f, 1e-4f);
  // Taken as the force is added, before that step's own change.
  EXPECT_NEAR(traffic->movingVelocity.x, v.x, kStep * 1.01f);
  // The pushed vehicle's tyres follow its real speed: the magnitude times the speed setting times
  // a quarter, so here half the magnitude.
  EXPECT_FLOAT_EQ(traffic->tyreRotationSpeed,
                  platform::Magnitude(traffic->movingVelocity) * 2.0f * 0.25f);
}

// The steering of the front tyres, with the vehicle standing at the origin facing +Z.
struct FrontTyres : Traffic {
  // The harness belongs to the base and exists before the members, so the vehicle can be created
  // while the reference to it is being bound.
  FrontTyres() : traffic(Vehicle()) {
    AddTyres(traffic);
    target = &h.Create("Target");
    // Filled directly, without a route object, so the vehicle counts its waypoints but is not
    // started and keeps facing +Z.
    traffic.waypoints = {target};
    // Lets the first tick pass; from here on the tests call the steering themselves.
    h.RunFrames(1);
  }
  // Steers without running frames. Each call counts as one step of 0.02 s, so 25 calls are half a
  // second.
  void Steer(int steps) {
    for (int i = 0; i < steps; ++i) traffic.TurnTires();
  }
  void ExpectTyresAt(float yaw) const {
    // The spin gathered so far is part of the tyre's rotation, so it goes into the expected value
    // and leaves only the yaw under test.
    const Quat expected = platform::Euler(traffic.frontTiresRotation, yaw, 0.0f);
    EXPECT_LT(AngleBetween(traffic.frontTyre1->transform().localRotation(), expected), 0.01f);
    EXPECT_LT(AngleBetween(traffic.frontTyre2->transform().localRotation(), expected), 0.01f);
  }

  MySimpleWpSystem& traffic;
  GameObject* target = nullptr;
};

TEST_F(FrontTyres, SteerOutToFullLockInOneSecondThenStraightenInOneSecond) {
  struct Case {
    Vec3 waypoint;
    float lock;  // + right, - left
  };
  // Both waypoints lie 45 degrees to the side, well outside the dead zone. The lock is a fixed 50
  // degrees and not the angle to the waypoint.
  for (const Case& c : {Case{{10, 0, 10}, 50.0f}, Case{{-10, 0, 10}, -50.0f}}) {
    SCOPED_TRACE(c.lock);
    target->transform().SetPosition(c.waypoint);
    Steer(25);
    EXPECT_NEAR(traffic.turnLerp, 0.5f, 1e-5f);
    EXPECT_NEAR(traffic.upDatedTurn, c.lock * 0.5f, 1e-3f);
    ExpectTyresAt(c.lock * 0.5f);
    // Thirty more steps would bring the blend to 1.1; it is held at 1, so the lock is met exactly
    // and not passed.
    Steer(30);
    EXPECT_EQ(traffic.turnLerp, 1.0f);
    EXPECT_EQ(traffic.upDatedTurn, c.lock);
    ExpectTyresAt(c.lock);

    // Straight ahead is inside the dead zone, so the tyres start back towards 0 from the angle
    // they had.
    target->transform().SetPosition(Vec3(0, 0, 10));
    Steer(25);
    EXPECT_EQ(traffic.turnLerp, 0.0f);
    // This angle is where the way back starts, so it must not shrink along with the tyres: halfway
    // back they stand at 25 while it still reads 50.
    EXPECT_EQ(traffic.upDatedTurn, c.lock) << "the last steering angle is kept";
    ExpectTyresAt(c.lock * 0.5f);
    Steer(30);
    ExpectTyresAt(0.0f);
    EXPECT_EQ(traffic.resetTurnLerp, 1.0f);
  }
  // Steering and straightening both spin the tyres: 25 + 30 + 25 + 30 = 110 steps for a side, 220
  // for both, at 10 a step.
  EXPECT_EQ(traffic.frontTiresRotation, 220 * 10.0f) << "spun every step by the spin rate";
}

TEST_F(FrontTyres, FifteenDegreesEitherSideIsTheEdgeOfTheDeadZone) {
  for (float side : {1.0f, -1.0f}) {
    SCOPED_TRACE(side);
    const Vec3 outside = NearFifteenDegrees(side, true);
    const Vec3 inside = NearFifteenDegrees(side, false);
    ASSERT_NE(outside, Vec3(0.0f));
    ASSERT_NE(inside, Vec3(0.0f));
    target->transform().SetPosition(outside);
    Steer(10);
    // Ten steps of 0.02 make 0.2 of the lock, that is 10 degrees.
    EXPECT_NEAR(traffic.turnLerp, 0.2f, 1e-5f) << "just beyond 15 degrees it steers";
    EXPECT_NEAR(traffic.upDatedTurn, side * 10.0f, 1e-3f);
    target->transform().SetPosition(inside);
    Steer(1);
    EXPECT_EQ(traffic.turnLerp, 0.0f) << "just within it straightens";
    // One step of straightening. The left pass starts with this value left over from the right
    // one, so finding 0.02 again shows that steering out had set it back.
    EXPECT_NEAR(traffic.resetTurnLerp, kStep, 1e-6f);
    // One step takes a fiftieth off the 10 degrees, leaving 9.8.
    ExpectTyresAt(side * 10.0f * (1.0f - kStep));
  }
}

// Entry k belongs to the leg towards waypoint k, so it fires on arrival at the waypoint before it.
// The vehicle is moved by hand from one waypoint to the next to make the order exact.
TEST_F(Traffic, EachWaypointEventFiresAsTheVehicleSetsOffForItsWaypoint) {
  GameObject& route = AddRoute(h, {{0, 0, 10}, {0, 0, 20}, {0, 0, 30}, {0, 0, 40}});
  MySimpleWpSystem& traffic = Vehicle(Vec3(0, 0, 10), &route);
  // The route given in scene data, so the entries are only those below: waypoint 3 has none.
  for (Transform* point : route.transform().children()) {
    traffic.waypoints.emplace_back(&point->gameObject());
  }
  // A list given beforehand does not start the vehicle, so the test does.
  traffic.isMoving = true;
  std::vector<int> fired;
  traffic.wayPointsAndEvents_.resize(3);
  for (int k = 0; k < 2; ++k) {
    traffic.wayPointsAndEvents_[static_cast<size_t>(k)].myEvent_.AddListener(
        [&fired, k] { fired.push_back(k); });
  }
  // This entry adds nothing to fired; it is counted through the log instead.
  traffic.wayPointsAndEvents_[2].myEvent_.AddListener([&traffic] { traffic.SimplePrint(); });
  traffic.callMyMethod = true;
  h.RunFrames(1);
  // Parked on each waypoint in turn: arrival at k fires entry k + 1, at the last entry 0.
  auto lap = [&] {
    for (int k = 0; k < 4; ++k) {
      // With no speed the vehicle stays on the waypoint it is put on, so one frame gives one
      // arrival.
      traffic.transform().SetPosition(route.transform().GetChild(k)->position());
      h.RunFrames(1);
    }
  };
  lap();
  lap();
  // A lap calls entries 1, 2, 3 and 0. Entry 2 prints and there is no entry 3, which leaves 1 and
  // 0 in the list for each lap.
  EXPECT_EQ(fired, (std::vector<int>{1, 0, 1, 0}));
  EXPECT_EQ(h.log->Count("Simple print"), 2);

  traffic.callMyMethod = false;
  lap();
  EXPECT_EQ(fired.size(), 4u) << "events are off";
  EXPECT_EQ(traffic.currentWayPoint, 0) << "the route goes on all the same";
}

TEST_F(Traffic, EventBindingNamesEachEntrysWaypointOnce) {
  GameObject& route = AddRoute(h, {{0, 0, 10}, {0, 0, 20}, {0, 0, 30}});
  MySimpleWpSystem& traffic = Vehicle(Vec3(0.0f), &route);
  SetOff(traffic);
  // Shortened after the route was read, as reading it had made three entries.
  traffic.wayPointsAndEvents_.resize(2);  // fewer entries than waypoints: the rest is skipped
  traffic.AssignEvents();
  EXPECT_TRUE(traffic.eventsAreAssigned);
  EXPECT_EQ(traffic.wayPointsAndEvents_[0].waypoint.get(), traffic.waypoints[0].get());
  EXPECT_EQ(traffic.wayPointsAndEvents_[1].waypoint.get(), traffic.waypoints[1].get());
  // Three lines, as many as there are waypoints, although only two have an entry to be bound to.
  EXPECT_EQ(h.log->Count("Total Wp and Events 2"), 3);
  traffic.AssignEvents();
  // The second call finds eventsAreAssigned set and returns without logging or binding again.
  EXPECT_EQ(h.log->Count("Total Wp and Events 2"), 3) << "only once";
}

TEST_F(Traffic, AMissingWaypointLeavesOnlyThePush) {
  // The first waypoint is 1 m ahead so that the vehicle soon heads for the second, which lies off
  // to the side: any turning towards it would show in the heading.
  GameObject& route = AddRoute(h, {{0, 0, 1}, {30, 0, 30}, {0, 0, 90}});
  MySimpleWpSystem& traffic = Vehicle(Vec3(0.0f), &route);
  traffic.speed = 60.0f;
  AddTyres(traffic);
  traffic.frontTyre2.reset();  // missing tyres are skipped
  // The second way for a tyre to be missing: the reference was set, but its object has been
  // destroyed.
  h.runtime.Destroy(traffic.rearTyre4.get());
  SetOff(traffic);
  // Destroyed after the route was read, so the list keeps its length and one entry refers to an
  // object that is gone.
  h.runtime.Destroy(&route.transform().GetChild(1)->gameObject());
  h.RunFrames(5);
  ASSERT_EQ(traffic.currentWayPoint, 1);
  const Quat heading = traffic.transform().rotation();
  const float z = traffic.transform().position().z;
  h.RunFrames(50);
  // With nothing to measure against there is no arrival, so the index stays on the missing
  // waypoint instead of skipping it.
  EXPECT_EQ(traffic.currentWayPoint, 1);
  EXPECT_EQ(traffic.transform().rotation(), heading) << "no turning";
  EXPECT_NEAR(traffic.transform().position().z - z, 10.0f, 0.01f) << "10 m/s straight on";
  EXPECT_TRUE(h.log->ErrorLines().empty());
}

TEST_F(Traffic, HeightsPutEveryWaypointAtTheRouteHeight) {
  GameObject& route = AddRoute(h, {{1, 2, 10}, {3, -1, 20}, {5, 0.3f, 30}});
  MySimpleWpSystem& traffic = Vehicle(Vec3(0.0f), &route);
  traffic._setHightOfAllWayPointsFromGround = true;
  traffic.setHightOfWayPointsFromGround = 0.5f;
  SetOff(traffic);
  // Only y is replaced, whether it was above or below the given height; x and z stay.
  EXPECT_EQ(route.transform().GetChild(0)->position(), Vec3(1, 0.5f, 10));
  EXPECT_EQ(route.transform().GetChild(1)->position(), Vec3(3, 0.5f, 20));
  EXPECT_EQ(route.transform().GetChild(2)->position(), Vec3(5, 0.5f, 30));
}

// Waypoints over a slab whose top is at y = 0, one over open ground beyond it.
struct Settling : Traffic {
  Settling() {
    platform::Runtime::BuildScope scope(h.runtime);
    AddPhysics();
    GameObject& road = h.Create("Road");
    // The slab is 1 m thick, so centring it at -0.5 puts its top at 0. It reaches 50 m each way
    // from the origin, short of the waypoint at x = 200.
    road.transform().SetPosition(Vec3(0, -0.5f, 0));
    road.AddComponent<platform::BoxCollider>().size = Vec3(100, 1, 100);
    GameObject& volume = h.Create("Checkpoint");
    // Its top just below a waypoint, within the ray's reach.
    volume.transform().SetPosition(Vec3(0, 0.25f, 20));
    auto& box = volume.AddComponent<platform::BoxCollider>();
    box.size = Vec3(14, 0.5f, 3);
    // Being a trigger is what sets it apart from the road; the settling ray has to pass through
    // it.
    box.isTrigger = true;
  }
  float HeightOf(int k) const { return route->transform().GetChild(k)->position().y; }

  GameObject* route = nullptr;
};

TEST_F(Settling, WaypointsSinkUntilTheirRayReachesTheRoadThenSettlingEnds) {
  route = &AddRoute(h, {{0, 0.55f, 10}, {0, 0.55f, 20}, {0, 0.2f, 30}, {200, 5.0f, 0}});
  MySimpleWpSystem& traffic = Vehicle(Vec3(0.0f), route);
  traffic.setWpAcordingToRoad = true;
  SetOff(traffic);
  // The vehicle clears the flag itself once the first pass has been over the whole route.
  ASSERT_TRUE(h.RunUntil([&] { return !traffic.setWpAcordingToRoad; }, 100));
  h.RunFrames(5);  // the passes that started meanwhile run out
  // A pass starts each step until the first has been over the four waypoints: five
  // passes, each lowering a waypoint whose 0.3 m ray misses by 0.1.
  EXPECT_NEAR(HeightOf(0), 0.25f, 1e-4f) << "sank three times, then reached the road";
  EXPECT_NEAR(HeightOf(1), 0.25f, 1e-4f) << "the trigger across the road is no road";
  // Compared exactly, as a waypoint whose ray hits at once is not moved at all.
  EXPECT_EQ(HeightOf(2), 0.2f) << "already within reach";
  // Five passes of 0.1 each take it from 5.0 to 4.5, where it stays although no ground was found.
  EXPECT_NEAR(HeightOf(3), 4.5f, 1e-4f) << "nothing below: once a pass";

  h.RunFrames(20);
  EXPECT_NEAR(HeightOf(3), 4.5f, 1e-4f) << "settling is over";
}

// The call comes before the vehicle sets off and the settling flag is on. At 0.8 both waypoints
// are out of the ray's reach, so they would sink if settling ran.
TEST_F(Settling, StopProcessCallsItOff) {
  route = &AddRoute(h, {{0, 0.8f, 10}, {0, 0.8f, 20}});
  MySimpleWpSystem& traffic = Vehicle(Vec3(0.0f), route);
  traffic.setWpAcordingToRoad = true;
  traffic.StopProcess();
  SetOff(traffic);
  h.RunFrames(10);
  EXPECT_EQ(HeightOf(0), 0.8f);
  EXPECT_EQ(HeightOf(1), 0.8f);
}

// --- keeping its distance -------------------------------------------------------

// A road north with a traffic sedan on its route at the south end, pushed as
// in the town, and a car-sized body on the vehicle layer in its lane ahead.
struct Road {
  static constexpr float kCarLength = 4.2f;

  // The scene is laid out along +Z at x = 0, so distances between the vehicles can be read from z
  // alone and any sideways drift from x.
  Road() {
    platform::Runtime::BuildScope scope(h.runtime);
    h.runtime.AddModule<platform::PhysicsWorld>(h.runtime);
    GameObject& road = h.Create("Road");
    road.SetLayer(game::layers::kRoad);
    road.transform().SetPosition(Vec3(0, -0.5f, 200));
    // With its centre at z = 200 the road runs from -50 to 450, beyond both ends of the route.
    road.AddComponent<platform::BoxCollider>().size = Vec3(40, 1, 500);
    std::vector<Vec3> points;
    for (int k = 1; k <= 20; ++k) {
      // Twenty waypoints, 20 m apart, from z = 20 to z = 400.
      points.emplace_back(0.0f, game::kTrafficPivotHeight, 20.0f * static_cast<float>(k));
    }
    route = &AddRoute(h, points);
    GameObject& vehicle = game::BuildTrafficVehicle(
        h.runtime, game::kTrafficSedan,
        game::MakeTrafficLook(game::kTrafficSedan, game::MakeTrafficTyreMaterial()));
    vehicle.transform().SetPosition(Vec3(0.0f, game::kTrafficPivotHeight + 0.05f, 0.0f));
    traffic = vehicle.GetComponent<MySimpleWpSystem>();
    // The route is set on the finished vehicle, whose component came with it from the builder.
    traffic->waypointsParentObj = route;
    traffic->accuracy = 4.0f;
    car = &h.Create("Car");
    car->SetLayer(game::layers::kVehicle);
    car->transform().SetPosition(Vec3(0.0f, 0.7f, 60.0f));
    car->AddComponent<platform::BoxCollider>().size = Vec3(1.8f, 1.4f, kCarLength);
    // A kinematic body is not moved by contact, so the car cannot be shoved ahead and make the gap
    // look kept.
    car->AddComponent<platform::Rigidbody>().isKinematic = true;
    car->AddComponent<Knocks>().from = vehicle.GetComponent<platform::Rigidbody>();
  }

  // Has to be called before the first frame, since the fixture leaves the choice of push to each
  // test. By translation, 50 gives about 8.3 m/s and a turn speed of 2.
  void Push(movingBehaviour how) {
    traffic->movingBehaviourType = how;
    if (how == movingBehaviour::byForce) {
      traffic->speed = 14.0f;
      traffic->turnSpeed = 1.5f;
    } else {
      traffic->speed = 50.0f;
      traffic->autoSetTurnSpeed = true;
    }
  }

  // From its front to the car's back, m.
  float Gap() const {
    // Takes half the car's length and the distance from the vehicle's origin to its nose off the
    // distance between origins. A negative result means the two overlap.
    return car->transform().position().z - kCarLength * 0.5f - traffic->transform().position().z -
           traffic->noseDistance;
  }

  Harness h;
  GameObject* route = nullptr;
  MySimpleWpSystem* traffic = nullptr;
  GameObject* car = nullptr;
};

TEST(KeepingDistance, ItStandsBehindAStoppedCarAndDrivesOnAlongItsRouteOnceItGoes) {
  for (movingBehaviour how : {movingBehaviour::byTranslate, movingBehaviour::byForce}) {
    SCOPED_TRACE(how == movingBehaviour::byForce ? "by force" : "by translation");
    Road t;
    t.Push(how);
    float closest = 1e9f;
    for (int frame = 0; frame < 1250; ++frame) {
      t.h.RunFrames(1);
      // The smallest gap of the whole approach is kept, so running up too close and then backing
      // off would not go unseen.
      closest = std::min(closest, t.Gap());
    }
    EXPECT_GT(closest, t.traffic->standingGap - 0.05f);
    // It stands within its look-ahead distance, so it came up to the car rather than stopping
    // somewhere far down the road.
    EXPECT_LT(t.Gap(), t.traffic->lookAheadDistance);
    const Vec3 standing = t.traffic->transform().position();
    const int32_t waiting = t.traffic->currentWayPoint;
    t.h.RunSeconds(1.0f);
    EXPECT_LT(platform::Distance(t.traffic->transform().position(), standing), 0.01f) << "it waits";
    EXPECT_EQ(t.car->GetComponent<Knocks>()->count, 0);

    // Removing the object clears the way. The vehicle has to cope with what it was waiting for
    // being gone.
    t.h.runtime.Destroy(t.car);
    float wander = 0.0f;
    for (int frame = 0; frame < 1000; ++frame) {
      t.h.RunFrames(1);
      wander = std::max(wander, std::abs(t.traffic->transform().position().x));
    }
    // Three further arrivals at 20 m spacing mean at least 40 m driven beyond the first of them.
    EXPECT_GE(t.traffic->currentWayPoint, waiting + 3) << "drives on";
    EXPECT_LT(wander, 0.2f) << "on its route";
  }
}

TEST(KeepingDistance, BehindASlowerCarItSlowsToItsPaceWithoutTouchingIt) {
  for (movingBehaviour how : {movingBehaviour::byTranslate, movingBehaviour::byForce}) {
    SCOPED_TRACE(how == movingBehaviour::byForce ? "by force" : "by translation");
    Road t;
    t.Push(how);
    constexpr float kCreep = 2.0f;  // m/s, well below either push's pace
    auto* body = t.car->GetComponent<platform::Rigidbody>();
    float closest = 1e9f;
    float from = 0.0f;
    for (int frame = 0; frame < 2000; ++frame) {
      // Moves the car 2.0 x 0.02 = 0.04 m before each frame, so its pace is constant whatever
      // happens behind it.
      body->MovePosition(t.car->transform().position() + Vec3(0, 0, kCreep * kStep));
      t.h.RunFrames(1);
      closest = std::min(closest, t.Gap());
      // Taken after 1500 frames, when the approach is over. The 500 left are 10 s, hence the
      // division by 10 below.
      if (frame == 1499) from = t.traffic->transform().position().z;
    }
    EXPECT_NEAR((t.traffic->transform().position().z - from) / 10.0f, kCreep, 0.2f)
        << "at its pace";
    // The closest moment of the whole run counts, including the first approach, when the vehicle
    // is faster than the car.
    EXPECT_GT(closest, t.traffic->standingGap - 0.05f);
    EXPECT_LT(t.Gap(), t.traffic->lookAheadDistance) << "close behind it";
    EXPECT_EQ(t.car->GetComponent<Knocks>()->count, 0);
  }
}

}  // namespace
