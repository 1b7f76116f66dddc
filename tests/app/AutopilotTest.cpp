// The autopilot on the town's streets, driving the player's hatchback only
// through the player's axes: round a block's corners off the kerbs, past a
// car standing in its lane, and back out of a wall it ran into; the routes
// it is given over the navigation mesh turn in the crossings, off the kerbs.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "app/autoplay/Autopilot.h"
#include "app/autoplay/RoutePlanners.h"
#include "platform/vehicle/VehicleController.h"
#include "scenes/maps/TownLayout.h"
#include "scenes/vehicles/CarBuilder.h"
#include "scenes/vehicles/PlayerVehicles.h"
#include "tests/platform/vehicle/TownDrive.h"

namespace {

namespace town = game::town;
using game::autoplay::Autopilot;
using platform::Vec3;
using testing_support::TownDrive;

constexpr float kCarHalfWidth = 1.0f;  // m the car's centre keeps from a kerb

// Whether every point within `radius` of p (seen from above) is off the blocks.
bool ClearOfBlocks(const Vec3& p, float radius) {
  for (float dx : {-radius, 0.0f, radius}) {
    for (float dz : {-radius, 0.0f, radius}) {
      if (town::OnBlock(p + Vec3(dx, 0.0f, dz))) return false;
    }
  }
  return true;
}

struct AutopilotDrive : ::testing::Test {
  // The hatchback on the right-hand lane of north-south road `road`, `along`
  // metres north of the town's south edge, heading north.
  platform::VehicleController& Car(int road, float along) {
    platform::Runtime::BuildScope build(town.h.runtime);
    platform::GameObject& car =
        game::BuildHatchback(town.h.runtime, game::MakeVehicleMaterials(game::kHatchback));
    TownDrive::Place(car, LanePoint(road, along), 0.0f);
    return *car.GetComponent<platform::VehicleController>();
  }
  static Vec3 LanePoint(int road, float along) {
    return Vec3(town::RoadCentre(road) + town::kLaneOffset, 0.0f, -town::kHalfExtent + along);
  }

  // Drives frames until the route is done or `frames` ran out, calling
  // `each` after every frame.
  bool Drive(platform::VehicleController& car, int frames, const std::function<void()>& each) {
    for (int i = 0; i < frames; ++i) {
      if (pilot.RouteDone()) return true;
      Autopilot::Apply(town.input, pilot.Drive(car, town.h.runtime.clock().deltaTime));
      town.h.RunFrames(1);
      each();
    }
    return pilot.RouteDone();
  }

  TownDrive town;
  Autopilot pilot;
};

TEST_F(AutopilotDrive, RoundsABlocksCornersOnThePlayersAxesKeepingOffTheKerbs) {
  platform::VehicleController& car = Car(2, 40.0f);
  const std::vector<Vec3> loop = town::LoopAround(2, 1, 2, 1);  // clockwise, right-hand lane
  std::vector<Vec3> route{car.transform().position()};
  for (size_t i = 1; i <= loop.size(); ++i) route.push_back(loop[i % loop.size()]);
  route.push_back(loop[1]);  // once more up the west side
  pilot.SetRoute(route);

  bool offRoad = false;
  float fastest = 0.0f;
  const bool done = Drive(car, 4000, [&] {
    offRoad = offRoad || !ClearOfBlocks(car.transform().position(), kCarHalfWidth);
    fastest = std::max(fastest, car.speed());
  });
  EXPECT_TRUE(done) << "stopped at " << car.transform().position().x << ", "
                    << car.transform().position().z;
  EXPECT_FALSE(offRoad);
  EXPECT_FALSE(car.externalControl) << "the controller read the player's axes";
  EXPECT_GT(fastest, 60.0f) << "it drives the straights, not crawls them";
}

TEST_F(AutopilotDrive, SwervesPastACarStandingInItsLane) {
  platform::VehicleController& car = Car(2, 20.0f);
  platform::VehicleController& parked = Car(2, 90.0f);
  parked.acceptsInput = false;  // brakes on
  pilot.SetRoute({car.transform().position(), LanePoint(2, 200.0f)});

  float nearest = 1000.0f;
  float widest = 0.0f;
  const bool done = Drive(car, 1500, [&] {
    pilot.obstacles = {{parked.transform().position(), parked.rigidbody->velocity()}};
    const Vec3 p = car.transform().position();
    nearest = std::min(nearest, platform::Distance(p, parked.transform().position()));
    widest = std::max(widest, std::abs(p.x - LanePoint(2, 0.0f).x));
  });
  EXPECT_TRUE(done);
  EXPECT_GT(nearest, 2.3f) << "it touched the parked car";
  EXPECT_GT(widest, 2.0f) << "it passed beside it";
  EXPECT_LT(platform::Distance(parked.transform().position(), LanePoint(2, 90.0f)), 0.5f);
}

TEST_F(AutopilotDrive, ReachesTheEndOfARouteAtTheSpeedAskedForOrFlatOutThroughIt) {
  struct Case {
    float endSpeed;
    float slowest;  // km/h at the last point, at least
    float fastest;  // and at most
  };
  const Case cases[] = {{20.0f, 10.0f, 35.0f}, {Autopilot::kThrough, 70.0f, 1000.0f}};
  float along = 20.0f;
  for (const Case& c : cases) {
    platform::VehicleController& car = Car(4, along);
    pilot = Autopilot();
    pilot.SetRoute({car.transform().position(), LanePoint(4, along + 200.0f)}, c.endSpeed);
    EXPECT_TRUE(Drive(car, 1500, [] {})) << "end speed " << c.endSpeed;
    EXPECT_GE(car.speed(), c.slowest) << "end speed " << c.endSpeed;
    EXPECT_LE(car.speed(), c.fastest) << "end speed " << c.endSpeed;
    along += 300.0f;
  }
}

TEST_F(AutopilotDrive, BacksOutOfAWallItCannotDriveThrough) {
  // Heading for the town's north wall, a route that goes on through it.
  platform::VehicleController& car = Car(2, 2.0f * town::kHalfExtent - 20.0f);
  pilot.SetRoute({car.transform().position(), LanePoint(2, 2.0f * town::kHalfExtent + 50.0f)});
  bool backedOut = false;
  Drive(car, 600,
        [&] { backedOut = backedOut || (pilot.reversing() && car.forwardSpeed() < -3.0f); });
  EXPECT_TRUE(backedOut);
}

TEST(AutopilotRoutes, TurnInTheCrossingOffTheKerbsAndEndAtTheStops) {
  TownDrive town;
  const Vec3 from(town::RoadCentre(2) + town::kLaneOffset, 0.0f, town::RoadCentre(3) + 30.0f);
  // Mid-block on an east-west road, then up a north-south one.
  const Vec3 stop(town::RoadCentre(4) + 37.0f, 0.0f, town::RoadCentre(4) - town::kLaneOffset);
  const Vec3 last(town::RoadCentre(6) + town::kLaneOffset, 0.0f, town::RoadCentre(5) + 30.0f);
  const std::vector<Vec3> route = game::autoplay::RouteThrough(town.nav, from, {stop, last});
  ASSERT_GE(route.size(), 4u);
  EXPECT_EQ(route.front(), from);
  EXPECT_LT(platform::Distance(route.back(), last), 1.5f);
  bool passedStop = false;
  for (const Vec3& p : route) {
    EXPECT_TRUE(ClearOfBlocks(p, 2.5f)) << p.x << ", " << p.z;
    passedStop = passedStop || platform::Distance(p, stop) < 1.5f;
  }
  EXPECT_TRUE(passedStop);
}

}  // namespace
