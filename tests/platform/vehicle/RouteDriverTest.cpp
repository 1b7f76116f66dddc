// The computer driver's hands on their own: which route point it drives to,
// and how fast it plans to reach the end of an open route.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/vehicle/RouteDriver.h"
#include "tests/platform/vehicle/TestCar.h"
#include "tests/platform/vehicle/TownDrive.h"

namespace {

using platform::RouteDriver;
using platform::Vec3;
using testing_support::TownDrive;

TEST(RouteDriver, PassesThePointsItIsNearOrBeyondAndWrapsOnlyRoundALoop) {
  const std::vector<Vec3> route{{0, 0, 0}, {0, 0, 50}, {0, 0, 100}};
  struct Case {
    bool loop;
    size_t next;
    Vec3 position;
    size_t expected;
  };
  const Case cases[] = {
      {false, 1, {0, 0, 10}, 1},   // on the way
      {false, 1, {0, 0, 46}, 2},   // near: within 5 m
      {false, 1, {8, 0, 60}, 2},   // beside the route, beyond the line across it
      {false, 2, {0, 0, 101}, 3},  // the last one passed: the route is done
      {true, 2, {0, 0, 101}, 0},   // round to the first, which is still ahead
      {true, 0, {0, 0, 1}, 1},     // near the first: on to the second
  };
  const RouteDriver driver;
  for (const Case& c : cases) {
    EXPECT_EQ(driver.PassPoints(route, c.next, c.position, c.loop), c.expected)
        << (c.loop ? "loop" : "open") << " from " << c.next << " at z " << c.position.z;
  }
}

TEST(RouteDriver, PlansToReachTheEndOfAnOpenRouteAtTheSpeedAskedFor) {
  TownDrive town;
  const Vec3 start = TownDrive::StraightStart();
  platform::VehicleController& car = testing_support::AddTestCar(town.h, start, 0);
  const RouteDriver driver;
  const std::vector<Vec3> route{start, start + Vec3(0, 0, 40)};
  // Braking at brakingDeceleration over the 40 m, it arrives at the end speed.
  auto arriving = [&](float kmh) {
    const float end = kmh / 3.6f;
    return std::sqrt(end * end + 2.0f * driver.brakingDeceleration * 40.0f) * 3.6f;
  };
  struct Case {
    float endSpeed;
    float planned;  // km/h
  };
  const Case cases[] = {
      {0.0f, arriving(0.0f)}, {20.0f, arriving(20.0f)}, {RouteDriver::kNoLimit, car.maximumSpeed}};
  for (const Case& c : cases) {
    const RouteDriver::Plan plan = driver.FollowRoute(car, route, 1, false, c.endSpeed);
    EXPECT_NEAR(plan.speed, c.planned, 1.0f) << "end speed " << c.endSpeed;
    EXPECT_NEAR(plan.aim.z - start.z, driver.lookAhead, 0.3f) << "at rest it aims lookAhead on";
  }
}

}  // namespace
