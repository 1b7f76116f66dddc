// Self-driving cars and racer recovery: the waypoint driver, its respawn, the
// racers' off-route reset, the obstacle rays and their decisions, the
// stand-still watchdog, the door button, the high-speed turn assist with the
// indicators, the top speeds and handling presets, and the cars of the real
// "GamePlay" scene.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "ai/ResetAiVehicle.h"
#include "ai/VdcCustomUiControl.h"
#include "ai/Vdc_ControlAssistant.h"
#include "core/GameManager.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/ui/Button.h"
#include "platform/vehicle/VehicleAIController.h"
#include "platform/vehicle/VehicleSceneManager.h"
#include "platform/vehicle/VehicleSettings.h"
#include "platform/vehicle/WheelCollider.h"
#include "scenes/GameLayers.h"
#include "scenes/maps/TownLayout.h"
#include "scenes/vehicles/CarBuilder.h"
#include "scenes/vehicles/HandlingPresets.h"
#include "scenes/vehicles/PlayerVehicles.h"
#include "tests/support/GamePlaySession.h"
#include "tests/support/Harness.h"
#include "tests/support/Knocks.h"
#include "tests/support/Routes.h"

namespace {

using game::HurdleDetection;
using game::Vdc_ControlAssistant;
using game::VdcBehaviour;
using game::VehicleConfiguration;
using game::WaypointSystemVdc;
using platform::GameObject;
using platform::Vec3;
using platform::VehicleController;
using testing_support::AddRoute;
using testing_support::Harness;

// Runs cars on a small test track and in the real scene, and checks what drives them. Track
// supplies ground, modules and cars; HandRoute, Racer, Decision and TurnAssist each bring a car
// into the one state their tests need. Many tests call a single step of the driver or the obstacle
// logic directly, so that no frame moves the car in between, while others run frames and count
// them. This step is the length of one frame in seconds and turns those counts into time: 150
// frames are 3 s.
constexpr float kStep = 0.02f;

// A flat ground with the physics and the vehicle package's modules, and the
// things the tests put on it: cars with an assistant, routes, posts, a player.
struct Track {
  Track()
      : physics(h.runtime.AddModule<platform::PhysicsWorld>(h.runtime)),
        settings(h.runtime.AddModule<platform::VehicleSettings>()),
        vehicles(h.runtime.AddModule<platform::VehicleSceneManager>()) {
    // Cars, posts and ground are each built inside a scope like this, which holds back their
    // waking until everything on them is set.
    platform::Runtime::BuildScope build(h.runtime);
    GameObject& ground = h.Create("Ground");
    ground.SetLayer(game::layers::kRoad);
    // The box is 1 m high and centred half a metre down, so its top lies at y = 0 and positions
    // with y = 0 are on the ground.
    ground.transform().SetPosition(Vec3(0.0f, -0.5f, 0.0f));
    ground.AddComponent<platform::BoxCollider>().size = Vec3(1000.0f, 1.0f, 1000.0f);
  }

  // A hatchback with an assistant at `position`, heading `yaw`; `setUp` is
  // the scene data, set before it wakes.
  Vdc_ControlAssistant& AddCar(const Vec3& position, float yaw,
                               const std::function<void(Vdc_ControlAssistant&)>& setUp = {},
                               const game::CarSpec& spec = game::kHatchback) {
    platform::Runtime::BuildScope build(h.runtime);
    GameObject& car = game::BuildCar(h.runtime, spec, game::MakeVehicleMaterials(spec));
    car.transform().SetPositionAndRotation(position, platform::Euler(0.0f, yaw, 0.0f));
    auto& assistant = car.AddComponent<Vdc_ControlAssistant>();
    // A mask with the vehicle layer's bit alone: posts and other cars can be hit by the obstacle
    // rays, while the ground, which is on the road layer, cannot.
    assistant.hurdleDetection.hurdleObjectsLayer = 1u << game::layers::kVehicle;
    // Runs inside the build scope, so values set here are already there when the assistant wakes.
    // Changes made after AddCar returns come later than that.
    if (setUp) setUp(assistant);
    return assistant;
  }

  // A thin standing post on the vehicle layer (or a trigger volume).
  GameObject& AddPost(const Vec3& position, bool trigger = false) {
    platform::Runtime::BuildScope build(h.runtime);
    GameObject& post = h.Create(trigger ? "Volume" : "Post");
    post.SetLayer(game::layers::kVehicle);
    // Lifts the centre by half the post's height of 2 m, so callers pass a point on the ground.
    post.transform().SetPosition(position + Vec3(0.0f, 1.0f, 0.0f));
    auto& box = post.AddComponent<platform::BoxCollider>();
    // Thin enough to stand on one ray only. At 4 m the rays at 10 and 15 degrees are about 0.34 m
    // apart sideways, and the post is 0.15 m wide.
    box.size = Vec3(0.15f, 2.0f, 0.15f);
    box.isTrigger = trigger;
    return post;
  }

  // Runs until the car's route is complete.
  void AssembleRoute(Vdc_ControlAssistant& car) {
    // Gathering takes a frame per waypoint and one more to finish, so 200 frames are ample for the
    // short routes used here.
    ASSERT_TRUE(h.RunUntil([&] { return car.waypointSystemVdc.waypointsAreAssigned; }, 200));
  }

  // Declared first because the three references below are initialised from its runtime.
  Harness h;
  platform::PhysicsWorld& physics;
  platform::VehicleSettings& settings;
  platform::VehicleSceneManager& vehicles;
};

// Where a ray of `car` at `angle` degrees (positive right) is `along` metres
// from its origin, on the ground.
Vec3 OnRay(const Vdc_ControlAssistant& car, float angle, float along) {
  // Follows the car's own choice of origin: the emit point if it has one, otherwise the car
  // itself. A post placed with this lands on the ray only if both agree.
  const platform::Transform& origin = car.hurdleDetection.rayEmitPoint
                                          ? car.hurdleDetection.rayEmitPoint->transform()
                                          : car.transform();
  // Turns the car's forward direction about the car's own up axis, so the result also holds for a
  // car that has turned or tilted.
  const Vec3 direction =
      platform::Rotate(platform::AngleAxis(angle, car.transform().up()), car.transform().forward());
  const Vec3 p = origin.position() + direction * along;
  // The height is dropped because AddPost adds its own; a caller that moves an existing post has
  // to add the 1 m itself.
  return Vec3(p.x, 0.0f, p.z);
}

// --- the waypoint driver ---------------------------------------------------------

TEST(WaypointDriver, GathersItsRouteOneWaypointPerFrameFromTheEndOfTheFirstFrame) {
  Track t;
  GameObject& route = AddRoute(t.h, {{0, 0, 10}, {0, 0, 20}, {0, 0, 30}, {0, 0, 40}, {0, 0, 50}});
  Vdc_ControlAssistant& car = t.AddCar(Vec3(0.0f), 0.0f, [&](Vdc_ControlAssistant& a) {
    a.waypointSystemVdc.waypointsParentObj = &route;
  });
  // Shares the route with the first car. Only its starting index differs, and it must register the
  // third waypoint and not the first.
  Vdc_ControlAssistant& late = t.AddCar(Vec3(10, 0, 0), 0.0f, [&](Vdc_ControlAssistant& a) {
    a.waypointSystemVdc.waypointsParentObj = &route;
    a.waypointSystemVdc.currentWayPoint = 2;  // scene data starts it further on
  });
  WaypointSystemVdc& driver = car.waypointSystemVdc;
  // After frame n the list holds n entries with ids 0 to n - 1. The route counts as assigned only
  // in the sixth frame, so a full list alone does not yet mean the car may follow it.
  for (size_t frame = 1; frame <= 5; ++frame) {
    t.h.RunFrames(1);
    ASSERT_EQ(driver.waypointsVdc.size(), frame);
    EXPECT_EQ(driver.waypointsVdc.back().id, static_cast<int32_t>(frame) - 1);
    EXPECT_EQ(driver.waypointsVdc.back().waypoint.get(),
              &route.transform().GetChild(static_cast<int>(frame) - 1)->gameObject());
    EXPECT_FALSE(driver.waypointsAreAssigned) << "frame " << frame;
    EXPECT_FALSE(driver.followWaypoints);
  }
  EXPECT_EQ(driver.count, 5) << "set with the last child";
  EXPECT_EQ(driver.totalChildOFWaypoints, 5);
  t.h.RunFrames(1);
  EXPECT_TRUE(driver.waypointsAreAssigned);
  EXPECT_TRUE(driver.followWaypoints);
  // The registered waypoint is the one at the starting index; it is where a respawn will put the
  // car.
  EXPECT_EQ(driver.registredWaypointPosition.get(), &route.transform().GetChild(0)->gameObject());
  EXPECT_EQ(late.waypointSystemVdc.registredWaypointPosition.get(),
            &route.transform().GetChild(2)->gameObject());

  // Built once: another assembly finds the list filled and changes nothing.
  t.h.Create("Waypoint 5", &route.transform());
  t.h.runtime.StartDetached(driver.AssignWayPoints());
  t.h.RunFrames(3);
  EXPECT_EQ(driver.waypointsVdc.size(), 5u);
  EXPECT_EQ(driver.count, 5);
  EXPECT_TRUE(t.h.log->ErrorLines().empty());
}

// A route that goes while it is being gathered: with its car (the scene
// went) the gathering just ends; alone, it is reported.
struct RouteGoneCase {
  const char* name;
  bool carGoesToo;
  std::vector<std::string> errorLines;
};

// GoogleTest finds this overload by argument type and prints the case by its name when a test
// fails.
void PrintTo(const RouteGoneCase& c, std::ostream* out) {
  *out << c.name;
}

class RouteGoneWhileGathered : public ::testing::TestWithParam<RouteGoneCase> {};

TEST_P(RouteGoneWhileGathered, EndsTheGatheringAndReportsOnlyARouteThatWentAlone) {
  Track t;
  GameObject& route = AddRoute(t.h, {{0, 0, 10}, {0, 0, 20}, {0, 0, 30}, {0, 0, 40}, {0, 0, 50}});
  Vdc_ControlAssistant& car = t.AddCar(Vec3(0.0f), 0.0f, [&](Vdc_ControlAssistant& a) {
    a.waypointSystemVdc.waypointsParentObj = &route;
  });
  // Two frames gather the waypoints at index 0 and 1, so index 2 is the next one due. That is the
  // number in the expected error line.
  t.h.RunFrames(2);
  ASSERT_EQ(car.waypointSystemVdc.waypointsVdc.size(), 2u) << "still gathering";
  t.h.runtime.Destroy(&route);
  // The car goes before the next frame runs, so the gathering never resumes with a living car and
  // a dead route.
  if (GetParam().carGoesToo) t.h.runtime.Destroy(&car.gameObject());
  t.h.RunFrames(3);
  EXPECT_EQ(t.h.log->ErrorLines(), GetParam().errorLines);
}

// The name generator uses each case's name as part of the test name, so the names must be unique
// and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Cases, RouteGoneWhileGathered,
                         ::testing::Values(RouteGoneCase{"WithItsCar", true, {}},
                                           RouteGoneCase{
                                               "Alone",
                                               false,
                                               {"Waypoint 2 went while its route was being "
                                                "built; the route stays unfinished"}}),
                         [](const auto& c) { return std::string(c.param.name); });

