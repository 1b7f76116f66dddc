// The vehicle controller on the town's long straight: who drives it, what
// stops it, nitro, the speed limit, steering, and the body it drives; and
// parked on a ramp.

#include <gtest/gtest.h>

#include <numbers>

#include "platform/physics/Rigidbody.h"
#include "platform/vehicle/WheelCollider.h"
#include "tests/platform/vehicle/TestCar.h"
#include "tests/platform/vehicle/TownDrive.h"
#include "tests/support/HandlingFigures.h"

namespace {

using platform::Key;
using platform::Vec3;
using platform::VehicleController;
using testing_support::TownDrive;

// The fixture puts a car in the right-hand lane facing north and lets it settle, so each test
// starts from rest on its springs. Tests drive it in one of two ways: through virtual axes and
// keys, which the controller turns into inputs, or by setting externalControl and writing the
// inputs themselves. DriveUpTo takes the second way and leaves it switched on, so a test that
// wants the player back must clear the flag. Progress is read from Travelled() and from the
// controller, its wheels and its body. The ramp tests further down need no town and measure how
// far a parked car moves.
struct Straight : ::testing::Test {
  Straight() : car(testing_support::AddTestCar(town.h, TownDrive::StraightStart(), 0)) {
    town.h.RunFrames(10);  // settled on its springs
  }

  // Measured along z only and signed: forward is positive, reversing negative, and drifting
  // sideways does not count.
  float Travelled() const { return car.transform().position().z - TownDrive::StraightStart().z; }
  // Full throttle by hand until `kmh`; false if it never got there.
  bool DriveUpTo(float kmh) {
    // Both settings outlast the call, so the car goes on at full throttle until the test changes
    // them.
    car.externalControl = true;
    car.throttleInput = 1.0f;
    return town.h.RunUntil([&] { return car.speed() >= kmh; }, 1000);
  }

