// Gear ratios follow the maximum speed, and the automatic box picks among
// them one gear at a time.

#include <gtest/gtest.h>

#include <numbers>

#include "platform/physics/PhysicsWorld.h"
#include "platform/vehicle/Gearbox.h"
#include "tests/platform/vehicle/TestCar.h"

namespace {

using platform::Gearbox;

// Road speed (km/h) of a wheel of `radius` turned by the engine at `rpm` in a gear of `ratio`.
float RoadSpeed(float rpm, float ratio, float radius) {
  // Engine RPM over the ratio is wheel RPM; 2 pi / 60 makes that radians a second, the radius
  // metres a second and 3.6 km/h. A ratio of about 5.61 at 7000 RPM on a 0.34 m wheel gives 160.
  // The ratio must not be 0.
  return rpm / ratio * 2.0f * std::numbers::pi_v<float> / 60.0f * radius * 3.6f;
}

TEST(Gearbox, TopGearReachesTheMaximumSpeedAtTheMaximumRPMAndEachGearItsShare) {
  Gearbox box;
  ASSERT_TRUE(box.Rebuild(4, 160.0f, 7000.0f, 0.34f));
  ASSERT_EQ(box.gearCount(), 4);
  for (int g = 1; g <= 4; ++g) {
    // Gears share the speed evenly: 40, 80, 120 and 160 km/h at 7000 RPM. Ratios therefore go as 1
    // / g, and first gear's is four times the top gear's.
    EXPECT_NEAR(RoadSpeed(7000.0f, box.Ratio(g), 0.34f), 160.0f * g / 4.0f, 0.05f) << "gear " << g;
  }
  EXPECT_EQ(box.Ratio(0), 0.0f) << "neutral";
  EXPECT_EQ(box.Ratio(5), 0.0f) << "a gear the box does not have";

  const float top = box.Ratio(4);
  ASSERT_TRUE(box.Rebuild(4, 80.0f, 7000.0f, 0.34f));
  EXPECT_NEAR(box.Ratio(4), 2.0f * top, 1e-3f) << "half the speed, twice the ratio";
  ASSERT_TRUE(box.Rebuild(6, 80.0f, 7000.0f, 0.34f));
  EXPECT_EQ(box.gearCount(), 6);
  EXPECT_NEAR(RoadSpeed(7000.0f, box.Ratio(6), 0.34f), 80.0f, 0.05f);
}

TEST(Gearbox, BadValuesLeaveTheRatiosAlone) {
  Gearbox box;
  ASSERT_TRUE(box.Rebuild(4, 160.0f, 7000.0f, 0.34f));
  // A copy, so that it still holds the old ratios if a refused Rebuild were to change them. Each
  // call below spoils just one argument.
  const std::vector<float> before = box.ratios();
  EXPECT_FALSE(box.Rebuild(0, 160.0f, 7000.0f, 0.34f));
  EXPECT_FALSE(box.Rebuild(4, -10.0f, 7000.0f, 0.34f));
  EXPECT_FALSE(box.Rebuild(4, 160.0f, 0.0f, 0.34f));
  EXPECT_FALSE(box.Rebuild(4, 160.0f, 7000.0f, 0.0f));
  EXPECT_EQ(box.ratios(), before);
}

TEST(Gearbox, ShiftsOneGearAtATimeWithRoomBetweenUpAndDown) {
  Gearbox box;
  ASSERT_TRUE(box.Rebuild(4, 160.0f, 7000.0f, 0.34f));
  // Next takes the wheels' speed, so this turns an engine speed in a given gear into it. It
  // divides by the ratio and is meant for gears 1 to 4 only.
  auto wheelRPM = [&](int gear, float engineRPM) { return engineRPM / box.Ratio(gear); };
  // The limit is 0.9 * 7000 = 6300 RPM, so 6400 shifts up and 6100 does not.
  EXPECT_EQ(box.Next(1, wheelRPM(1, 6400.0f), 7000.0f), 2) << "above 90 % of the maximum RPM";
  EXPECT_EQ(box.Next(1, wheelRPM(1, 6100.0f), 7000.0f), 1);
  EXPECT_EQ(box.Next(4, wheelRPM(4, 6999.0f), 7000.0f), 4) << "no gear above the top";
  // Just after a shift up the lower gear would be back near the limit: no hunting.
  EXPECT_EQ(box.Next(2, wheelRPM(1, 6400.0f), 7000.0f), 2);
  // In third the engine turns at 4500 * 2 / 3 = 3000 RPM, and second would bring it to 4500, well
  // under the limit. In the case before, first gear would have brought it back to 6400, over 6300,
  // so the box stayed in second.
  EXPECT_EQ(box.Next(3, wheelRPM(2, 4500.0f), 7000.0f), 2) << "the lower gear has room";
  EXPECT_EQ(box.Next(0, 500.0f, 7000.0f), 0) << "neutral stays neutral";
}

TEST(GearboxOfAController, InitGearsRebuildsForTheMaximumSpeedAndRejectsBadValues) {
  testing_support::Harness h;
  // The car has a rigidbody and colliders, so the physics module is added before it.
  h.runtime.AddModule<platform::PhysicsWorld>(h.runtime);
  platform::VehicleController& car = testing_support::AddTestCar(h, platform::Vec3(0), 0);
  ASSERT_EQ(car.gearRatios().size(), 4u) << "built for its maximum speed when it wakes";
  const float top = car.gearRatios().back();

  car.maximumSpeed = 85.0f;  // 170 before
  car.totalGears = 4;
  car.InitGears();
  // Half the maximum speed at the same engine speed needs twice the top ratio.
  EXPECT_NEAR(car.gearRatios().back(), 2.0f * top, 1e-3f);
  EXPECT_NEAR(RoadSpeed(car.maxEngineRPM, car.gearRatios().back(), 0.34f), 85.0f, 0.05f);

  // Set to a gear that the rebuild removes; InitGears has to bring it down to the new top gear.
  car.currentGear = 4;
  car.totalGears = 2;
  car.InitGears();
  EXPECT_EQ(car.gearRatios().size(), 2u);
  EXPECT_EQ(car.currentGear, 2) << "the gear it was in no longer exists";

  const std::vector<float> before = car.gearRatios();
  car.totalGears = 0;
  car.InitGears();
  EXPECT_EQ(car.gearRatios(), before);
  // The list is compared whole, so it also shows that the two earlier rebuilds logged no error.
  EXPECT_EQ(h.log->ErrorLines(),
            std::vector<std::string>{"VehicleController on \"Car\" cannot build 0 gears for "
                                     "85.000000 km/h at 7000.000000 RPM; it keeps its 2 gears"});
}

}  // namespace