TEST(WaypointDriver, WithoutARouteItDrivesStraightOnAndAnEmptyRouteIsReported) {
  Track t;
  // An object without children. It differs from no route at all: the empty route still counts as
  // assigned, with a count of 0 and no registered waypoint.
  GameObject& empty = t.h.Create("Empty route");
  Vdc_ControlAssistant& none =
      t.AddCar(Vec3(0.0f), 0.0f, [](Vdc_ControlAssistant& a) { a.isAutoControl = true; });
  Vdc_ControlAssistant& bare = t.AddCar(Vec3(20, 0, 0), 0.0f, [&](Vdc_ControlAssistant& a) {
    a.isAutoControl = true;
    a.waypointSystemVdc.waypointsParentObj = &empty;
  });
  t.h.RunSeconds(3.0f);
  EXPECT_FALSE(none.waypointSystemVdc.waypointsAreAssigned);
  EXPECT_TRUE(bare.waypointSystemVdc.waypointsAreAssigned);
  EXPECT_EQ(bare.waypointSystemVdc.count, 0);
  EXPECT_FALSE(bare.waypointSystemVdc.registredWaypointPosition);
  for (Vdc_ControlAssistant* car : {&none, &bare}) {
    EXPECT_GT(car->transform().position().z, 3.0f) << "throttle without a route";
    // DeltaAngle wraps around, so a heading of 359 degrees counts as 1 degree off and not as 359.
    EXPECT_NEAR(platform::DeltaAngle(car->transform().eulerAngles().y, 0.0f), 0.0f, 1.5f)
        << "never turned";
  }
  // One line for the whole 3 s: the empty route is reported once, and the car without a route adds
  // nothing.
  EXPECT_EQ(t.h.log->ErrorLines(),
            std::vector<std::string>{"The route \"Empty route\" has 0 waypoints, none at index 0; "
                                     "the vehicle is not steered"});
}

// A car at the origin heading +Z with a five-waypoint route filled in by hand.
struct HandRoute {
  HandRoute() {
    car = &t.AddCar(Vec3(0.0f), 0.0f);
    t.h.RunFrames(1);  // awake; Δt is a frame
    // Undoes whatever the first frame did to the pose, because the tests compare exact distances
    // and angles from the origin.
    car->transform().SetPositionAndRotation(Vec3(0.0f), platform::kQuatIdentity);
    WaypointSystemVdc& d = car->waypointSystemVdc;
    for (int32_t k = 0; k < 5; ++k) {
      GameObject& wp = t.h.Create("Waypoint " + std::to_string(k));
      // All five stand at least 100 m away, so the car arrives at a waypoint only when a test
      // moves one close.
      wp.transform().SetPosition(Vec3(100.0f, 0.0f, 100.0f * static_cast<float>(k + 1)));
      d.waypointsVdc.push_back({k, &wp});
    }
    // There is no parent object to gather from, so the count and the two flags are set by hand as
    // a finished assembly would leave them.
    d.count = 5;
    d.waypointsAreAssigned = d.followWaypoints = true;
  }
  // The reference is to the waypoint object itself and must not be used once a test has destroyed
  // that waypoint.
  GameObject& Waypoint(int k) { return *car->waypointSystemVdc.waypointsVdc[k].waypoint; }

  Track t;
  Vdc_ControlAssistant* car = nullptr;
};

TEST(WaypointDriver, ArrivalIsStrictlyInsideTheRadiusAndTheLastWaypointLeadsToTheFirst) {
  struct Case {
    int32_t current;
    float distance;
    int32_t next;
  };
  // The radius is 2 m and exactly 2 m does not count as arrived. From the last index, 4, the
  // driver goes on to 0, while 3 still leads to 4.
  const Case cases[] = {{1, 1.99f, 2}, {1, 2.0f, 1}, {1, 2.01f, 1}, {4, 1.0f, 0}, {3, 0.5f, 4}};
  for (const Case& c : cases) {
    HandRoute r;
    WaypointSystemVdc& d = r.car->waypointSystemVdc;
    d.currentWayPoint = c.current;
    r.Waypoint(c.current).transform().SetPosition(Vec3(0.0f, 0.0f, c.distance));
    // Called directly with no frame run, so the car has not moved and the measured distance is
    // exactly the one in the case.
    d.Update();
    EXPECT_EQ(d.currentWayPoint, c.next) << "at " << c.distance << " m from waypoint " << c.current;
    EXPECT_FLOAT_EQ(d.distanceBetweenObjects, c.distance);
  }
}

TEST(WaypointDriver, TurnsTheWholeBodyPartWayTowardsItsWaypointAndSkipsOneThatIsGone) {
  HandRoute r;
  WaypointSystemVdc& d = r.car->waypointSystemVdc;
  // The waypoint at the right is 90 degrees off, and a fifth of that is 18. The raised one below
  // is 45 degrees off, which gives 9.
  d.turnSpeed = 10.0f;  // 0.02 s x 10: a fifth of the way per step
  r.Waypoint(0).transform().SetPosition(Vec3(50.0f, 0.0f, 0.0f));
  d.FollowWaypoints();
  EXPECT_NEAR(r.car->transform().eulerAngles().y, 18.0f, 0.01f);
  EXPECT_EQ(r.car->carController->steerInput, 0.0f) << "no steering input: the body turns";

  // Back to no rotation, so that the second angle is measured from zero and not from the 18
  // degrees already turned.
  r.car->transform().SetRotation(platform::kQuatIdentity);
  r.Waypoint(0).transform().SetPosition(Vec3(0.0f, 50.0f, 50.0f));  // 45 degrees up
  d.FollowWaypoints();
  EXPECT_NEAR(platform::Angle(platform::kQuatIdentity, r.car->transform().rotation()), 9.0f, 0.01f);
  EXPECT_GT(r.car->transform().forward().y, 0.1f) << "pitched towards the higher waypoint";

  const platform::Quat before = r.car->transform().rotation();
  // With its waypoint gone the step must leave the car as it is: no turn, and no move on to
  // another index.
  r.t.h.runtime.Destroy(&r.Waypoint(0));
  d.FollowWaypoints();
  EXPECT_EQ(r.car->transform().rotation(), before);
  EXPECT_EQ(d.currentWayPoint, 0);
}

// --- respawn -------------------------------------------------------------------------------

