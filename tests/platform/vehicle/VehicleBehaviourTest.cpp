// Handling: the package-wide presets and who uses them, how they feel in the
// same manoeuvre, and the three assists each doing what it is for.

#include <gtest/gtest.h>

#include "platform/physics/Rigidbody.h"
#include "platform/vehicle/WheelCollider.h"
#include "tests/platform/vehicle/TestCar.h"
#include "tests/platform/vehicle/TownDrive.h"

namespace {

using platform::BehaviourPreset;
using platform::Vec3;
using platform::VehicleController;
using testing_support::TownDrive;

// Degrees between the heading and the direction of travel, seen from above.
float SlideAngle(const VehicleController& car) {
  const Vec3 v = car.rigidbody->velocity();
  const Vec3 f = car.transform().forward();
  // Height is dropped from both vectors, so pitching or bouncing on the springs does not count as
  // sliding. The result runs from 0 to 180 whichever side the tail goes: heading (0, 0, 1) with
  // velocity (5, 0, 5) gives 45, and more than 90 means the car is travelling tail first.
  return std::abs(platform::SignedAngle(Vec3(f.x, 0, f.z), Vec3(v.x, 0, v.z), platform::kVec3Up));
}

// Full throttle by hand up to `kmh`, then a part throttle that holds it.
bool ReachSpeed(TownDrive& town, VehicleController& car, float kmh) {
  // Without this the controller would overwrite the throttle from the player's axes. It stays set
  // afterwards, and the callers rely on that for their own inputs.
  car.externalControl = true;
  return town.h.RunUntil(
      [&] {
        // The condition also does the driving: it sets the throttle for the next step from the
        // present speed. On the call that ends the wait the speed has reached the goal, so the
        // throttle is left at 0.3.
        car.throttleInput = car.speed() < kmh ? 1.0f : 0.3f;
        return car.speed() >= kmh;
      },
      1500);
}

TEST(VehicleSettings, ThePresetDrivesEveryVehicleThatDoesNotKeepItsOwn) {
  TownDrive town;
  const std::vector<platform::VehicleBehaviour> presets = platform::DefaultVehicleBehaviours();
  ASSERT_EQ(presets.size(), 5u);
  const char* names[] = {"Simulator", "Racing", "Drift", "SemiArcade", "Fun"};
  // The order matters as much as the names, because presets are picked by index here and in the
  // lane change test.
  for (size_t i = 0; i < presets.size(); ++i) EXPECT_EQ(presets[i].name, names[i]);

  VehicleController& follower =
      testing_support::AddTestCar(town.h, TownDrive::StraightStart(), 0, "A");
  VehicleController& keeper =
      testing_support::AddTestCar(town.h, TownDrive::StraightStart() + Vec3(0, 0, 10), 0, "B");
  keeper.behaviourOverride = true;
  // A value to recognise: it shows later that the body took its drag from this car's own handling
  // and not from the preset.
  keeper.behaviour.angularDrag = 0.2f;
  // Compares addresses, so it checks that the car's own handling is the very object in use and not
  // an equal copy.
  EXPECT_EQ(&follower.activeBehaviour(), &follower.behaviour) << "override off";

  town.settings.overrideBehaviour = true;
  town.settings.selectedBehaviourIndex = static_cast<int>(BehaviourPreset::Fun);
  EXPECT_EQ(follower.activeBehaviour().name, "Fun");
  EXPECT_EQ(&keeper.activeBehaviour(), &keeper.behaviour);
  // The choice of preset shows at once through activeBehaviour(), but the rigid body only takes
  // over the drag when the controller steps.
  town.h.RunFrames(2);
  EXPECT_EQ(follower.rigidbody->angularDrag, town.settings.behaviours[4].angularDrag);
  EXPECT_EQ(keeper.rigidbody->angularDrag, 0.2f);

  // Valid indices are 0 to 4. An index past the end is not clamped to the last preset: the
  // follower falls back to its own handling, and the error is logged once although two cars run
  // for three frames.
  town.settings.selectedBehaviourIndex = 7;
  town.h.RunFrames(3);
  EXPECT_EQ(&follower.activeBehaviour(), &follower.behaviour);
  EXPECT_EQ(town.h.log->ErrorLines(),
            std::vector<std::string>{
                "Vehicle behaviour 7 does not exist (5 presets); vehicles keep their own handling"})
      << "said once, not every step";
}

// The same quick lane change at 80 km/h under each preset.
struct LaneChange {
  float slide = 0.0f;    // largest slide angle, degrees
  float yawRate = 0.0f;  // largest yaw rate, rad/s
};

// Runs one preset in a town of its own, so no speed, heading or setting carries over from the run
// before, and returns the peaks of the manoeuvre.
LaneChange ChangeLanes(int preset) {
  TownDrive town;
  town.settings.overrideBehaviour = true;
  town.settings.selectedBehaviourIndex = preset;
  // On the left-hand lane, so the swerve right stays on the road.
  VehicleController& car =
      testing_support::AddTestCar(town.h, TownDrive::StraightStart() - Vec3(7, 0, 0), 0);
  EXPECT_TRUE(ReachSpeed(town, car, 80.0f));
  LaneChange result;
  for (int frame = 0; frame < 150; ++frame) {
    // Half a second right (frames 0 to 24), half a second left (25 to 49), then two seconds
    // straight, long enough for a slide that starts late to reach its peak.
    car.steerInput = frame < 25 ? 0.7f : frame < 50 ? -0.7f : 0.0f;
    car.throttleInput = 0.4f;
    town.h.RunFrames(1);
    EXPECT_FALSE(TownDrive::OnBlock(car.transform().position()));
    result.slide = std::max(result.slide, SlideAngle(car));
    // The y component is the turn about the vertical axis; its size is taken so that the left and
    // right halves count alike.
    result.yawRate = std::max(result.yawRate, std::abs(car.rigidbody->angularVelocity().y));
  }
  return result;
}

TEST(VehicleSettings, PresetsFeelDifferentInTheSameLaneChange) {
  std::vector<LaneChange> runs;
  for (int p = 0; p < 5; ++p) runs.push_back(ChangeLanes(p));
  const LaneChange& simulator = runs[0];
  const LaneChange& racing = runs[1];
  const LaneChange& drift = runs[2];
  const LaneChange& fun = runs[4];
  for (int p = 0; p < 5; ++p) {
    if (p != 2) {
      EXPECT_GT(drift.slide, 2.0f * runs[p].slide) << "the drift rear lets go; preset " << p;
    }
    if (p != 4) {
      EXPECT_LT(fun.slide, runs[p].slide) << "fun goes where it points; preset " << p;
    }
    // Starting q at p + 1 compares each of the ten pairs once.
    for (int q = p + 1; q < 5; ++q) {
      // Two presets count as different if either figure is more than 3 % apart. Slides of 5.0 and
      // 5.1 degrees alone would not do (0.1 against a limit of 0.153), but yaw rates of 0.5 and
      // 0.6 would (0.1 against 0.018).
      const bool differ = std::abs(runs[p].slide - runs[q].slide) > 0.03f * runs[q].slide ||
                          std::abs(runs[p].yawRate - runs[q].yawRate) > 0.03f * runs[q].yawRate;
      EXPECT_TRUE(differ) << "presets " << p << " and " << q;
    }
  }
  EXPECT_GT(racing.yawRate, 1.1f * simulator.yawRate) << "sticky tyres turn in sharper";
  EXPECT_GT(fun.yawRate, 1.1f * simulator.yawRate);
}

TEST(DrivingAssists, AbsKeepsTheWheelsTurningSoTheCarStopsShorterAndStillSteers) {
  struct Stop {
    float distance = 0.0f;
    // Starts far above any real wheel speed, so the first sample replaces it.
    float slowestFrontRPM = 1e9f;
    float heading = 0.0f;
    int absSteps = 0;
  };
  auto stop = [](bool abs) {
    TownDrive town;
    VehicleController& car = testing_support::AddTestCar(town.h, TownDrive::StraightStart(), 0);
    // Set on the car's own handling, which is in force because the package-wide override is off.
    car.behaviour.abs = abs;
    EXPECT_TRUE(ReachSpeed(town, car, 80.0f));
    const Vec3 from = car.transform().position();
    const float heading = car.transform().eulerAngles().y;
    car.throttleInput = 0.0f;
    car.brakeInput = 1.0f;
    // Steering is held all through the stop, so the change of heading shows whether the front
    // wheels still have side grip.
    car.steerInput = 0.4f;
    Stop s;
    EXPECT_TRUE(town.h.RunUntil(
        [&] {
          // Near a standstill the wheels turn slowly even when nothing locks, so samples below 20
          // km/h would spoil the minimum of the run with ABS.
          if (car.speed() > 20.0f) {
            s.slowestFrontRPM = std::min(s.slowestFrontRPM, std::abs(car.frontLeftWheel->rpm));
          }
          s.absSteps += car.absActive() ? 1 : 0;
          return car.speed() < 1.0f;
        },
        500));
    // The straight line between the two points, not the length of the curved path.
    s.distance = platform::Distance(from, car.transform().position());
    // The difference wraps round the circle: from 359 to 2 degrees is 3, not 357.
    s.heading = std::abs(platform::DeltaAngle(heading, car.transform().eulerAngles().y));
    return s;
  };
  const Stop with = stop(true);
  const Stop without = stop(false);
  EXPECT_GT(with.absSteps, 0);
  EXPECT_EQ(without.absSteps, 0);
  EXPECT_GT(with.slowestFrontRPM, 50.0f) << "never locked";
  EXPECT_EQ(without.slowestFrontRPM, 0.0f) << "locked";
  EXPECT_LT(with.distance, 0.85f * without.distance);
  EXPECT_GT(with.heading, 3.0f * without.heading) << "locked front wheels do not steer";
}

TEST(DrivingAssists, TcsStopsWheelSpinAndLaunchesFaster) {
  struct Launch {
    float seconds = 0.0f;
    float spin = 0.0f;  // most RPM a rear wheel ran above the road
    int tcsSteps = 0;
  };
  auto launch = [](bool tcs) {
    TownDrive town;
    VehicleController& car = testing_support::AddTestCar(town.h, TownDrive::StraightStart(), 0);
    car.behaviour.tcs = tcs;
    // Strong enough that, without the assist, a rear wheel runs over 100 RPM ahead of the road.
    car.maxEngineTorque = 500.0f;
    car.externalControl = true;
    car.throttleInput = 1.0f;
    Launch l;
    int frames = 0;
    EXPECT_TRUE(town.h.RunUntil(
        [&] {
          // The RPM the wheel would have if it rolled without slip: km/h to m/s, over the radius
          // to rad/s, times 60 / (2 pi). At 36 km/h on a 0.34 m wheel that is 10 / 0.34 = 29.4
          // rad/s, or about 281 RPM.
          const float road = car.forwardSpeed() / 3.6f / car.rearLeftWheel->radius * 9.5493f;
          l.spin = std::max(l.spin, car.rearLeftWheel->rpm - road);
          l.tcsSteps += car.tcsActive() ? 1 : 0;
          ++frames;
          return car.speed() >= 60.0f;
        },
        1000));
    // The condition counts its own calls, and one step is 0.02 s, so 250 of them make 5 s.
    l.seconds = static_cast<float>(frames) * 0.02f;
    return l;
  };
  const Launch with = launch(true);
  const Launch without = launch(false);
  EXPECT_GT(with.tcsSteps, 0);
  EXPECT_LT(with.spin, 5.0f);
  EXPECT_GT(without.spin, 100.0f);
  EXPECT_LT(with.seconds, 0.9f * without.seconds);
}

TEST(DrivingAssists, EspCatchesAPowerSlideThatSpinsTheCarWithoutIt) {
  auto slide = [](bool esp) {
    TownDrive town;
    VehicleController& car = testing_support::AddTestCar(town.h, town.AddSkidPad(), 0);
    car.behaviour.esp = esp;
    // The other aids are switched off and the rear grip is lowered, so the tail breaks away under
    // power and ESP is the only difference between the two runs.
    car.behaviour.tcs = false;
    car.behaviour.steeringHelper = false;
    car.behaviour.rearGrip = 0.9f;
    EXPECT_TRUE(ReachSpeed(town, car, 70.0f));
    float worst = 0.0f;
    int espSteps = 0;
    // Two seconds of full throttle with steady steering and no correction: whatever catches the
    // slide is not the driver.
    for (int frame = 0; frame < 100; ++frame) {
      car.steerInput = 0.4f;
      car.throttleInput = 1.0f;
      town.h.RunFrames(1);
      worst = std::max(worst, SlideAngle(car));
      espSteps += car.espActive() ? 1 : 0;
    }
    return std::pair(worst, espSteps);
  };
  const auto [withEsp, steps] = slide(true);
  const auto [withoutEsp, none] = slide(false);
  EXPECT_GT(steps, 0);
  EXPECT_EQ(none, 0);
  EXPECT_LT(withEsp, 40.0f);
  EXPECT_GT(withoutEsp, 90.0f) << "spun round";
}

}  // namespace