  // Declared before the car, because members are built in this order and the car is added to the
  // town's harness.
  TownDrive town;
  VehicleController& car;
};

TEST_F(Straight, WhileNotAcceptingInputFullThrottleMovesNothingAndAMovingCarIsBrakedToAStop) {
  car.externalControl = true;
  car.acceptsInput = false;
  car.throttleInput = 1.0f;
  car.boostInput = 1.0f;
  town.h.RunSeconds(3.0f);
  EXPECT_LT(std::abs(Travelled()), 0.05f);
  EXPECT_LT(car.speed(), 0.5f);
  EXPECT_EQ(car.throttleInput, 1.0f) << "the inputs are ignored, not cleared";
  EXPECT_EQ(car.nitro, 100.0f) << "no boosting either";

  car.acceptsInput = true;
  // Leaves the throttle at 1, so the stop below happens against a fully pressed pedal.
  ASSERT_TRUE(DriveUpTo(60.0f));
  car.acceptsInput = false;
  EXPECT_TRUE(town.h.RunUntil([&] { return car.speed() < 1.0f; }, 250)) << "within 5 s";
  // The engine is cut as well, so the brakes are not working against it.
  EXPECT_EQ(car.rearLeftWheel->motorTorque, 0.0f);
}

TEST_F(Straight, ThePlayersAxesDriveItUnlessItIsExternallyControlled) {
  town.input.SetVirtualAxis("Vertical", 1.0f);
  town.input.SetVirtualAxis("Horizontal", -0.5f);
  car.externalControl = true;
  car.throttleInput = 0.0f;
  town.h.RunSeconds(2.0f);
  EXPECT_LT(std::abs(Travelled()), 0.05f) << "the axes are not read";
  EXPECT_EQ(car.steerInput, 0.0f);

  car.throttleInput = 0.6f;  // what an autopilot writes
  // The axis now asks for the opposite of the throttle, so any leak from the player's side would
  // slow or reverse the car.
  town.input.SetVirtualAxis("Vertical", -1.0f);
  town.h.RunSeconds(2.0f);
  EXPECT_GT(Travelled(), 5.0f) << "its own inputs drive it, whatever the axes say";
  EXPECT_EQ(car.direction, 1);

  // One frame is enough for the axes to replace the 0.6 written by hand. The car is still rolling
  // forward, so a vertical axis of -1 means brake and not reverse.
  car.externalControl = false;
  town.h.RunFrames(1);
  EXPECT_EQ(car.throttleInput, 0.0f);
  EXPECT_EQ(car.brakeInput, 1.0f) << "the player brakes";
  EXPECT_EQ(car.steerInput, -0.5f);
}

TEST_F(Straight, HoldingBrakeAtAStandstillReversesAndThrottleDrivesForwardAgain) {
  town.input.SetVirtualAxis("Vertical", -1.0f);
  town.h.RunSeconds(2.0f);
  // At a standstill the same pedal that brakes a moving car puts it in reverse.
  EXPECT_EQ(car.direction, -1);
  EXPECT_LT(car.forwardSpeed(), -5.0f);
  // Forward speed is negative in reverse, so it is turned round before being held against the
  // limit.
  EXPECT_LE(-car.forwardSpeed(), car.maximumReverseSpeed + 0.01f);
  EXPECT_LT(Travelled(), -2.0f);

  town.input.SetVirtualAxis("Vertical", 1.0f);
  town.h.RunFrames(1);
  // The pedals swap roles with the direction: while the car still rolls backwards, pressing
  // forward is braking. Only after that does it pull away, for which the next line allows 8 s.
  EXPECT_EQ(car.brakeInput, 1.0f) << "forward pedal brakes the reversing car first";
  EXPECT_TRUE(town.h.RunUntil([&] { return car.forwardSpeed() > 5.0f; }, 400));
  EXPECT_EQ(car.direction, 1);
}

TEST_F(Straight, NitroDrainsWhileBoostingPushesHarderAndRefillsAfter) {
  ASSERT_TRUE(DriveUpTo(50.0f));
  town.input.SetKey(Key::LeftShift, true);
  // DriveUpTo took the controls; they go back to the player so that the boost comes from the key.
  car.externalControl = false;
  town.input.SetVirtualAxis("Vertical", 1.0f);
  const float startSpeed = car.speed();
  town.h.RunSeconds(1.0f);
  EXPECT_TRUE(car.isBoosting());
  EXPECT_EQ(car.boostInput, 1.0f);
  // One second drains one second's worth of the rate from a full tank of 100.
  EXPECT_NEAR(car.nitro, 100.0f - car.nitroDrainRate * 1.0f, 0.5f);
  const float boosted = car.speed() - startSpeed;

  town.input.SetKey(Key::LeftShift, false);
  // The controller has to see the key released before the level and speed to compare with are
  // noted.
  town.h.RunFrames(1);
  const float drained = car.nitro;
  const float plainStart = car.speed();
  town.h.RunSeconds(1.0f);
  EXPECT_FALSE(car.isBoosting());
  EXPECT_NEAR(car.nitro, drained + car.nitroRefillRate * 1.0f, 0.2f);
  // Both figures are speed gained in one second, with the throttle fully down each time.
  EXPECT_GT(boosted, 1.3f * (car.speed() - plainStart)) << "boosting pulls harder";

  // So little that it runs out within the half second. If the tank refilled while the key was
  // held, it would end above zero and the boost would stutter on and off.
  car.nitro = 0.5f;
  town.input.SetKey(Key::LeftShift, true);
  town.h.RunSeconds(0.5f);
  EXPECT_EQ(car.nitro, 0.0f) << "an empty tank stays empty while the button is held";
  EXPECT_FALSE(car.isBoosting());
}

TEST_F(Straight, BrakeOverrideKeepsBrakingWhateverThePlayersPedalSays) {
  town.input.SetVirtualAxis("Vertical", 1.0f);
  ASSERT_TRUE(town.h.RunUntil([&] { return car.speed() >= 50.0f; }, 1000));
  town.input.SetVirtualAxis("Vertical", 0.0f);

  // Shows why the flag is needed: with the pedal at 0, the player's side writes the brake back to
  // 0 within one frame.
  car.brakeInput = 1.0f;  // without the override the pedal takes it back
  town.h.RunFrames(1);
  EXPECT_EQ(car.brakeInput, 0.0f);

  car.brakeOverride = true;
  car.brakeInput = 1.0f;
  EXPECT_TRUE(town.h.RunUntil([&] { return car.speed() < 1.0f; }, 200));
  EXPECT_EQ(car.brakeInput, 1.0f);
}

TEST_F(Straight, NeverFasterThanTheMaximumSpeedEvenWhenPushedFromOutside) {
  car.maximumSpeed = 60.0f;
  car.InitGears();
  car.externalControl = true;
  car.throttleInput = 1.0f;
  car.boostInput = 1.0f;
  float fastest = 0.0f;
  for (int frame = 0; frame < 500; ++frame) {
    // A push like the game's nitro effects, added between steps.
    car.rigidbody->AddForce(car.transform().forward() * 20000.0f);
    town.h.RunFrames(1);
    fastest = std::max(fastest, car.speed());
  }
  // The peak over all frames counts, since a limit applied too late would let single frames
  // through.
  EXPECT_LE(fastest, 60.0f + 1e-3f);
  // The car must also reach the limit; one that was merely slow would pass the check above.
  EXPECT_GT(car.speed(), 59.0f);
}

TEST_F(Straight, TheGasIsCutWhileTheBoxShiftsUp) {
  car.externalControl = true;
  car.throttleInput = 1.0f;
  int gear = 0;
  int shifts = 0;
  int cutFrames = 0;
  for (int frame = 0; frame < 400; ++frame) {
    town.h.RunFrames(1);
    // Going from 0 into first gear is not an upshift. The sequence 0, 1, 2, 3 counts two.
    if (car.currentGear > gear && gear > 0) ++shifts;
    if (car.gasCut()) {
      ++cutFrames;
      EXPECT_EQ(car.rearLeftWheel->motorTorque, 0.0f);
    }
    gear = car.currentGear;
  }
  EXPECT_GE(shifts, 2);
  // Each shift cuts the gas for shiftTime, give or take the step it began in.
  const float perShift = car.shiftTime / 0.02f;
  // For example, a shiftTime of 0.3 s is 15 frames, so three shifts should cut about 45, give or
  // take one frame each.
  EXPECT_NEAR(static_cast<float>(cutFrames), shifts * perShift, shifts * 1.0f);
}

TEST_F(Straight, AStoppedEngineGivesNoTorqueUntilStarted) {
  car.StopEngine();
  car.externalControl = true;
  car.throttleInput = 1.0f;
  town.h.RunSeconds(1.0f);
  EXPECT_LT(std::abs(Travelled()), 0.05f);
  // Gear 0 goes with an engine that is off; after starting, the box takes first by itself under
  // throttle.
  EXPECT_EQ(car.currentGear, 0);
  EXPECT_FALSE(car.engineRunning());

  car.StartEngine();
  town.h.RunSeconds(1.0f);
  EXPECT_GT(Travelled(), 1.0f);
  EXPECT_EQ(car.currentGear, 1);
}

TEST_F(Straight, SteeringRightTurnsRightAndLessAtSpeed) {
  EXPECT_NEAR(car.steerAngleLimit(), car.steerAngle, 0.01f);
  // Half way to the speed where the narrow limit applies, so the limit should be half way between
  // the two angles: 40 and 10 degrees would give 25. The margin of one degree covers a speed
  // slightly past the mark.
  ASSERT_TRUE(DriveUpTo(car.highSpeedSteerAngleAtSpeed * 0.5f));
  EXPECT_NEAR(car.steerAngleLimit(), (car.steerAngle + car.highSpeedSteerAngle) * 0.5f, 1.0f);

  // Eases off the full throttle that DriveUpTo left on, so the turn is made at a steadier pace.
  car.throttleInput = 0.3f;
  car.steerInput = 0.5f;
  town.h.RunSeconds(0.5f);
  EXPECT_GT(car.frontLeftWheel->steerAngle, 0.0f);
  EXPECT_EQ(car.rearLeftWheel->steerAngle, 0.0f);
  // Heading +Z with +X to the right, a turn to the right is positive about the vertical axis.
  EXPECT_GT(car.rigidbody->angularVelocity().y, 0.1f) << "yawing right";
  EXPECT_GT(car.transform().position().x, TownDrive::StraightStart().x);
}

TEST_F(Straight, WheelModelsHangFromTheirMountsSpinWithTheRoadAndSteer) {
  // The visible wheel is the first child of the wheel's mount; the mount stays put and the model
  // moves below it.
  platform::Transform& model = *car.frontLeftWheel->transform().GetChild(0);
  EXPECT_TRUE(car.frontLeftWheel->isGrounded());
  EXPECT_NEAR(model.localPosition().y, -car.frontLeftWheel->suspensionLength(), 1e-6f);
  EXPECT_NEAR(car.frontLeftWheel->suspensionLength(), 0.1f, 0.02f) << "resting at its target";

  ASSERT_TRUE(DriveUpTo(30.0f));
  // Rolling without slip at 30 km/h on a 0.34 m wheel: 8.33 / 0.34 = 24.5 rad/s, about 234 RPM.
  // The 5 % margin allows roughly 12 RPM of slip.
  const float expectedRPM =
      car.forwardSpeed() / 3.6f / 0.34f * 60.0f / (2.0f * std::numbers::pi_v<float>);
  EXPECT_NEAR(car.frontLeftWheel->rpm, expectedRPM, 0.05f * expectedRPM);
  const platform::Quat before = model.localRotation();
  car.steerInput = 1.0f;
  town.h.RunFrames(5);
  EXPECT_GT(platform::Angle(before, model.localRotation()), 1.0f);
  // Spinning turns the model about its axle; steering turns the axle.
  const Vec3 axle = platform::Rotate(model.localRotation(), platform::kVec3Right);
  // The axle is unmoved by spin, so its angle from straight right, seen from above, is the
  // steering alone.
  EXPECT_NEAR(platform::SignedAngle(platform::kVec3Right, axle, platform::kVec3Up),
              car.frontLeftWheel->steerAngle, 0.5f);
}

TEST_F(Straight, TheBodysCentreOfMassFollowsItsPoint) {
  platform::Rigidbody& body = *car.rigidbody;
  ASSERT_TRUE(body.centerOfMass.has_value());
  EXPECT_NEAR(platform::Distance(*body.centerOfMass, car.centerOfMass->transform().localPosition()),
              0.0f, 1e-5f);
  // Moved while the car is live: the controller has to notice the point's new place and pass it to
  // the body, and two frames are given for that.
  car.centerOfMass->transform().SetLocalPosition(Vec3(0.0f, 0.3f, -0.4f));
  town.h.RunFrames(2);
  EXPECT_NEAR(platform::Distance(body.worldCenterOfMass(),
                                 car.transform().TransformPoint(Vec3(0.0f, 0.3f, -0.4f))),
              0.0f, 1e-3f);
  EXPECT_TRUE(DriveUpTo(40.0f)) << "the wheels stay where they were on the rebuilt body";
  // A wheel left out of place on the changed body would pull the car sideways out of its lane.
  EXPECT_NEAR(car.transform().position().x, TownDrive::StraightStart().x, 0.1f);
}

TEST_F(Straight, ItDrivesOnAfterItsBodyLeavesAndComesBackAndSurvivesLosingIt) {
  // Three ways to lose the body, from mild to final: the whole object switched off, the body alone
  // switched off, then the body destroyed with the controller still running.
  car.gameObject().SetActive(false);
  town.h.RunFrames(2);
  car.gameObject().SetActive(true);
  EXPECT_TRUE(DriveUpTo(30.0f));

  car.rigidbody->SetEnabled(false);
  town.h.RunFrames(5);
  EXPECT_FALSE(car.frontLeftWheel->isGrounded()) << "no raycast vehicle without a body";
  car.rigidbody->SetEnabled(true);
  town.h.RunFrames(5);
  EXPECT_TRUE(car.frontLeftWheel->isGrounded());

  town.h.runtime.Destroy(car.rigidbody.get());
  // The controller goes on stepping without a body; it must report zero speed and log no errors.
  town.h.RunFrames(5);
  EXPECT_EQ(car.speed(), 0.0f);
  EXPECT_TRUE(town.h.log->ErrorLines().empty());
}

// --- parked on a ramp ------------------------------------------------------------------

using testing_support::Parking;

// Fits the car builder to the plain function RampTravel takes, so the car is built in whichever
// runtime is passed in.
platform::GameObject& TestCar(platform::Runtime& runtime) {
  return testing_support::BuildTestCar(runtime);
}

TEST(Ramp, ABrakedCarStaysWhereItWasLeftOnASlopeItsTyresCanHold) {
  struct Case {
    // Rise over run: 0.2 is a 20 % slope.
    float grade;
    Parking parking;
    bool downhill;
  };
  const Case cases[] = {
      {0.1f, Parking::Handbrake, true},        {0.1f, Parking::FootAndHandbrake, false},
      {0.2f, Parking::Handbrake, true},        {0.2f, Parking::Handbrake, false},
      {0.2f, Parking::FootAndHandbrake, true}, {0.4f, Parking::FootAndHandbrake, false}};
  // The handbrake alone is tried up to 20 %, and the 40 % slope gets both brakes. The limit is 2
  // cm in 10 s, so a creep of 1 cm/s would cover 10 cm and fail.
  for (const Case& c : cases) {
    // Brakes that let it creep at a few centimetres a second would show here.
    EXPECT_LT(testing_support::RampTravel(TestCar, c.grade, c.parking, c.downhill, 10.0f), 0.02f)
        << c.grade * 100.0f << " % " << (c.downhill ? "downhill" : "uphill")
        << (c.parking == Parking::Handbrake ? ", handbrake" : ", both brakes");
  }
}

TEST(Ramp, AReleasedCarRollsAndOneOnASlopeTooSteepForItsTyresSlides) {
  for (const bool downhill : {true, false}) {
    // The counterpart to the test above: with no brake the car must roll over 5 m, which shows
    // that the ramp really pulls on it.
    EXPECT_GT(testing_support::RampTravel(TestCar, 0.1f, Parking::Released, downhill, 5.0f), 5.0f)
        << (downhill ? "downhill" : "uphill");
  }
  // The handbrake holds only the rear wheels, which carry less than half the
  // weight facing down a 60 % slope: more than their grip can hold.
  EXPECT_GT(testing_support::RampTravel(TestCar, 0.6f, Parking::Handbrake, true, 5.0f), 1.0f);
}

}  // namespace