TEST(WaypointDriver, RespawnPutsTheCarOnItsRegisteredWaypointReadyToDriveOnFromThere) {
  Track t;
  GameObject& route = AddRoute(t.h, {{0, 0, 0}, {0, 0, 30}, {30, 0, 30}, {30, 0, 0}});
  // Turned by 90 degrees so that the rotation check below can tell a copied rotation from one left
  // alone.
  route.transform().GetChild(0)->SetRotation(platform::Euler(0.0f, 90.0f, 0.0f));
  Vdc_ControlAssistant& car = t.AddCar(Vec3(0, 0, 5), 0.0f, [&](Vdc_ControlAssistant& a) {
    a.isAutoControl = true;
    a.waypointSystemVdc.waypointsParentObj = &route;
  });
  t.AssembleRoute(car);
  t.h.RunSeconds(4.0f);
  WaypointSystemVdc& d = car.waypointSystemVdc;
  // The car must have moved on from index 0, or the later check that the respawn sets it back to 0
  // would prove nothing.
  ASSERT_GE(d.currentWayPoint, 1);
  VehicleController& controller = *car.carController;
  // From here each value is put where a respawn should not leave it: neutral, the wrong top speed,
  // input refused, obstacle detection and route following off, brake on. The expectations after
  // the call then show that the respawn itself restores them.
  controller.currentGear = 0;
  controller.maximumSpeed = 90.0f;
  controller.behaviourOverride = false;
  controller.acceptsInput = false;
  car.hurdleDetection.hurdleDetectionState = false;
  d.followWaypoints = false;
  car.ApplyBrakeInput();

  d.ReSpawnVehicle();
  const platform::Transform& first = *route.transform().GetChild(0);
  EXPECT_EQ(car.transform().parent(), &first) << "a car at the scene root joins the waypoint";
  EXPECT_LT(platform::Distance(car.transform().position(), first.position()), 1e-4f);
  EXPECT_LT(platform::Angle(car.transform().rotation(), first.rotation()), 0.01f);
  EXPECT_EQ(d.currentWayPoint, 0) << "drives on from where it stands";
  EXPECT_EQ(controller.currentGear, 1) << "out of neutral";
  EXPECT_EQ(controller.maximumSpeed, 15.0f);
  EXPECT_EQ(controller.gearRatios().size(), 4u);
  EXPECT_TRUE(controller.externalControl) << "it still drives itself";
  EXPECT_TRUE(controller.behaviourOverride);
  EXPECT_TRUE(controller.acceptsInput);
  EXPECT_TRUE(car.hurdleDetection.hurdleDetectionState);
  EXPECT_TRUE(d.followWaypoints);
  EXPECT_FALSE(car.isOnBreak);
  EXPECT_EQ(controller.brakeInput, 0.0f);

  // A car that already has a parent keeps it; a gear is kept.
  d.registredWaypointPosition = &route.transform().GetChild(2)->gameObject();
  // Only neutral is changed to first gear; a car already in gear 3 stays there.
  controller.currentGear = 3;
  d.ReSpawnVehicle();
  EXPECT_EQ(car.transform().parent(), &first);
  EXPECT_LT(
      platform::Distance(car.transform().position(), route.transform().GetChild(2)->position()),
      1e-4f);
  EXPECT_EQ(d.currentWayPoint, 2);
  EXPECT_EQ(controller.currentGear, 3);

  t.h.RunSeconds(3.0f);
  // The top speed is 15, so more than 10 after 3 s means that the car pulls away under its own
  // throttle.
  EXPECT_GT(controller.speed(), 10.0f) << "drives off after the respawn";
  EXPECT_TRUE(t.h.log->ErrorLines().empty());
}

TEST(WaypointDriver, ADrivenCarGoesBackToThePlayersInputAndNoWaypointLeavesItInPlace) {
  Track t;
  GameObject& route = AddRoute(t.h, {{0, 0, 40}, {0, 0, 80}});
  Vdc_ControlAssistant& driven = t.AddCar(Vec3(0.0f), 0.0f, [&](Vdc_ControlAssistant& a) {
    a.waypointSystemVdc.waypointsParentObj = &route;
  });
  Vdc_ControlAssistant& lost = t.AddCar(Vec3(20, 0, 0), 0.0f);
  t.AssembleRoute(driven);
  // Set by hand to what a self-driving car would have. The car is not on automatic, so the respawn
  // must hand it back to the player's input.
  driven.carController->externalControl = true;
  driven.waypointSystemVdc.ReSpawnVehicle();
  EXPECT_FALSE(driven.carController->externalControl);
  EXPECT_EQ(driven.carController->maximumSpeed, 15.0f) << "the self-driving speed all the same";

  const Vec3 at = lost.transform().position();
  // This car has no registered waypoint. It keeps its place and its missing parent, yet following
  // is switched on all the same.
  lost.waypointSystemVdc.ReSpawnVehicle();
  EXPECT_EQ(lost.transform().position(), at);
  EXPECT_EQ(lost.transform().parent(), nullptr);
  EXPECT_TRUE(lost.waypointSystemVdc.followWaypoints);
}

TEST(WaypointDriver, SwitchedOffItIsBackOnItsRouteWithoutJoiningTheWaypoint) {
  Track t;
  GameObject& route = AddRoute(t.h, {{0, 0, 0}, {0, 0, 40}, {0, 0, 80}});
  Vdc_ControlAssistant& car = t.AddCar(Vec3(0, 0, -5), 0.0f, [&](Vdc_ControlAssistant& a) {
    a.isAutoControl = true;
    a.waypointSystemVdc.waypointsParentObj = &route;
  });
  t.AssembleRoute(car);
  t.h.RunSeconds(4.0f);
  // The car has to be clear of the first waypoint at the origin, so that its jump back there can
  // be seen.
  ASSERT_GT(car.transform().position().z, 3.0f);
  car.gameObject().SetActive(false);
  // No frame runs between switching off and this check: the car is put back as part of being
  // switched off.
  EXPECT_LT(platform::Distance(car.transform().position(), Vec3(0.0f)), 1e-4f);
  EXPECT_EQ(car.transform().parent(), nullptr);
  car.gameObject().SetActive(true);
  t.h.RunSeconds(3.0f);
  EXPECT_GT(car.transform().position().z, 4.0f) << "drives on when switched on again";
}

// --- the racers' off-route reset ----------------------------------------------------------

// A racer of the vehicle package's AI on a straight route, with the reset.
struct Racer {
  explicit Racer(float reverseTime) {
    route = &AddRoute(t.h, {{0, 0, 0}, {0, 0, 100}, {0, 0, 200}, {0, 0, 300}});
    // Stays open to the end of the constructor, so the AI and the reset wake with their route,
    // times and references set.
    platform::Runtime::BuildScope build(t.h.runtime);
    GameObject& car =
        game::BuildCar(t.h.runtime, game::kHatchback, game::MakeVehicleMaterials(game::kHatchback));
    // Halfway between the first two waypoints, so that a respawn on either of them is a clear
    // move.
    car.transform().SetPosition(Vec3(0, 0, 50));
    ai = &car.AddComponent<platform::VehicleAIController>();
    ai->waypointContainer = route;
    // It backs out as soon as it sets off, for as long as the test asks.
    ai->stuckTime = 0.05f;
    ai->reverseTime = reverseTime;
    reset = &car.AddComponent<game::ResetAiVehicle>();
    reset->vDC_AI = ai;
  }
  bool Halted() const { return ai->navigationAgent->isStopped; }

  Track t;
  GameObject* route = nullptr;
  platform::VehicleAIController* ai = nullptr;
  game::ResetAiVehicle* reset = nullptr;
};

TEST(ResetAiVehicle, HeldOffRouteItHaltsRespawnsHalfASecondLaterAndCountsAfresh) {
  // Backing out for 1000 s keeps the flag for ignoring waypoints on through the whole test, so the
  // countdown never pauses.
  Racer r(1000.0f);
  ASSERT_TRUE(r.t.h.RunUntil([&] { return r.ai->ignoringWaypoints(); }, 50));
  // The respawn goes to the waypoint before the current one, so 2 here means that the racer comes
  // back at index 1.
  r.ai->currentWaypoint = 2;
  int frames = 0;
  // The comma expression adds a frame each time the condition is not yet met and then yields
  // false, so the loop goes on and the count is the wait in frames.
  ASSERT_TRUE(r.t.h.RunUntil([&] { return r.Halted() || (++frames, false); }, 400));
  EXPECT_NEAR(frames, 150, 1) << "3 s of fixed steps, one per frame";
  EXPECT_TRUE(r.reset->nextResetDelay);

  frames = 0;
  ASSERT_TRUE(r.t.h.RunUntil([&] { return !r.Halted() || (++frames, false); }, 100));
  EXPECT_NEAR(frames, 25, 1) << "0.5 s halted";
  const platform::Transform& passed = *r.route->transform().GetChild(1);
  EXPECT_LT(platform::Distance(r.reset->transform().position(), passed.position()), 1e-3f);
  EXPECT_FALSE(r.reset->nextResetDelay);
  EXPECT_FLOAT_EQ(r.reset->delay, 3.0f);

  // Measured from the release to the next halt. Another 150 frames show that the delay was
  // refilled to 3 s and that the countdown started again.
  frames = 0;
  ASSERT_TRUE(r.t.h.RunUntil([&] { return r.Halted() || (++frames, false); }, 400));
  EXPECT_NEAR(frames, 150, 1) << "a full countdown again";
}

TEST(ResetAiVehicle, APausedGameNeitherHaltsNorMovesARacer) {
  Racer r(1000.0f);
  ASSERT_TRUE(r.t.h.RunUntil([&] { return r.ai->ignoringWaypoints(); }, 50));
  r.ai->currentWaypoint = 2;
  r.t.h.runtime.clock().timeScale = 0.001f;  // the pause panel's time scale
  // 400 frames at this scale are 0.008 s of game time, so the delay may drop only a little below
  // 3.
  r.t.h.RunFrames(400);
  EXPECT_FALSE(r.Halted()) << "400 paused frames are not 3 s off the route";
  EXPECT_GT(r.reset->delay, 2.9f);
  r.t.h.runtime.clock().timeScale = 1.0f;
  // 160 frames are 3.2 s, enough for the rest of the countdown once time runs normally.
  EXPECT_TRUE(r.t.h.RunUntil([&] { return r.Halted(); }, 160)) << "the countdown goes on after";
}

TEST(ResetAiVehicle, TheCountdownWaitsWhileOnRouteAndAtTheFirstWaypointOnlyResumes) {
  Racer r(0.3f);  // short back-outs, with driving in between
  r.t.h.RunFrames(1);
  // Negative means that there is no earlier reading yet; the first frame only stores one.
  float last = -1.0f;
  int offRouteFrames = 0;
  int onRouteFrames = 0;
  // The predicate does the checking, once per frame, and ends the run at the halt. The delay falls
  // by one step in a frame with the flag on and stays exactly as it was in the others.
  ASSERT_TRUE(r.t.h.RunUntil(
      [&] {
        if (r.Halted()) return true;
        if (last >= 0.0f && r.ai->ignoringWaypoints()) {
          EXPECT_NEAR(r.reset->delay, last - kStep, 1e-4f);
          ++offRouteFrames;
        } else if (last >= 0.0f) {
          EXPECT_EQ(r.reset->delay, last) << "neither counting nor refilled";
          ++onRouteFrames;
        }
        last = r.reset->delay;
        return false;
      },
      3000));
  // The off-route frames are spread over several short back-outs, and still add up to 3 s, or 150
  // steps.
  EXPECT_NEAR(offRouteFrames, 150, 2);
  EXPECT_GT(onRouteFrames, 20) << "the flag did drop between back-outs";

  // Index 0 has no waypoint before it to go back to, so the racer is released where it stands.
  r.ai->currentWaypoint = 0;
  const Vec3 at = r.reset->transform().position();
  ASSERT_TRUE(r.t.h.RunUntil([&] { return !r.Halted(); }, 100));
  EXPECT_LT(platform::Distance(r.reset->transform().position(), at), 0.3f) << "not moved";
}

