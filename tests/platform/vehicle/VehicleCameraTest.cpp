// The chase camera sits behind and above its target, eases after it and
// widens its view with speed.

#include <gtest/gtest.h>

#include "platform/vehicle/VehicleCamera.h"
#include "tests/platform/vehicle/TestCar.h"
#include "tests/platform/vehicle/TownDrive.h"

namespace {

using platform::Vec3;
using platform::VehicleCamera;
using testing_support::TownDrive;

// A bare rig object carries the camera component, and the test compares where the rig stands with
// the car it was given. It goes through the phases in order: no target, the first frame with one,
// then six seconds of full throttle. The order matters, because the first frame places the rig
// exactly, while later ones let it trail and can only be held to bounds.
TEST(VehicleCamera, FollowsBehindAndAboveLookingAtTheCarAndWidensWithSpeed) {
  TownDrive town;
  platform::VehicleController& car =
      testing_support::AddTestCar(town.h, TownDrive::StraightStart(), 0);
  platform::GameObject& rig = town.h.Create("Chase camera");
  auto& camera = rig.AddComponent<VehicleCamera>();
  town.h.RunFrames(1);
  EXPECT_EQ(rig.transform().position(), Vec3(0)) << "no target: it stays";

  camera.target = &car.gameObject();
  town.h.RunFrames(1);
  // Worked out after the frame from where the car stands: back along its heading, then straight
  // up.
  const Vec3 behind = car.transform().position() -
                      car.transform().forward() * camera.followDistance +
                      platform::kVec3Up * camera.height;
  EXPECT_LT(platform::Distance(rig.transform().position(), behind), 1e-3f) << "placed at once";
  const Vec3 focus = car.transform().position() + platform::kVec3Up * camera.lookHeight;
  // The camera aims at a point above the car's origin, so the angle is taken to that point.
  EXPECT_LT(platform::Angle(rig.transform().forward(), focus - rig.transform().position()), 0.1f);
  // The car has not been driven yet, so the view is at its narrow end.
  EXPECT_FLOAT_EQ(camera.fieldOfView(), camera.minimumFieldOfView);

  car.externalControl = true;
  car.throttleInput = 1.0f;
  float widest = camera.fieldOfView();
  float previous = camera.fieldOfView();
  for (int frame = 0; frame < 300; ++frame) {
    town.h.RunFrames(1);
    const float gap = platform::Distance(rig.transform().position(), car.transform().position());
    // The gap also includes the camera's height, so it is a band round followDistance and not an
    // exact value.
    ASSERT_GT(gap, camera.followDistance * 0.8f);
    ASSERT_LT(gap, camera.followDistance * 2.0f) << "it keeps up";
    // The car heads along +Z, so a smaller z is behind it.
    ASSERT_LT(rig.transform().position().z, car.transform().position().z) << "behind";
    // Compared with the frame before, so a small dip of up to half a degree passes but a sudden
    // narrowing does not.
    ASSERT_GE(camera.fieldOfView(), previous - 0.5f);
    previous = camera.fieldOfView();
    widest = std::max(widest, camera.fieldOfView());
  }
  // The view widens in step with speed and stops at full width: a quarter of the full-view speed
  // gives a quarter of the range, and twice that speed still gives a share of 1.
  const float share = std::min(1.0f, car.speed() / camera.fullFieldOfViewSpeed);
  EXPECT_NEAR(
      camera.fieldOfView(),
      camera.minimumFieldOfView + share * (camera.maximumFieldOfView - camera.minimumFieldOfView),
      0.01f);
  EXPECT_GT(widest, camera.minimumFieldOfView + 5.0f);
  EXPECT_LE(widest, camera.maximumFieldOfView);
}

}  // namespace
