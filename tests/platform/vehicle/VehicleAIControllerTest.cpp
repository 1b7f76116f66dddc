// The computer driver on the town map: racing laps on the road, chasing a
// car over the navigation mesh, getting itself out when stuck, and halting
// when its agent is stopped.

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/vehicle/VehicleAIController.h"
#include "scenes/maps/TownLayout.h"
#include "tests/platform/vehicle/TestCar.h"
#include "tests/platform/vehicle/TownDrive.h"

namespace {

using game::town::RoadCentre;
using platform::Vec3;
using platform::VehicleAIController;
using platform::VehicleController;
using testing_support::TownDrive;

// Each test builds its own TownDrive, puts a car in it, and uses AddDriver to attach the computer
// driver to that car's own game object. The returned reference lets the test hand over a route or
// a chase target before the first frame runs, since a route follower without waypoints only brakes
// and waits. Control then flows from the driver's chosen waypoint or target into the controller's
// inputs, and physics moves the car while the test steps frames and reads the state back. Frames
// last 0.02 s, so a limit of 250 frames is 5 s.
VehicleAIController& AddDriver(VehicleController& car, VehicleAIController::Mode mode) {
  auto& ai = car.gameObject().AddComponent<VehicleAIController>();
  ai.mode = mode;
  return ai;
}

TEST(VehicleAIController, TakesOverItsVehicleWithAnAgentThatDoesNotMoveIt) {
  TownDrive town;
  VehicleController& car = testing_support::AddTestCar(town.h, TownDrive::StraightStart(), 0);
  VehicleAIController& ai = AddDriver(car, VehicleAIController::Mode::FollowWaypoints);
  // No frame has run since the driver was added, so attaching it is enough to claim the car.
  EXPECT_TRUE(car.externalControl);
  ASSERT_TRUE(ai.navigationAgent);
  EXPECT_EQ(ai.navigationAgent.get(), car.GetComponent<platform::NavMeshAgent>());
  // The agent only plans on the navigation mesh; if it also wrote the position, it would fight the
  // physics body for the car.
  EXPECT_FALSE(ai.navigationAgent->updatePosition);

  // Not accepting input: it writes nothing, so the route it lacks is not even looked at.
  const std::string waiting =
      "VehicleAIController on \"Car\" has no waypoints to follow yet; it waits";
  // Counts whole log lines equal to the message, so a repeat on a later frame would show as 2.
  auto said = [&] {
    const std::vector<std::string> lines = town.h.log->Lines();
    return std::count(lines.begin(), lines.end(), waiting);
  };
  car.acceptsInput = false;
  // A marker value: a driver that wrote its inputs while it should be idle would replace 0.25
  // within the second.
  car.throttleInput = 0.25f;
  town.h.RunSeconds(1.0f);
  EXPECT_EQ(car.throttleInput, 0.25f);
  EXPECT_EQ(said(), 0);

  car.acceptsInput = true;
  town.h.RunFrames(3);
  EXPECT_EQ(car.brakeInput, 1.0f) << "no waypoints: it waits";
  EXPECT_EQ(said(), 1) << "said once";
  EXPECT_TRUE(town.h.log->ErrorLines().empty()) << "a racer gets its route from its race";

  // Whoever clears the flag takes the wheel; enabled again, it takes it back.
  car.externalControl = false;
  // The driver is still enabled here, yet the player's axis wins: the brake it held at 1 drops to
  // 0.
  town.input.SetVirtualAxis("Vertical", 1.0f);
  town.h.RunFrames(3);
  EXPECT_EQ(car.throttleInput, 1.0f);
  EXPECT_EQ(car.brakeInput, 0.0f);
  // Disabling acts at once, with no frame between: the throttle goes from the player's 1 to 0.
  ai.SetEnabled(false);
  EXPECT_FALSE(car.externalControl);
  EXPECT_EQ(car.throttleInput, 0.0f) << "switched off, it leaves the brakes on";
  ai.SetEnabled(true);
  EXPECT_TRUE(car.externalControl);
}

TEST(VehicleAIController, RacesThreeLapsRoundTheBlocksWithoutLeavingTheRoad) {
  TownDrive town;
  const std::vector<Vec3> corners = game::town::LoopAround(1, 1, 2, 2);
  platform::GameObject& route = town.AddLoopRoute(corners);
  VehicleController& car = testing_support::AddTestCar(town.h, corners[0], 0, "Racer");
  VehicleAIController& ai = AddDriver(car, VehicleAIController::Mode::FollowWaypoints);
  ai.waypointContainer = &route;
  // The car stands on corners[0], which is waypoint 0, so its first goal is the midpoint after it.
  // Starting at 0 would also count a lap as soon as the index moved on to 1.
  ai.currentWaypoint = 1;

  int laps = 0;
  int previous = ai.currentWaypoint;
  float fastest = 0.0f;
  for (int frame = 0; frame < 8000 && laps < 3; ++frame) {
    town.h.RunFrames(1);
    const Vec3 p = car.transform().position();
    // Looked at on each frame, because a driver cutting a corner could still touch its waypoints
    // in the right order.
    ASSERT_FALSE(TownDrive::OnBlock(p)) << "at " << p.x << ", " << p.z << " on lap " << laps + 1;
    // A lap ends when the index steps from 0 to 1. It begins at 1, so the car has to work through
    // the rest of the route and wrap to 0 before the first lap counts.
    if (previous == 0 && ai.currentWaypoint == 1) ++laps;
    previous = ai.currentWaypoint;
    fastest = std::max(fastest, car.speed());
  }
  EXPECT_EQ(laps, 3);
  EXPECT_GT(fastest, 70.0f) << "it races on the straights";
  EXPECT_FALSE(ai.ignoringWaypoints());
}

TEST(VehicleAIController, AChaserClosesInOnAStandingCarOverTheNavigationMesh) {
  TownDrive town;
  VehicleController& target = testing_support::AddTestCar(
      town.h, Vec3(RoadCentre(3) + 3.5f, 0, RoadCentre(2) + 20), 0, "Target");
  VehicleController& cop = testing_support::AddTestCar(
      town.h, Vec3(RoadCentre(0) + 3.5f, 0, RoadCentre(0) + 20), 0, "Cop");
  VehicleAIController& ai = AddDriver(cop, VehicleAIController::Mode::ChaseTarget);
  ai.chaseTarget = &target.gameObject();
  auto gap = [&] {
    return platform::Distance(cop.transform().position(), target.transform().position());
  };
  // Guards the test itself: cars that began close together would meet the 10 m goal without any
  // chase.
  ASSERT_GT(gap(), 250.0f);
  EXPECT_TRUE(town.h.RunUntil([&] { return gap() < 10.0f; }, 3000))
      << "within 60 s; " << gap() << " m left";
  EXPECT_TRUE(ai.navigationAgent->hasPath());
  // Being within 10 m for one frame could be a drive-by, so it gets three more seconds to prove
  // that it has stopped there.
  town.h.RunSeconds(3.0f);
  EXPECT_LT(cop.speed(), 2.0f) << "it stops by its target";
  EXPECT_LT(gap(), 10.0f);
}

TEST(VehicleAIController, BacksOutWhenStuckWithItsRouteIgnoredMeanwhile) {
  TownDrive town;
  // Nose to the town's north wall, its route beyond it.
  const Vec3 start(RoadCentre(2) + 3.5f, 0, game::town::kHalfExtent - 4.0f);
  platform::GameObject& route = town.h.Create("Route");
  // The only waypoint lies 100 m north of the car and behind the wall, so driving at it can never
  // succeed.
  town.h.Create("Beyond", &route.transform()).transform().SetPosition(start + Vec3(0, 0, 100));
  VehicleController& car = testing_support::AddTestCar(town.h, start, 0);
  VehicleAIController& ai = AddDriver(car, VehicleAIController::Mode::FollowWaypoints);
  ai.waypointContainer = &route;

  ASSERT_TRUE(town.h.RunUntil([&] { return ai.ignoringWaypoints(); }, 300));
  EXPECT_EQ(car.direction, -1);
  // Taken as the reversing begins. The car faces +Z, so backing away from the wall makes z
  // smaller.
  const float stuckAt = car.transform().position().z;
  ASSERT_TRUE(town.h.RunUntil([&] { return !ai.ignoringWaypoints(); }, 200));
  EXPECT_LT(car.transform().position().z, stuckAt - 1.0f) << "it backed away";
  EXPECT_EQ(car.direction, 1);
}

TEST(VehicleAIController, AStoppedAgentHaltsTheDriverUntilItResumes) {
  TownDrive town;
  const std::vector<Vec3> corners = game::town::LoopAround(1, 1, 2, 2);
  platform::GameObject& route = town.AddLoopRoute(corners);
  VehicleController& car = testing_support::AddTestCar(town.h, corners[0], 0);
  VehicleAIController& ai = AddDriver(car, VehicleAIController::Mode::FollowWaypoints);
  ai.waypointContainer = &route;
  ai.currentWaypoint = 1;
  // Brings the car up to real speed first, so that the halt below has something to brake.
  ASSERT_TRUE(town.h.RunUntil([&] { return car.speed() > 40.0f; }, 500));

  ai.navigationAgent->isStopped = true;
  EXPECT_TRUE(town.h.RunUntil([&] { return car.speed() < 1.0f; }, 250));
  // Standing still on an unfinished route looks much like being stuck; two seconds of it must not
  // set off the backing out.
  town.h.RunSeconds(2.0f);
  EXPECT_LT(car.speed(), 1.0f);
  EXPECT_FALSE(ai.ignoringWaypoints()) << "waiting is not being stuck";

  // Clearing the flag is all it takes: the route and the current waypoint are not set again.
  ai.navigationAgent->isStopped = false;
  EXPECT_TRUE(town.h.RunUntil([&] { return car.speed() > 20.0f; }, 250));
}

}  // namespace