// --- obstacle rays ---------------------------------------------------------------------------

TEST(HurdleRays, AreWholeDegreesWithRayZeroMirroringRayTwo) {
  struct Case {
    float spread;
    std::array<int32_t, 4> angles;
  };
  // The values are half, a third, minus half and minus a fifth of the spread, rounded down. A
  // spread of 7 gives 3.5 to 3, 2.33 to 2, -3.5 to -4 and -1.4 to -2. Rounding down is why the two
  // mirrored rays differ by one degree for an odd spread.
  const Case cases[] = {
      {30.0f, {15, 10, -15, -6}}, {7.0f, {3, 2, -4, -2}}, {-20.0f, {-10, -7, 10, 4}}};
  for (const Case& c : cases) {
    HurdleDetection d;
    d.raysAngle = c.spread;
    EXPECT_EQ(d.RayAngles(), c.angles) << "spread " << c.spread;
  }
  Track t;
  Vdc_ControlAssistant& car = t.AddCar(Vec3(0.0f), 0.0f);
  t.h.RunFrames(1);
  EXPECT_NEAR(car.hurdleDetection.raysLength, 5.8333f, 1e-4f);
  // No emit point was set in the scene data, so the car falls back to its centre of mass when it
  // wakes.
  EXPECT_EQ(car.hurdleDetection.rayEmitPoint, car.carController->centerOfMass);
  EXPECT_EQ(car.hurdleDetection.rb.get(), car.rb.get());
}

TEST(HurdleRays, EachCountedHitFillsItsSideAndEmptiesTheOther) {
  enum class Side { None, Right, Left };
  struct Case {
    std::vector<float> posts;  // ray angles a post stands on, 4 m out
    bool trigger;
    Side side;
  };
  // Positive angles are on the right. With posts on both sides the left wins, because the rays go
  // in the order 15, 10, -15, -6 and each hit clears the other side's record, so the last hit
  // stays. A trigger volume is not an obstacle.
  const Case cases[] = {{{10.0f}, false, Side::Right},
                        {{15.0f}, false, Side::Right},
                        {{-15.0f}, false, Side::Left},
                        {{-6.0f}, false, Side::Left},
                        {{15.0f, 10.0f, -6.0f}, false, Side::Left},
                        {{10.0f}, true, Side::None},
                        {{}, false, Side::None}};
  for (const Case& c : cases) {
    Track t;
    Vdc_ControlAssistant& car = t.AddCar(Vec3(0.0f), 0.0f);
    t.h.RunFrames(2);
    // 4 m is within the ray length of about 5.8 m checked above.
    for (float angle : c.posts) t.AddPost(OnRay(car, angle, 4.0f), c.trigger);
    t.h.RunFrames(1);
    HurdleDetection& d = car.hurdleDetection;
    const float result = d.TurnAngleDecision();
    const std::string label = std::to_string(c.posts.size()) + " posts, first at " +
                              (c.posts.empty() ? "none" : std::to_string(c.posts[0]));
    // The returned value is zero when no ray hit anything that counts, so it tells about this
    // call, while the records can be older.
    EXPECT_EQ(result != 0.0f, c.side != Side::None) << label;
    EXPECT_EQ(d.rightRaysHit.HoldsObject(), c.side == Side::Right) << label;
    EXPECT_EQ(d.leftRaysHit.HoldsObject(), c.side == Side::Left) << label;
  }
}

TEST(HurdleRays, ARecordKeepsItsHitThroughMissesUntilTheOtherSideHitsOrItsObjectGoes) {
  Track t;
  Vdc_ControlAssistant& car = t.AddCar(Vec3(0.0f), 0.0f);
  t.h.RunFrames(2);
  HurdleDetection& d = car.hurdleDetection;
  GameObject& post = t.AddPost(OnRay(car, 10.0f, 4.0f));
  t.h.RunFrames(1);
  ASSERT_NE(d.TurnAngleDecision(), 0.0f);
  const Vec3 hit = d.rightRaysHit.point;

  // Out of reach of the rays. The call then returns zero, but the right-hand record keeps the old
  // hit point: a miss does not clear it.
  post.transform().SetPosition(Vec3(50, 1, 50));
  t.h.RunFrames(1);
  EXPECT_EQ(d.TurnAngleDecision(), 0.0f);
  EXPECT_TRUE(d.rightRaysHit.HoldsObject());
  EXPECT_EQ(d.rightRaysHit.point, hit);
  EXPECT_FALSE(d.hurdleHit.HoldsObject()) << "the latest ray missed";

  // The post is moved by hand here, so the 1 m that AddPost would add is added in this line.
  post.transform().SetPosition(OnRay(car, -15.0f, 4.0f) + Vec3(0, 1, 0));
  t.h.RunFrames(1);
  EXPECT_NE(d.TurnAngleDecision(), 0.0f);
  EXPECT_TRUE(d.leftRaysHit.HoldsObject());
  EXPECT_FALSE(d.rightRaysHit.HoldsObject());

  // No further ray is cast: a record whose object is gone reports by itself that it holds nothing.
  t.h.runtime.Destroy(&post);
  EXPECT_FALSE(d.leftRaysHit.HoldsObject());
}

// --- obstacle decisions ----------------------------------------------------------------------

// A self-driving car whose rays start 3 m ahead of it, on a route it follows.
struct Decision {
  Decision() {
    GameObject& route = AddRoute(t.h, {{0, 0, 100}, {0, 0, 200}});
    car = &t.AddCar(Vec3(0.0f), 0.0f, [&](Vdc_ControlAssistant& a) {
      GameObject& emit = t.h.Create("RayEmitPoint", &a.transform());
      // Distances for the decision are taken from the car and not from this point, so a hit some
      // metres along the ray is about 3 m further from the car.
      emit.transform().SetLocalPosition(Vec3(0.0f, 0.45f, 3.0f));
      a.hurdleDetection.rayEmitPoint = &emit;
      a.waypointSystemVdc.waypointsParentObj = &route;
    });
    t.AssembleRoute(*car);
    player = &t.h.Create("Player");
    // About 141 m away, so the rules for a nearby player do not interfere until a test moves the
    // player closer.
    player->transform().SetPosition(Vec3(100, 0, -100));
    car->activePlayer = player;
  }
  VehicleController& controller() { return *car->carController; }
  // Sets the speed directly, because some decisions depend on whether the car is moving at that
  // moment.
  void Moving(float metresPerSecond) {
    car->rb->SetVelocity(car->transform().forward() * metresPerSecond);
  }

  Track t;
  Vdc_ControlAssistant* car = nullptr;
  GameObject* player = nullptr;
};

TEST(HurdleDecision, SteersAwayBeyondSevenMetresBrakesWithinFiveAndDoesNeitherBetween) {
  struct Case {
    float rayDistance;  // from the emit point, 3 m ahead of the car
    bool moving;
    float steer;  // expected; 0.3 is what it had before
    bool holdsBrake;
    float brake;
  };
  // Adding the 3 m, the hits lie about 8.5, 6.5 and 4.5 m from the car: beyond 7, between 5 and 7,
  // and within 5. A steer of 0.7 is to the right, away from the post on the left. A standing car
  // holds the brake state, but its brake input is 0.
  const Case cases[] = {{5.5f, true, 0.7f, false, 0.0f},
                        {3.5f, true, 0.3f, false, 0.0f},
                        {1.5f, true, 0.3f, true, 1.0f},
                        {1.5f, false, 0.3f, true, 0.0f}};
  for (const Case& c : cases) {
    Decision s;
    s.t.AddPost(OnRay(*s.car, -6.0f, c.rayDistance));
    s.t.h.RunFrames(1);
    s.car->SetSteerInput(0.3f);
    if (c.moving) s.Moving(5.0f);
    s.car->hurdleDetection.DetectHurdle();
    s.car->hurdleDetection.DetectHurdle();  // set, not added up
    HurdleDetection& d = s.car->hurdleDetection;
    ASSERT_TRUE(d.leftRaysHit.HoldsObject()) << c.rayDistance;
    const float distance = s.car->DistanceFromTarget(d.leftRaysHit.point);
    const std::string label = "hit " + std::to_string(distance) + " m from the car";
    EXPECT_FLOAT_EQ(s.car->steerInput, c.steer) << label;
    EXPECT_FLOAT_EQ(s.controller().steerInput, c.steer) << label;
    EXPECT_EQ(s.car->isOnBreak, c.holdsBrake) << label;
    EXPECT_EQ(s.controller().brakeInput, c.brake) << label;
    // Route following goes off in all four cases, also between the two distances where the car
    // neither steers nor brakes.
    EXPECT_FALSE(s.car->waypointSystemVdc.followWaypoints) << label;
    if (c.holdsBrake) {
      EXPECT_EQ(s.controller().throttleInput, 0.0f) << label;
    }
  }
}

TEST(HurdleDecision, NearThePlayerItCoastsWithoutASideRecordAndBrakesWithOne) {
  Decision s;
  s.player->transform().SetPosition(Vec3(2.0f, 0.0f, 0.0f));
  s.Moving(5.0f);
  // Throttle is on beforehand, so that a zero afterwards shows that the decision took it away.
  s.car->ApplyGassInput();
  s.car->hurdleDetection.DetectHurdle();
  EXPECT_FALSE(s.car->waypointSystemVdc.followWaypoints);
  EXPECT_EQ(s.controller().throttleInput, 0.0f);
  EXPECT_EQ(s.controller().brakeInput, 0.0f) << "released again: it only coasts";
  EXPECT_FALSE(s.car->isOnBreak);

  // A right-hand hit, then misses only: the record stays and so does the brake.
  GameObject& post = s.t.AddPost(OnRay(*s.car, 10.0f, 5.0f));
  s.t.h.RunFrames(1);
  s.car->hurdleDetection.DetectHurdle();
  // After this the rays miss, and only the stored right-hand record distinguishes the car from the
  // coasting one above.
  post.transform().SetPosition(Vec3(60, 1, 60));
  s.t.h.RunFrames(1);
  // Running a frame has changed the speed, and the brake input is full only for a moving car, so
  // the speed is set again.
  s.Moving(5.0f);
  s.car->hurdleDetection.DetectHurdle();
  EXPECT_TRUE(s.car->hurdleDetection.rightRaysHit.HoldsObject());
  EXPECT_TRUE(s.car->isOnBreak);
  EXPECT_EQ(s.controller().brakeInput, 1.0f);

  // The player gone away: brake off, back on the route, steering eased off.
  s.player->transform().SetPosition(Vec3(100, 0, -100));
  // A steering value to ease off. One call takes off one step's share: 0.5 x 0.98 = 0.49.
  s.car->SetSteerInput(0.5f);
  s.car->hurdleDetection.DetectHurdle();
  EXPECT_FALSE(s.car->isOnBreak);
  EXPECT_EQ(s.controller().brakeInput, 0.0f);
  EXPECT_TRUE(s.car->waypointSystemVdc.followWaypoints);
  EXPECT_FLOAT_EQ(s.car->steerInput, 0.5f * (1.0f - kStep));
}

TEST(HurdleDecision, AStandingCarSumsItsStayAndRespawnsOnlyOutOfThePlayersSight) {
  struct Case {
    float playerDistance;
    bool respawns;
  };
  // The limit of the player's sight lies between these two distances; only beyond it may the car
  // jump to its waypoint.
  for (const Case c : {Case{13.0f, true}, Case{11.0f, false}}) {
    Decision s;
    s.t.h.RunSeconds(2.0f);                               // a little way along its route
    s.car->hurdleDetection.hurdleDetectionState = false;  // nothing drives it now
    s.player->transform().SetPosition(s.car->transform().position() + Vec3(c.playerDistance, 0, 0));
    HurdleDetection& d = s.car->hurdleDetection;
    auto stay = [&](float seconds, float speed) {
      // Rounded, because 4.9 / 0.02 in floating point can fall just short of 245 and would lose a
      // step when cut off.
      for (int k = 0; k < static_cast<int>(std::lround(seconds / kStep)); ++k) {
        s.Moving(speed);
        d.CalculateStayTime();
      }
    };
    d.stayTime = 0.0f;
    // Standing for 10 s and creeping at 0.5 m/s for 4.9 s make 14.9 s. The 3 s at 6 m/s in between
    // add nothing and take nothing away.
    stay(10.0f, 0.0f);
    stay(3.0f, 6.0f);  // moving does not reset the sum
    stay(4.9f, 0.5f);
    EXPECT_NEAR(d.stayTime, 14.9f, 1e-3f);
    const Vec3 before = s.car->transform().position();
    // Six more steps carry the sum past 15 s. It starts again from zero whether or not the car was
    // allowed to respawn.
    stay(0.12f, 0.0f);
    EXPECT_LT(d.stayTime, 0.1f) << "reset either way";
    const float moved = platform::Distance(before, s.car->transform().position());
    if (c.respawns) {
      // The place of the route's first waypoint, which the car registered when the route was
      // assembled.
      EXPECT_LT(platform::Distance(s.car->transform().position(), Vec3(0, 0, 100)), 1e-3f);
    } else {
      EXPECT_EQ(moved, 0.0f) << "the player is watching";
    }
  }
}

TEST(HurdleDecision, TheDoorButtonShowsWithinAThirdOfTheBrakingDistanceFacingAwayFromThePlayer) {
  Decision s;
  GameObject& button = s.t.h.Create("DoorEnterButton");
  button.transform().SetPosition(Vec3(0, 2, 0));
  s.car->DoorEnterButton = &button;
  // The player is still far away, so this call hides a button that was created active.
  s.car->hurdleDetection.CalculateStayTime();
  EXPECT_FALSE(button.activeSelf());
  // The limit lies between the two distances. The shown case comes first, and the next call must
  // hide the button again.
  for (const auto& [distance, shown] : {std::pair{3.3f, true}, std::pair{3.34f, false}}) {
    s.player->transform().SetPosition(Vec3(-distance, 0, 0));
    s.car->hurdleDetection.CalculateStayTime();
    EXPECT_EQ(button.activeSelf(), shown) << distance;
  }
  // The button is 2 m up and the player on the ground, yet the direction is level: the difference
  // in height is left out.
  const Vec3 facing = button.transform().forward();
  EXPECT_NEAR(facing.x, 1.0f, 1e-4f) << "looks along button - player";
  EXPECT_NEAR(facing.y, 0.0f, 1e-4f);

  s.car->DoorEnterButton = nullptr;
  s.player->transform().SetPosition(Vec3(-1, 0, 0));
  s.car->hurdleDetection.CalculateStayTime();  // nothing to show: nothing happens
}

// --- the high-speed turn assist ---------------------------------------------------------------

// A driven car held at 30 km/h, above a speed limit of 20, while someone else is the player.
struct TurnAssist {
  explicit TurnAssist(bool indicators = true) {
    car =
        &t.AddCar(Vec3(0.0f), 0.0f, [](Vdc_ControlAssistant& a) { a.autoBrakeSpeedLimit = 20.0f; });
    // A second car is the player's, so that the test can tell the player's indicators from those
    // of the car that turns.
    VehicleController& other = *t.AddCar(Vec3(30, 0, 0), 0.0f).carController;
    if (indicators) t.h.Create("Dashboard").AddComponent<game::VdcCustomUiControl>();
    t.h.RunFrames(2);
    t.vehicles.activePlayerVehicle = &other;
  }
  // One frame of steering at `steer`, the speed held.
  void Run(float steer, int frames = 1) {
    for (int k = 0; k < frames; ++k) {
      car->carController->steerInput = steer;
      // 30 km/h is about 8.33 m/s. It is set before each frame, or the handbrake and the turn
      // would bring the car below the limit during a longer run.
      car->rb->SetVelocity(car->transform().forward() * (30.0f / 3.6f));
      t.h.RunFrames(1);
    }
  }
  VehicleController& controller() { return *car->carController; }

  Track t;
  Vdc_ControlAssistant* car = nullptr;
};

TEST(TurnAssist, AHardTurnLightsThePlayersIndicatorAtOnceAndPullsTheHandbrakeAfterAMoment) {
  TurnAssist s;
  // One frame is enough for the override and the indicator; the handbrake needs the turn to be
  // held.
  s.Run(0.9f);
  EXPECT_TRUE(s.controller().brakeOverride);
  EXPECT_EQ(s.t.vehicles.activePlayerIndicators(), platform::IndicatorState::Right);
  EXPECT_EQ(game::VdcCustomUiControl::instance()->uIDashboardButton.buttonType,
            platform::DashboardButton::ButtonType::RightIndicator);
  EXPECT_EQ(s.controller().indicators, platform::IndicatorState::Off) << "not its own";
  // With the first frame this makes 13 frames or 0.26 s. Four more make 17 or 0.34 s, past the 0.3
  // s at which the handbrake comes on.
  s.Run(0.9f, 12);
  EXPECT_EQ(s.controller().handbrakeInput, 0.0f) << "0.26 s";
  s.Run(0.9f, 4);
  EXPECT_EQ(s.controller().handbrakeInput, 1.0f) << "past 0.3 s";
  EXPECT_EQ(s.controller().throttleInput, 0.0f);
  EXPECT_EQ(s.controller().clutchInput, 0.5f);

  // Steering at 0.5 is not a hard turn, so the held time drops to zero, but the override stays as
  // long as the wheel is not straight.
  s.Run(0.5f);
  EXPECT_EQ(s.car->brakeDelay, 0.0f);
  EXPECT_TRUE(s.controller().brakeOverride) << "kept while steering on";
  s.Run(-0.9f);
  EXPECT_EQ(s.t.vehicles.activePlayerIndicators(), platform::IndicatorState::Left);

  // The single frame at -0.9 left one step of held time, and one frame of straight steering uses
  // it up. That is why the override ends here at once.
  s.Run(0.0f);
  EXPECT_FALSE(s.controller().brakeOverride) << "brakeDelay was one step: gone at once";
  EXPECT_EQ(s.t.vehicles.activePlayerIndicators(), platform::IndicatorState::Off);
  EXPECT_EQ(game::VdcCustomUiControl::instance()->uIDashboardButton.buttonType,
            platform::DashboardButton::ButtonType::HazardLights);
  EXPECT_EQ(s.controller().handbrakeInput, 1.0f) << "the handbrake is left as it was";
}

TEST(TurnAssist, TheOverrideOutlastsTheTurnByAsLongAsItWasHeldAndNeedsNoIndicators) {
  TurnAssist s(/*indicators=*/false);
  // 50 frames hold the turn for 1 s, and the override then runs on for as long: still there after
  // 45 straight frames, gone after 55.
  s.Run(-0.95f, 50);  // 1 s
  EXPECT_EQ(s.controller().handbrakeInput, 1.0f) << "acts without indicator control";
  // A brake value the assist must leave alone while the override lasts and clear when it ends.
  s.controller().brakeInput = 0.6f;
  s.Run(0.0f, 45);
  EXPECT_TRUE(s.controller().brakeOverride);
  EXPECT_EQ(s.controller().brakeInput, 0.6f);
  s.Run(0.0f, 10);
  EXPECT_FALSE(s.controller().brakeOverride);
  EXPECT_EQ(s.controller().brakeInput, 0.0f);
  EXPECT_EQ(s.car->brakeDelay, 0.0f);

  s.controller().brakeOverride = false;
  // The car is still held at 30 km/h, far below this limit, so even full steering starts nothing.
  s.car->autoBrakeSpeedLimit = 200.0f;
  s.Run(1.0f, 5);
  EXPECT_FALSE(s.controller().brakeOverride) << "below the limit nothing happens";
}

// --- top speeds and handling presets ------------------------------------------------------------

TEST(PhysicsControl, ASelfDrivingCarCruisesAt15AndADrivenOneGets120InFourGears) {
  for (const bool automatic : {true, false}) {
    Track t;
    Vdc_ControlAssistant& car =
        t.AddCar(Vec3(0.0f), 0.0f, [&](Vdc_ControlAssistant& a) { a.isAutoControl = automatic; });
    t.h.RunFrames(1);
    EXPECT_EQ(car.carController->externalControl, automatic);
    EXPECT_EQ(car.carController->maximumSpeed, automatic ? 15.0f : 120.0f);
    EXPECT_EQ(car.carController->totalGears, 4);
    EXPECT_EQ(car.carController->gearRatios().size(), 4u);
    EXPECT_FALSE(t.settings.overrideBehaviour) << "no preset unless asked for";
  }
}

TEST(PhysicsControl, ThePresetListIsFilledOneSlotAFrameAndNamedLongListsGoWhole) {
  Track t;
  VehicleConfiguration mine;
  mine.maxEngineTorque = 123.0f;
  Vdc_ControlAssistant& standard = t.AddCar(Vec3(0.0f), 0.0f);
  Vdc_ControlAssistant& longList = t.AddCar(Vec3(10, 0, 0), 0.0f, [&](Vdc_ControlAssistant& a) {
    // Seven entries are more than the five behaviours. Such a list is thrown away as a whole and
    // built anew, so the torque of 123 must not survive.
    a.physicsControl.selectBehaviourType.vehicleConfiguration.assign(7, mine);
  });
  Vdc_ControlAssistant& shortList = t.AddCar(Vec3(20, 0, 0), 0.0f, [&](Vdc_ControlAssistant& a) {
    auto& list = a.physicsControl.selectBehaviourType.vehicleConfiguration;
    // Three slots with the middle one filled: the empty ones get defaults, the filled one keeps
    // its torque, and the list is not made longer.
    list.assign(3, std::nullopt);
    list[1] = mine;
  });
  auto& slots = standard.physicsControl.selectBehaviourType.vehicleConfiguration;
  ASSERT_EQ(slots.size(), 5u);
  // Slot i is filled in frame i + 1. Code that reads a preset in the first frames can therefore
  // find its slot empty.
  for (size_t frame = 1; frame <= 5; ++frame) {
    t.h.RunFrames(1);
    for (size_t i = 0; i < 5; ++i) EXPECT_EQ(slots[i].has_value(), i < frame) << frame << " " << i;
  }
  EXPECT_EQ(slots[2]->behaviorName, "BehaviorName") << "named once every slot is filled";
  t.h.RunFrames(1);
  // The order matters, since the position in the list is the behaviour's number: Drift is 2 and
  // Fun is 4.
  const char* names[] = {"Simulator", "Racing", "Drift", "SemiArcade", "Fun"};
  auto& replaced = longList.physicsControl.selectBehaviourType.vehicleConfiguration;
  auto& kept = shortList.physicsControl.selectBehaviourType.vehicleConfiguration;
  ASSERT_EQ(replaced.size(), 5u);
  ASSERT_EQ(kept.size(), 3u);
  // An empty slot gets the preset's defaults, whichever behaviour it is for.
  auto expectDefaults = [](const VehicleConfiguration& c, const std::string& which) {
    EXPECT_EQ(c.maxEngineTorque, 350.0f) << which;
    EXPECT_EQ(c.highestEngineRPM, 10000.0f) << which;
    EXPECT_EQ(c.maxBrakeTorque, 8000.0f) << which;
    EXPECT_EQ(c.maxDownForce, 200.0f) << which;
    EXPECT_EQ(c.suspensionSprings, 35000.0f) << which;
    EXPECT_EQ(c.suspesionDistance, 0.2f) << which;
  };
  for (size_t i = 0; i < 5; ++i) {
    EXPECT_EQ(slots[i]->behaviorName, names[i]);
    EXPECT_EQ(replaced[i]->behaviorName, names[i]);
    expectDefaults(*slots[i], names[i]);
    expectDefaults(*replaced[i], std::string(names[i]) + ": scene entries discarded");
    if (i < 3) {
      EXPECT_EQ(kept[i]->behaviorName, names[i]);
    }
  }
  EXPECT_EQ(kept[1]->maxEngineTorque, 123.0f) << "scene data stays";
  expectDefaults(*kept[0], "short list");
  EXPECT_TRUE(t.h.log->ErrorLines().empty());
}

TEST(PhysicsControl, ADriftCarSelectsThePackagesThirdPresetAndWritesItsOwn) {
  Track t;
  VehicleConfiguration drift;
  // These numbers are set apart from the defaults checked above, so a value that was not written
  // to the car shows up.
  drift.suspesionDistance = 0.17f;
  drift.forceAppDistance = 0.05f;
  drift.suspensionSprings = 41000.0f;
  drift.maxEngineTorque = 505.0f;
  drift.highestEngineRPM = 7700.0f;
  drift.maxBrakeTorque = 2100.0f;
  drift.maxDownForce = 33.0f;
  drift.ABS = true;
  drift.ESP = true;
  drift.steerHelper = false;
  drift.steerLinearVelocity = 0.07f;
  drift.steerAngularVelocity = 0.09f;
  Vdc_ControlAssistant& car = t.AddCar(Vec3(0.0f), 0.0f, [&](Vdc_ControlAssistant& a) {
    a.physicsControl.overridePhysicsSettings = true;
    a.physicsControl.selectBehaviourType.behaviorType = VdcBehaviour::Drift;
    // Set before the car wakes, so slot 2 is already filled when the car applies its preset,
    // although slots 0 and 1 are still empty.
    a.physicsControl.selectBehaviourType.vehicleConfiguration[2] = drift;
  });
  Vdc_ControlAssistant& unfilled = t.AddCar(Vec3(10, 0, 0), 0.0f, [&](Vdc_ControlAssistant& a) {
    a.physicsControl.selectBehaviourType.behaviorType = VdcBehaviour::Fun;
  });
  // Copied before the first frame. The preset changes only the spring's strength, and damper and
  // target position are compared with this copy.
  const platform::WheelCollider::Spring spring = car.carController->rearLeftWheel->suspensionSpring;
  t.h.RunFrames(1);
  EXPECT_TRUE(t.settings.overrideBehaviour);
  EXPECT_EQ(t.settings.selectedBehaviourIndex, 2);
  EXPECT_EQ(car.carController->activeBehaviour().name, "Drift");
  const VehicleController& c = *car.carController;
  for (const platform::WheelCollider* w : {c.frontLeftWheel.get(), c.frontRightWheel.get(),
                                           c.rearLeftWheel.get(), c.rearRightWheel.get()}) {
    EXPECT_EQ(w->suspensionDistance, 0.17f);
    EXPECT_EQ(w->forceAppPointDistance, 0.05f);
    EXPECT_EQ(w->suspensionSpring.spring, 41000.0f);
  }
  EXPECT_EQ(c.rearLeftWheel->suspensionSpring.damper, spring.damper);
  EXPECT_EQ(c.rearLeftWheel->suspensionSpring.targetPosition, spring.targetPosition);
  EXPECT_EQ(c.maxEngineTorque, 505.0f);
  EXPECT_EQ(c.maxEngineRPM, 7700.0f);
  EXPECT_EQ(c.brakeTorque, 2100.0f);
  EXPECT_EQ(c.downForce, 33.0f);
  EXPECT_TRUE(c.behaviour.abs);
  // Traction control is not set in the preset above, so the check covers an assist that stays off
  // beside two that are on.
  EXPECT_FALSE(c.behaviour.tcs);
  EXPECT_TRUE(c.behaviour.esp);
  EXPECT_FALSE(c.behaviour.steeringHelper);
  EXPECT_EQ(c.behaviour.steerHelperLinearStrength, 0.07f);
  EXPECT_EQ(c.behaviour.steerHelperAngularStrength, 0.09f);

  // Asked for while its slot is still empty: the package's choice only.
  const float torque = unfilled.carController->maxEngineTorque;
  // Only slot 0 has been filled after one frame, and Fun needs slot 4. The selected index still
  // changes to 4, but the car keeps its engine torque.
  unfilled.physicsControl.OverrideVehicleCofigs();
  EXPECT_EQ(t.settings.selectedBehaviourIndex, 4);
  EXPECT_EQ(unfilled.carController->maxEngineTorque, torque);
}

TEST(PhysicsControl, TheTunedPresetsCarryTheAssistsOfThePackagesPresetOfTheirBehaviour) {
  const std::vector<std::optional<VehicleConfiguration>> tuned = game::HandlingPresets();
  // Both lists are matched by position, so a preset added or moved in one of them has to be added
  // or moved in the other.
  const std::vector<platform::VehicleBehaviour> package = platform::DefaultVehicleBehaviours();
  ASSERT_EQ(tuned.size(), static_cast<size_t>(game::kVdcBehaviourCount));
  ASSERT_EQ(package.size(), tuned.size());
  for (size_t i = 0; i < tuned.size(); ++i) {
    ASSERT_TRUE(tuned[i].has_value());
    const VehicleConfiguration& c = *tuned[i];
    const platform::VehicleBehaviour& p = package[i];
    // The assists are compared for exact equality: the tuned presets take them over and do not
    // tune them.
    EXPECT_EQ(c.ABS, p.abs) << p.name;
    EXPECT_EQ(c.TCS, p.tcs) << p.name;
    EXPECT_EQ(c.ESP, p.esp) << p.name;
    EXPECT_EQ(c.steerHelper, p.steeringHelper) << p.name;
    EXPECT_EQ(c.steerLinearVelocity, p.steerHelperLinearStrength) << p.name;
    EXPECT_EQ(c.steerAngularVelocity, p.steerHelperAngularStrength) << p.name;
  }
  // Taking the assists over leaves every other value at the preset's defaults.
  const VehicleConfiguration drift = VehicleConfiguration::WithAssistsOf(package[2]);
  const VehicleConfiguration defaults;
  EXPECT_EQ(drift.behaviorName, defaults.behaviorName);
  EXPECT_EQ(drift.maxEngineTorque, defaults.maxEngineTorque);
  EXPECT_EQ(drift.suspensionSprings, defaults.suspensionSprings);
  EXPECT_FALSE(drift.ABS) << "the drift preset brakes without it";
}

// One run of the same three manoeuvres in a driven muscle car under a preset.
struct Feel {
  float toSixty = 0.0f;   // s from rest to 60 km/h, full throttle
  float stopping = 0.0f;  // m from 60 km/h to rest, full brake
  float slide = 0.0f;     // largest slide angle, degrees, in a hard swerve at 60 km/h
};

Feel Drive(VdcBehaviour behaviour) {
  Track t;
  Vdc_ControlAssistant& car = t.AddCar(
      Vec3(0.0f), 0.0f,
      [&](Vdc_ControlAssistant& a) {
        a.physicsControl.overridePhysicsSettings = true;
        a.physicsControl.selectBehaviourType.behaviorType = behaviour;
        a.physicsControl.selectBehaviourType.vehicleConfiguration = game::HandlingPresets();
      },
      game::kMuscleCar);
  t.h.RunFrames(8);  // the presets are in
  car.physicsControl.OverrideVehicleCofigs();
  VehicleController& c = *car.carController;
  // Keeps the player's input from replacing the throttle, brake and steering values set below.
  c.externalControl = true;  // the test's hands on the wheel
  Feel feel;
  int frames = 0;
  c.throttleInput = 1.0f;
  // Counts frames until 60 km/h, with a limit of 1500 frames or 30 s, so a preset too weak to get
  // there fails here.
  EXPECT_TRUE(t.h.RunUntil([&] { return c.speed() >= 60.0f || (++frames, false); }, 1500));
  feel.toSixty = static_cast<float>(frames) * kStep;
  c.throttleInput = 0.0f;
  c.brakeInput = 1.0f;
  const Vec3 from = c.transform().position();
  // Below 1 km/h counts as rest, so the distance does not depend on how the last bit of speed dies
  // away.
  EXPECT_TRUE(t.h.RunUntil([&] { return c.speed() < 1.0f; }, 1500));
  feel.stopping = platform::Distance(from, c.transform().position());

  c.brakeInput = 0.0f;
  c.throttleInput = 1.0f;
  // The swerve needs its own run-up, because the braking above has brought the car to a stop.
  EXPECT_TRUE(t.h.RunUntil([&] { return c.speed() >= 60.0f; }, 1500));
  for (int frame = 0; frame < 100; ++frame) {
    // A swerve of 0.6 s to the right, 0.6 s to the left and 0.8 s straight, in which a slide can
    // go on growing after the steering has ended.
    c.steerInput = frame < 30 ? 1.0f : frame < 60 ? -1.0f : 0.0f;
    c.throttleInput = 0.6f;
    t.h.RunFrames(1);
    const Vec3 v = c.rigidbody->velocity();
    const Vec3 f = c.transform().forward();
    // Below 2 m/s the direction of travel says little and could give a large angle for a car that
    // hardly moves.
    if (platform::Magnitude(Vec3(v.x, 0, v.z)) > 2.0f) {
      // The slide angle is the one between where the car points and where it moves, both taken
      // level. The largest size counts, to either side.
      feel.slide = std::max(
          feel.slide,
          std::abs(platform::SignedAngle(Vec3(f.x, 0, f.z), Vec3(v.x, 0, v.z), platform::kVec3Up)));
    }
  }
  return feel;
}

TEST(PhysicsControl, EveryPresetDrivesNoticeablyDifferently) {
  std::vector<Feel> feel;
  for (int32_t p = 0; p < game::kVdcBehaviourCount; ++p) {
    feel.push_back(Drive(static_cast<VdcBehaviour>(p)));
  }
  // Difference relative to the larger value: 4 against 5 gives 0.2. The order of the arguments
  // does not matter.
  auto apart = [](float a, float b) { return std::abs(a - b) / std::max(a, b); };
  for (int32_t p = 0; p < game::kVdcBehaviourCount; ++p) {
    for (int32_t q = p + 1; q < game::kVdcBehaviourCount; ++q) {
      // One of the three measures is enough to tell two presets apart, so the largest difference
      // is the one that counts.
      const float most = std::max({apart(feel[p].toSixty, feel[q].toSixty),
                                   apart(feel[p].stopping, feel[q].stopping),
                                   apart(feel[p].slide, feel[q].slide)});
      EXPECT_GT(most, 0.1f) << "presets " << p << " and " << q << " feel alike";
    }
  }
  const Feel& simulator = feel[0];
  const Feel& drift = feel[2];
  const Feel& fun = feel[4];
  for (int32_t p = 0; p < game::kVdcBehaviourCount; ++p) {
    if (p != 2) {
      EXPECT_GT(drift.slide, 3.0f * feel[p].slide) << "the drift car lets its tail go";
    }
    if (p != 4) {
      EXPECT_LT(fun.toSixty, feel[p].toSixty) << "fun pulls hardest";
      EXPECT_LT(fun.stopping, feel[p].stopping) << "and stops shortest";
    }
  }
  // Racing and SemiArcade must each need less than 90 percent of the Simulator preset's time and
  // braking distance.
  for (int32_t p : {1, 3}) {
    EXPECT_LT(feel[p].toSixty, 0.9f * simulator.toSixty) << "the road car is the slow one";
    EXPECT_LT(feel[p].stopping, 0.9f * simulator.stopping);
  }
}

// --- the cars of the real gameplay scene -----------------------------------------------------

struct GamePlaySelfDriving : testing_support::GamePlaySession {
  // Opens the scene, then finds its self-driving cars once they stand.
  void Open(int32_t missionID) {
    GamePlaySession::Open(missionID);
    // The cars are looked up after these frames and kept as plain pointers, so they are valid only
    // while the scene stays loaded.
    h.RunFrames(2);
    cars = h.runtime.FindObjectsOfType<Vdc_ControlAssistant>(true);
  }

  // How each car gets on round its route.
  struct Progress {
    int32_t passed = 0;
    int32_t last = 0;
    float travelled = 0.0f;
    float worst = 0.0f;  // furthest off its route, m
    Vec3 at{0.0f};
  };

  // Takes the present position and index of each car as the start. Entries are in the order of the
  // cars list, and Watch relies on that.
  std::vector<Progress> StartWatching() const {
    std::vector<Progress> progress(cars.size());
    for (size_t k = 0; k < cars.size(); ++k) {
      progress[k].at = cars[k]->transform().position();
      progress[k].last = cars[k]->waypointSystemVdc.currentWayPoint;
    }
    return progress;
  }

  // One frame, every car in order round its route and on the road.
  void Watch(std::vector<Progress>& progress) {
    h.RunFrames(1);
    for (size_t k = 0; k < cars.size(); ++k) {
      Progress& p = progress[k];
      const WaypointSystemVdc& d = cars[k]->waypointSystemVdc;
      const Vec3 now = cars[k]->transform().position();
      p.travelled += platform::Distance(p.at, now);
      p.at = now;
      if (d.currentWayPoint != p.last) {
        // An index may rise by one or drop to 0 at the end of the loop. Jumps back to 0 from
        // anywhere pass as well, so this catches skipping ahead only.
        EXPECT_TRUE(d.currentWayPoint == p.last + 1 || d.currentWayPoint == 0)
            << cars[k]->name() << " skipped ahead";
        ++p.passed;
        p.last = d.currentWayPoint;
      }
      // A fatal check leaves only this function, so callers wrap Watch in ASSERT_NO_FATAL_FAILURE
      // to stop their own loop too.
      ASSERT_FALSE(game::town::OnBlock(now)) << cars[k]->name() << " left the road";
      p.worst = std::max(p.worst, testing_support::OffRoute(now, *d.waypointsParentObj, true));
    }
  }

  std::vector<Vdc_ControlAssistant*> cars;
};

TEST_F(GamePlaySelfDriving, InFreeDrivingTheCarsDriveRoundTheirRoutesOnTheRoad) {
  Open(-1);
  ASSERT_GE(cars.size(), 3u);
  for (const Vdc_ControlAssistant* car : cars) EXPECT_TRUE(car->isAutoControl);
  std::vector<Progress> progress = StartWatching();
  for (int frame = 0; frame < 1000; ++frame) {  // 20 s
    ASSERT_NO_FATAL_FAILURE(Watch(progress)) << "frame " << frame;
  }
  for (size_t k = 0; k < cars.size(); ++k) {
    EXPECT_TRUE(cars[k]->waypointSystemVdc.waypointsAreAssigned);
    EXPECT_GE(progress[k].passed, 6) << cars[k]->name();
    // 15 km/h over 20 s is about 83 m; 60 m leaves room for setting off and for corners.
    EXPECT_GT(progress[k].travelled, 60.0f) << cars[k]->name() << ": about 15 km/h";
    EXPECT_LE(cars[k]->carController->speed(), 15.5f);
    EXPECT_LT(progress[k].worst, 1.5f) << cars[k]->name() << " near its route";
  }
  ExpectNoErrors();
}

TEST_F(GamePlaySelfDriving, PutBackOnItsRouteACarDrivesOnRoundItFromThere) {
  Open(-1);
  ASSERT_TRUE(h.RunUntil([&] { return Player() != nullptr; }, 50));
  h.RunSeconds(20.0f);  // round the first corner of its loop
  for (Vdc_ControlAssistant* car : cars) {
    WaypointSystemVdc& d = car->waypointSystemVdc;
    // The car must be well past its starting waypoint, so that the respawn is a real jump back
    // along the route.
    ASSERT_GT(d.currentWayPoint, 10) << car->name();
    // As after standing too long: back to the waypoint it set off from.
    d.ReSpawnVehicle();
    EXPECT_LT(platform::Distance(car->transform().position(),
                                 d.registredWaypointPosition->transform().position()),
              1e-3f);
  }
  // Taken after the respawn, so the jump itself counts neither as distance travelled nor as a
  // change of waypoint.
  std::vector<Progress> progress = StartWatching();
  for (int frame = 0; frame < 1000; ++frame) {  // 20 s
    ASSERT_NO_FATAL_FAILURE(Watch(progress)) << "frame " << frame;
  }
  for (size_t k = 0; k < cars.size(); ++k) {
    EXPECT_GE(progress[k].passed, 6) << cars[k]->name();
    EXPECT_GT(progress[k].travelled, 60.0f) << cars[k]->name() << " drives itself on";
    EXPECT_LT(progress[k].worst, 1.5f) << cars[k]->name() << " near its route";
  }
  ExpectNoErrors();
}

// A car parked in the lane of a self-driving car, ahead of it on the first
// straight of its loop: `across` metres to the right of its line.
struct ParkedCase {
  const char* car;
  float ahead;
  float across;
};

void PrintTo(const ParkedCase& c, std::ostream* out) {
  *out << c.car << ", " << c.ahead << " m ahead, " << c.across << " m right";
}

struct ParkedCar : GamePlaySelfDriving, ::testing::WithParamInterface<ParkedCase> {};

TEST_P(ParkedCar, IsSteeredRoundWithoutATouchAndTheCarDrivesOnRoundItsRoute) {
  const ParkedCase& c = GetParam();
  Open(-1);
  ASSERT_TRUE(h.RunUntil([&] { return Player() != nullptr; }, 50));
  const auto named = std::find_if(cars.begin(), cars.end(), [&](const Vdc_ControlAssistant* car) {
    return car->name() == c.car;
  });
  ASSERT_NE(named, cars.end());
  Vdc_ControlAssistant& car = **named;
  h.RunSeconds(1.0f);
  const Vec3 from = car.transform().position();
  Vec3 along = car.transform().forward();
  // Flattened and normalised, so that the distances ahead and across are measured on level ground
  // even if the car leans.
  along.y = 0.0f;
  along = platform::Normalized(along);
  // The level vector to the right of the heading: for a heading of (0, 0, 1) this gives (1, 0, 0).
  const Vec3 right(along.z, 0.0f, -along.x);
  GameObject* parked = nullptr;
  {
    platform::Runtime::BuildScope build(h.runtime);
    parked =
        &game::BuildCar(h.runtime, game::kHatchback, game::MakeVehicleMaterials(game::kHatchback));
    parked->transform().SetPositionAndRotation(
        from + along * c.ahead + right * c.across + Vec3(0.0f, 0.05f, 0.0f),
        platform::LookRotation(along));
    parked->GetComponent<VehicleController>()->acceptsInput = false;  // braked
    // Tied to the body of the one car under test, whose touches the test is about.
    parked->AddComponent<testing_support::Knocks>().from = car.rb.get();
  }
  h.RunSeconds(0.5f);  // it settles on its wheels
  // Read after the car has dropped onto its wheels from 5 cm up, or that settling would look like
  // a push.
  const Vec3 standing = parked->transform().position();

  std::vector<Progress> progress = StartWatching();
  for (int frame = 0; frame < 750; ++frame) {  // 15 s
    ASSERT_NO_FATAL_FAILURE(Watch(progress)) << "frame " << frame;
  }
  EXPECT_EQ(parked->GetComponent<testing_support::Knocks>()->count, 0);
  EXPECT_LT(platform::Distance(parked->transform().position(), standing), 0.02f) << "not pushed";
  // The progress entries follow the order of the cars list, so the iterator's offset is also the
  // index here.
  const Progress& p = progress[static_cast<size_t>(named - cars.begin())];
  // Measured along the first straight: for a car parked 20 m ahead, the driver must get more than
  // 30 m from its start.
  EXPECT_GT(platform::Dot(car.transform().position() - from, along), c.ahead + 10.0f)
      << "went round it";
  EXPECT_GE(p.passed, 7) << "drives on round its route";
  EXPECT_LT(testing_support::OffRoute(car.transform().position(),
                                      *car.waypointSystemVdc.waypointsParentObj, true),
            1.0f)
      << "back on its route";
  ExpectNoErrors();
}

// Covers cars parked to the right, dead ahead and to the left of the line. The names must match
// cars of the scene, or the lookup fails the test.
INSTANTIATE_TEST_SUITE_P(GamePlaySelfDriving, ParkedCar,
                         ::testing::Values(ParkedCase{"SelfDriving Coupe", 20.0f, 1.0f},
                                           ParkedCase{"SelfDriving Muscle", 26.0f, 0.5f},
                                           ParkedCase{"SelfDriving Hatch", 18.0f, 0.0f},
                                           ParkedCase{"SelfDriving Coupe", 24.0f, -0.75f}));

TEST_F(GamePlaySelfDriving, AMissionSwitchesThemOff) {
  Open(20);
  // The mission is chosen some frames after the scene opens, and the cars are checked only once it
  // is there.
  ASSERT_TRUE(h.RunUntil([&] { return static_cast<bool>(session->selectedMission_); }, 20));
  ASSERT_GE(cars.size(), 3u);
  for (Vdc_ControlAssistant* car : cars) {
    EXPECT_FALSE(car->gameObject().activeInHierarchy()) << car->name();
    EXPECT_FALSE(car->DoorEnterButton->activeSelf());
  }
}

TEST_F(GamePlaySelfDriving, StoppingBesideOneShowsItsDoorButtonWhichHandsThePlayerTheCar) {
  Open(-1);
  ASSERT_TRUE(h.RunUntil([&] { return Player() != nullptr; }, 50));
  auto* vehicles = h.runtime.GetModule<platform::VehicleSceneManager>();
  // Kept from before the click, because the active vehicle changes and the old car is checked
  // afterwards.
  VehicleController* player = vehicles->activePlayerVehicle.get();
  ASSERT_NE(player, nullptr);
  h.RunSeconds(2.0f);
  Vdc_ControlAssistant& car = *cars.front();
  GameObject& button = *car.DoorEnterButton;
  EXPECT_FALSE(button.activeSelf());
  // The player pulls up on its left, and it stops for the player.
  const platform::Transform& at = car.transform();
  // 2.5 m to the left, inside the roughly 3.3 m within which the door button shows.
  player->transform().SetPositionAndRotation(at.position() - at.right() * 2.5f, at.rotation());
  // Without this the player's car would keep its speed and could roll out of the button's range.
  player->rigidbody->SetVelocity(Vec3(0.0f));
  ASSERT_TRUE(h.RunUntil([&] { return button.activeInHierarchy(); }, 100));

  button.GetComponent<platform::Button>()->Click();
  EXPECT_EQ(vehicles->activePlayerVehicle.get(), car.carController.get());
  EXPECT_FALSE(car.isAutoControl);
  EXPECT_FALSE(car.carController->externalControl) << "on the player's input now";
  // The same top speed that a driven car gets on waking, in place of the 15 of a self-driving one.
  EXPECT_EQ(car.carController->maximumSpeed, 120.0f);
  EXPECT_TRUE(h.runtime.GetModule<platform::VehicleSettings>()->overrideBehaviour);
  EXPECT_EQ(h.runtime.GetModule<platform::VehicleSettings>()->selectedBehaviourIndex,
            static_cast<int>(car.physicsControl.selectBehaviourType.behaviorType));
  EXPECT_FALSE(button.activeSelf());
  EXPECT_TRUE(player->externalControl) << "the car left behind is no longer driven";
  // The player's old car still stands right beside it, so this second shows that the button does
  // not come back.
  h.RunSeconds(1.0f);
  EXPECT_FALSE(button.activeSelf()) << "it no longer drives itself";
  ExpectNoErrors();
}

}  // namespace
