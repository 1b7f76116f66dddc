// The gameplay cameras: the action camera's fly-over and its hand-back, the camera shake,
// the per-layer clipping distances, the minimap and its route line over the navigation
// mesh, and all of them in the real gameplay scene.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/GameManager.h"
#include "missions/MissionsManager.h"
#include "platform/core/Runtime.h"
#include "platform/nav/NavMesh.h"
#include "platform/render/Camera.h"
#include "platform/render/LineRenderer.h"
#include "platform/vehicle/VehicleCamera.h"
#include "scenes/GameLayers.h"
#include "tests/platform/nav/NavScenes.h"
#include "tests/support/GamePlaySession.h"
#include "tests/support/Harness.h"
#include "world/ActionCam.h"
#include "world/CustomCamShake.h"
#include "world/ManualCameraClipping.h"
#include "world/MapScript.h"

namespace {

using game::ActionCam;
using game::AddActionCamEvents;
using game::CustomCamShake;
using game::GameManager;
using game::ManualCameraClipping;
using game::MapScript;
using platform::Camera;
using platform::GameObject;
using platform::Vec3;
using testing_support::Harness;

void ExpectNear(const Vec3& expected, const Vec3& actual, float tolerance = 1e-4f) {
  EXPECT_NEAR(expected.x, actual.x, tolerance);
  EXPECT_NEAR(expected.y, actual.y, tolerance);
  EXPECT_NEAR(expected.z, actual.z, tolerance);
}

// --- action camera ------------------------------------------------------------------------

struct FlyOver : ::testing::Test {
  std::vector<int> fired;  // per waypoint, how often its event ran
  // The harness is declared before the objects made from it, because members are initialised in
  // declaration order and the ones below call h.Create.
  Harness h;
  GameObject& main = h.Create("Main Camera");
  GameObject& flying = h.Create("Action Camera");
  GameObject& path = h.Create("Path");
  ActionCam* cam = nullptr;

  // Waypoints along a square, each turned a quarter further; a pace of 0 gives a
  // waypoint no events at all.
  void Build(const std::vector<float>& paces, bool useEvents = true) {
    // Activation waits for the scope to close, so the ActionCam wakes with its path, both cameras
    // and the event switch already set.
    platform::Runtime::BuildScope scope(h.runtime);
    flying.SetActive(false);
    // The counters are sized before the listeners are added, because each listener indexes this
    // vector by its waypoint's number.
    fired.assign(paces.size(), 0);
    for (size_t i = 0; i < paces.size(); ++i) {
      GameObject& wp = h.Create("Waypoint " + std::to_string(i), &path.transform());
      wp.transform().SetPositionAndRotation(WaypointPosition(i),
                                            platform::Euler(0.0f, 90.0f * i, 0.0f));
      // Without the component the flight finds no pace and no event here. That differs from a
      // component whose pace is 0, which a test has to set by hand after Build.
      if (paces[i] <= 0.0f) continue;
      auto& events = wp.AddComponent<AddActionCamEvents>();
      events.CamMovingSpeedOnCurrentWp = paces[i];
      // The index is captured by value so that each listener keeps its own waypoint number after
      // the loop has moved on.
      events.myEvent.AddListener([this, i] { ++fired[i]; });
    }
    cam = &h.Create("FlyOver").AddComponent<ActionCam>();
    cam->camPathRootObj = &path;
    cam->mainCamera = &main;
    cam->actionCam = &flying;
    cam->callMyCustomEvent = useEvents;
  }
  AddActionCamEvents& EventsAt(int i) const {
    // The component is dereferenced directly, so this works only for waypoints built with a pace
    // above 0 or given events later.
    return *path.transform().GetChild(i)->gameObject().GetComponent<AddActionCamEvents>();
  }
  // The corners run (0, 0), (10, 0), (10, 10), (0, 10) in x and z at height 5, so each side is 10
  // m long and progress times 10 is the distance flown along it. Indices past 3 repeat the last
  // corner.
  static Vec3 WaypointPosition(size_t i) {
    const float x = (i == 1 || i == 2) ? 10.0f : 0.0f;
    const float z = i >= 2 ? 10.0f : 0.0f;
    return {x, 5.0f, z};
  }
  // Physics steps (one per frame) until the flight starts the segment from `counter`.
  int StepsUntilSegment(int counter, int most = 2000) {
    int steps = 0;
    // The cap ends the wait when the flight is stuck, and the count returned is then `most`. A
    // flight that is already on the segment gives 0.
    while (cam->counter != counter && steps < most) {
      h.RunFrames(1);
      ++steps;
    }
    return steps;
  }
};

// Follows one flight through its states: ready, swapped in, first side, second side, handed back.
// It then starts a second flight to show that the reset left nothing behind.
TEST_F(FlyOver, APathOfThreeFliesBothSegmentsHandsBackAndCanFlyAgain) {
  Build({1.0f, 1.0f, 1.0f});
  h.RunFrames(1);
  EXPECT_EQ(std::vector<int>({1, 0, 0}), fired) << "the first tick fires waypoint 0";
  EXPECT_EQ(1, cam->currentWayPoint);
  EXPECT_TRUE(main.activeSelf());

  cam->StartActionCam();
  h.RunFrames(1);
  EXPECT_TRUE(flying.activeSelf());
  EXPECT_FALSE(main.activeSelf());
  EXPECT_EQ(1, h.log->Count("Action cam is active"));
  EXPECT_EQ(std::vector<int>({2, 0, 0}), fired) << "swapping in fires waypoint 0 again";

  h.RunFrames(24);  // 25 steps of 0.02 at pace 1: half way along the first side
  // With 25 x 0.02 x 1 = 0.5, the camera is at x = 5 of 10 and has turned 45 of the 90 degrees
  // between the two waypoints.
  ExpectNear(Vec3(5.0f, 5.0f, 0.0f), flying.transform().position());
  EXPECT_NEAR(45.0f, flying.transform().eulerAngles().y, 0.01f);

  // Another 25 steps bring progress to about 1, and the move to the next segment takes a step of
  // its own. The limit of 27 leaves one more for float rounding.
  EXPECT_LE(StepsUntilSegment(1), 27);
  EXPECT_EQ(std::vector<int>({2, 1, 0}), fired);
  EXPECT_EQ(1, cam->currentWayPoint);
  ExpectNear(WaypointPosition(1), flying.transform().position());

  EXPECT_TRUE(h.RunUntil([&] { return !cam->isMovingCam; }, 60));
  EXPECT_TRUE(main.activeSelf());
  EXPECT_FALSE(flying.activeSelf());
  ExpectNear(WaypointPosition(2), flying.transform().position());
  EXPECT_EQ(std::vector<int>({2, 1, 1}), fired) << "the last waypoint's event";
  // Counter, next waypoint and progress are back where they stood before the flight, which is what
  // lets StartActionCam begin again from waypoint 0.
  EXPECT_EQ(0, cam->counter);
  EXPECT_EQ(1, cam->currentWayPoint);
  EXPECT_EQ(0.0f, cam->lerpValue);

  h.RunFrames(10);
  EXPECT_TRUE(main.activeSelf()) << "stays handed back";

  cam->StartActionCam();
  h.RunFrames(5);
  EXPECT_TRUE(flying.activeSelf());
  EXPECT_FALSE(main.activeSelf());
  EXPECT_EQ(0, cam->counter);
  EXPECT_NEAR(5.0f * 0.02f * 10.0f, flying.transform().position().x, 1e-4f) << "from 0 to 1";
  // Waypoint 0 fired once at the first tick and once for each of the two swaps to the flying
  // camera. Handing back does not fire it.
  EXPECT_EQ(3, fired[0]);
}

// The first segment at waypoint 1's pace, each later segment k -> k + 1 at waypoint k's.
TEST_F(FlyOver, EachSegmentFliesAtThePaceOfTheWaypointItStartsFromExceptTheFirst) {
  // Waypoint 0's pace of 50 would finish a side in a single step, so using it by mistake would
  // show at once. Waypoint 3 ends the path, and its pace of 1 plays no part either.
  Build({50.0f, 0.5f, 0.25f, 1.0f});
  h.RunFrames(1);
  EXPECT_EQ(0.5f, cam->speed);
  cam->StartActionCam();
  const int first = StepsUntilSegment(1);
  const int second = StepsUntilSegment(2);
  const int third = StepsUntilSegment(0);  // the end resets to the first segment
  // Progress grows by 0.02 x 0.5 = 0.01 a step, so a side takes 100 steps and one more to advance.
  // At waypoint 2's pace of 0.25 the last side takes 200 and one.
  EXPECT_NEAR(first, 101, 1);
  EXPECT_NEAR(second, 101, 1);
  EXPECT_NEAR(third, 201, 1);
  EXPECT_FALSE(cam->isMovingCam);
  EXPECT_EQ(0.5f, cam->speed) << "ready again at waypoint 1's pace";
}

TEST_F(FlyOver, TheDefaultPaceTakesAboutFiveHundredStepsASegment) {
  Build({0.0f, 0.0f, 0.0f});  // no events: the flight keeps its own pace
  h.RunFrames(1);
  cam->StartActionCam();
  // At the default pace of 0.1 a step adds 0.002, which makes 500 steps for the side and one to
  // advance.
  EXPECT_NEAR(StepsUntilSegment(1), 501, 2);
  EXPECT_EQ(0.1f, cam->speed);
}

TEST_F(FlyOver, ASegmentWhoseProgressLandsExactlyOnOneAdvances) {
  Build({50.0f, 50.0f, 50.0f});  // 0.02 x 50 is 1 exactly
  h.RunFrames(1);
  cam->StartActionCam();
  h.RunFrames(1);
  // Progress of exactly 1 still belongs to the current segment: the camera is drawn on the
  // waypoint for one frame, and the counter moves on in the next.
  EXPECT_EQ(1.0f, cam->lerpValue);
  ExpectNear(WaypointPosition(1), flying.transform().position());
  EXPECT_EQ(0, cam->counter);
  h.RunFrames(1);
  EXPECT_EQ(1, cam->counter);
  EXPECT_EQ(0.0f, cam->lerpValue);
}

TEST_F(FlyOver, WithoutEventsOrWithEventsOffNoWaypointFiresAndThePaceStays) {
  for (bool useEvents : {true, false}) {
    SCOPED_TRACE(useEvents);
    // The first pass has events switched on but no components, the second has components but
    // events switched off. Both must come out the same, and a pace of 2 taken by mistake would cut
    // the second flight to about 100 steps.
    Build(useEvents ? std::vector<float>{0.0f, 0.0f, 0.0f} : std::vector<float>{2.0f, 2.0f, 2.0f},
          useEvents);
    h.RunFrames(1);
    cam->StartActionCam();
    int steps = 0;
    while (cam->isMovingCam && steps < 1500) {
      h.RunFrames(1);
      ++steps;
    }
    EXPECT_NEAR(steps, 1002, 2) << "both segments at the default pace";
    EXPECT_EQ(std::vector<int>({0, 0, 0}), fired);
    EXPECT_TRUE(main.activeSelf());
    h.runtime.Destroy(&cam->gameObject());
    // The list of children is copied so that the loop runs over a fixed set while the waypoints
    // are being destroyed. They have to go because the next pass adds its three to the same path.
    const std::vector<platform::Transform*> waypoints = path.transform().children();
    for (platform::Transform* wp : waypoints) h.runtime.Destroy(&wp->gameObject());
    h.RunFrames(1);
  }
}

TEST_F(FlyOver, StoppingPausesTheFlightWhereItIs) {
  Build({1.0f, 1.0f, 1.0f});
  h.RunFrames(1);
  cam->StartActionCam();
  h.RunFrames(10);
  cam->StopActionCam();
  const Vec3 at = flying.transform().position();
  const float progress = cam->lerpValue;
  h.RunFrames(20);
  // Position and progress are compared exactly, since a paused flight must not advance even by a
  // rounding error during these 20 frames.
  EXPECT_EQ(at, flying.transform().position());
  EXPECT_EQ(progress, cam->lerpValue);
  EXPECT_TRUE(flying.activeSelf()) << "paused, not handed back";
  cam->StartActionCam();
  h.RunFrames(1);
  // Progress above the stored value shows that the second start resumes the segment instead of
  // beginning it again.
  EXPECT_GT(cam->lerpValue, progress);
}

TEST_F(FlyOver, APathOfFewerThanTwoWaypointsKeepsTheMainCamera) {
  Build({1.0f});
  h.RunFrames(1);
  cam->StartActionCam();
  h.RunFrames(3);
  EXPECT_TRUE(main.activeSelf());
  EXPECT_FALSE(flying.activeSelf());
  EXPECT_FALSE(cam->isMovingCam);
  // The whole log is compared, so the refusal must be reported once and not again in each of the
  // three frames.
  EXPECT_EQ(h.log->ErrorLines(),
            std::vector<std::string>{"The action camera on \"FlyOver\" has 1 waypoints to fly "
                                     "along, fewer than two; the main camera stays"});
}

// A pace of 0 would keep the flying camera in place of the main one for ever.
TEST_F(FlyOver, AWaypointPaceThatNeverArrivesIsRefused) {
  Build({1.0f, 1.0f, 1.0f});
  // The pace is zeroed after Build, because Build would leave the component off for a pace of 0
  // and the refusal would not be reached.
  EventsAt(1).CamMovingSpeedOnCurrentWp = 0.0f;
  h.RunFrames(1);
  EXPECT_EQ(0.1f, cam->speed);
  EXPECT_EQ(1u, h.log->ErrorLines().size());
  cam->StartActionCam();
  // Two sides at the default pace take about 1002 steps, so 1500 is enough even if the refused
  // pace is replaced on both.
  EXPECT_TRUE(h.RunUntil([&] { return !cam->isMovingCam; }, 1500));
  EXPECT_TRUE(main.activeSelf());
}

TEST_F(FlyOver, AStartWithAnotherPathTakesItsPaceAndAShorterOneStartsFromItsBeginning) {
  Build({1.0f, 1.0f, 1.0f, 1.0f});
  h.RunFrames(1);
  cam->StartActionCam();
  // The flight has to be on segment 2 here, an index that the two-waypoint path below does not
  // have.
  StepsUntilSegment(2);

  GameObject& shortPath = h.Create("Short");
  for (int i = 0; i < 2; ++i) {
    GameObject& wp = h.Create("Stop " + std::to_string(i), &shortPath.transform());
    wp.transform().SetPosition(Vec3(100.0f + 10.0f * i, 0.0f, 0.0f));
    wp.AddComponent<AddActionCamEvents>().CamMovingSpeedOnCurrentWp = 5.0f;
  }
  cam->StartActionCam(shortPath);
  // The counter is still 2 right after the start, so the old pace stays for the moment. The next
  // frame finds the index out of range, goes back to 0 and takes the pace of 5.
  EXPECT_EQ(1.0f, cam->speed) << "the new path has no waypoint 2 to take a pace from";
  h.RunFrames(1);
  EXPECT_EQ(0, cam->counter);
  EXPECT_EQ(5.0f, cam->speed);
  // One step at pace 5 covers 0.02 x 5 = 0.1 of the 10 m side, from x = 100 to 101.
  EXPECT_NEAR(101.0f, flying.transform().position().x, 1e-3f);
  EXPECT_TRUE(h.RunUntil([&] { return !cam->isMovingCam; }, 30));
  EXPECT_TRUE(main.activeSelf());
}

TEST_F(FlyOver, EventsAreAddedToEveryWaypointOnceAndClearedAtOnce) {
  Build({1.0f, 0.0f, 0.0f});
  // Waypoint 0 already has events and the others have none, so calling this twice checks both
  // cases: no second component is added, and the pace set before is kept.
  cam->AddEventsOnAllWaypoints();
  cam->AddEventsOnAllWaypoints();
  for (platform::Transform* wp : path.transform().children()) {
    EXPECT_EQ(1u, wp->gameObject().GetComponents<AddActionCamEvents>().size());
  }
  EXPECT_EQ(1.0f, EventsAt(0).CamMovingSpeedOnCurrentWp) << "an existing one is kept";
  cam->ClearEventsOnAllWaypoints();
  for (platform::Transform* wp : path.transform().children()) {
    EXPECT_EQ(nullptr, wp->gameObject().GetComponent<AddActionCamEvents>());
  }
}

TEST_F(FlyOver, ADefinedEventRunsOnlyWhileEventsAreUsed) {
  Build({1.0f, 1.0f});
  int calls = 0;
  cam->CallMyDefinedEvent([&] { ++calls; });
  cam->callMyCustomEvent = false;
  cam->CallMyDefinedEvent([&] { ++calls; });
  // The callback runs inside the call itself, with no frame in between. The second one is dropped
  // because events were switched off before it.
  EXPECT_EQ(1, calls);
}

// --- camera shake ----------------------------------------------------------------------------

struct Shake : ::testing::Test {
  Harness h;
  GameObject& rig = h.Create("Rig");
  GameObject& lens = h.Create("Lens", &rig.transform());
  CustomCamShake& shake = h.Create("Shake").AddComponent<CustomCamShake>();
  // The resting place is local to the rig, which stands 10 m off the origin. A shake that mixed up
  // local and world positions would therefore miss it.
  const Vec3 rest{1.0f, 2.0f, 3.0f};

  Shake() {
    rig.transform().SetPosition(Vec3(10.0f, 0.0f, 0.0f));
    lens.transform().SetLocalPosition(rest);
    shake.cam = &lens;
  }
};

TEST_F(Shake, HalfASecondPicksAMagnitudeShakesEveryFrameThenRestoresOnce) {
  h.RunFrames(1);
  EXPECT_EQ(&shake, CustomCamShake::instance());
  shake.StartCameraShake(0.5f);
  EXPECT_GE(shake.shakingMagnitude, 0.032f);
  EXPECT_LE(shake.shakingMagnitude, 0.1f);
  int shaken = 0;
  Vec3 previous = rest;
  for (int frame = 0; frame < 40; ++frame) {
    h.RunFrames(1);
    const Vec3 at = lens.transform().localPosition();
    // The exact comparison works as the end mark, because the shake puts back the stored position
    // itself and not a value computed near it.
    if (at == rest) break;
    EXPECT_LE(platform::Distance(at, rest), shake.shakingMagnitude + 1e-6f);
    // The offset must differ from the previous frame's, and in the first frame from rest, so a
    // single displacement held for the whole time would fail.
    EXPECT_NE(at, previous);
    previous = at;
    ++shaken;
  }
  EXPECT_NEAR(shaken, 25, 1) << "0.5 s of 0.02 s frames";
  EXPECT_EQ(rest, lens.transform().localPosition());
  EXPECT_TRUE(shake.onCompleteShaking);

  // Once: the camera placed anew afterwards is left there.
  lens.transform().SetLocalPosition(Vec3(0.0f));
  h.RunFrames(5);
  EXPECT_EQ(Vec3(0.0f), lens.transform().localPosition());
}

TEST_F(Shake, AGivenMagnitudeBoundsTheOffsetAndWithoutACameraNothingMoves) {
  h.RunFrames(1);
  shake.StartCameraShake(0.01f, 0.1f);
  for (int frame = 0; frame < 5; ++frame) {
    h.RunFrames(1);
    // The magnitude given limits the length of the offset, not each axis on its own. The small
    // extra allows for float rounding.
    EXPECT_LE(platform::Distance(lens.transform().localPosition(), rest), 0.01f + 1e-6f);
  }
  // With the camera gone, a shake can still be started and must run for ten frames without logging
  // an error.
  shake.cam = nullptr;
  shake.StartCameraShake(0.5f, 1.0f);
  h.RunFrames(10);
  EXPECT_TRUE(h.log->ErrorLines().empty());
}

// The boost renews a one-frame shake every frame. A chase camera that moves the shaken
// camera keeps following its car: the shake rides on top of the chase.
TEST(ShakeOnAChaseCamera, TheShakenCameraKeepsFollowingItsCar) {
  Harness h;
  GameObject& car = h.Create("Car");
  auto chaseOf = [&](const char* name) -> GameObject& {
    GameObject& camera = h.Create(name);
    camera.AddComponent<platform::VehicleCamera>().target = &car;
    return camera;
  };
  // The calm camera is the control: it chases the same car with the same settings but has no
  // shake, so the gap between the two is what the shake adds.
  GameObject& calm = chaseOf("Calm");
  GameObject& shaken = chaseOf("Shaken");
  auto& shake = shaken.AddComponent<CustomCamShake>();
  shake.cam = &shaken;
  h.RunFrames(1);
  for (int frame = 0; frame < 200; ++frame) {
    car.transform().Translate(Vec3(0.0f, 0.0f, 0.8f));  // 40 m/s
    // The 0.01 s given is shorter than a 0.02 s frame, so the shake has to be started again each
    // time round to last.
    shake.StartCameraShake(0.01f, 0.01f);
    h.RunFrames(1);
  }
  // The car covers 200 x 0.8 = 160 m, which leaves the camera up to 20 m of lag. A shake that kept
  // restoring an old position would hold it near the start.
  EXPECT_GT(shaken.transform().position().z, 140.0f);
  EXPECT_LT(platform::Distance(calm.transform().position(), shaken.transform().position()), 0.1f);
}

// --- layer clipping -----------------------------------------------------------------------------

struct Clipping : ::testing::Test {
  Harness h;
  GameObject& lens = h.Create("Lens");
  Camera& camera = lens.AddComponent<Camera>();
  ManualCameraClipping& clipping = lens.AddComponent<ManualCameraClipping>();

  // The layer names must be registered before JustClip runs, since it copies them into the list.
  Clipping() { game::RegisterGameLayers(h.runtime); }
  // The reference points into the component's list, so do not keep it across a call such as
  // JustClip that may resize that list.
  float& DistanceOf(int layer) {
    return clipping.layerClipDistances[static_cast<size_t>(layer)].clipDistance;
  }
};

TEST_F(Clipping, TheFirstTickGivesTheCameraOneDistancePerLayer) {
  EXPECT_EQ(32u, clipping.layerClipDistances.size()) << "created with 32 empty slots";
  DistanceOf(game::layers::kProp) = 150.0f;
  DistanceOf(game::layers::kBuilding) = 600.0f;
  DistanceOf(31) = 2000.0f;
  // One frame copies the list to the camera as it stands. Zeros and too large values go over
  // unchanged, and it is CullDistance that turns them into the far plane.
  h.RunFrames(1);
  for (int layer = 0; layer < Camera::kLayerCount; ++layer) {
    EXPECT_EQ(DistanceOf(layer), camera.layerCullDistances[static_cast<size_t>(layer)]);
  }
  EXPECT_EQ(150.0f, camera.CullDistance(game::layers::kProp));
  EXPECT_EQ(600.0f, camera.CullDistance(game::layers::kBuilding));
  EXPECT_EQ(camera.farClipPlane, camera.CullDistance(game::layers::kRoad)) << "0: the far plane";
  EXPECT_EQ(camera.farClipPlane, camera.CullDistance(31)) << "never beyond the far plane";
}

TEST_F(Clipping, JustClipKeepsTheListInStepWithTheDefaultTheLayersAndTheFarPlane) {
  clipping.defaultClipDistance = 800.0f;
  DistanceOf(game::layers::kProp) = 200.0f;
  DistanceOf(game::layers::kRoad) = 1200.0f;
  clipping.JustClip();
  EXPECT_EQ(800.0f, DistanceOf(0)) << "empty entries take the default";
  EXPECT_EQ(200.0f, DistanceOf(game::layers::kProp));
  // The furthest distance is the largest of 800, 200 and 1200, and the far plane follows it.
  // Otherwise the road layer would be cut off before its own distance.
  EXPECT_EQ(1200.0f, clipping.furthestClipDistance);
  EXPECT_EQ(1200.0f, camera.farClipPlane);
  EXPECT_EQ(800.0f, clipping.oldDefaultClipDistance);
  EXPECT_EQ("Default", clipping.layerClipDistances[0].layerName);
  EXPECT_EQ("Prop", clipping.layerClipDistances[game::layers::kProp].layerName);
  EXPECT_EQ("Layer Not Defined", clipping.layerClipDistances[20].layerName);

  // A new default reaches the layers that had the old one, not those set apart.
  clipping.defaultClipDistance = 500.0f;
  clipping.JustClip();
  // A layer counts as following the default when its distance equals the old one: those at 800 go
  // to 500, while 200 and 1200 stay. This is why oldDefaultClipDistance has to be kept up to date.
  EXPECT_EQ(500.0f, DistanceOf(0));
  EXPECT_EQ(500.0f, DistanceOf(31));
  EXPECT_EQ(200.0f, DistanceOf(game::layers::kProp));
  EXPECT_EQ(1200.0f, DistanceOf(game::layers::kRoad));

  clipping.ResetDefaults();
  // Unlike JustClip, the reset also overwrites the distances that were set apart, here the 200 and
  // the 1200.
  for (const auto& layer : clipping.layerClipDistances) EXPECT_EQ(500.0f, layer.clipDistance);
}

TEST_F(Clipping, NothingSetFallsBackToTheFarPlaneAndAListOfTheWrongSizeIsMadeWhole) {
  camera.farClipPlane = 900.0f;
  clipping.layerClipDistances.resize(3);
  clipping.layerClipDistances[1].clipDistance = 0.1f;  // inside the near plane: not a distance
  clipping.JustClip();
  EXPECT_EQ(32u, clipping.layerClipDistances.size());
  // With no default and no usable layer distance, the camera's own far plane of 900 becomes the
  // default, and the empty and added entries take it from there.
  EXPECT_EQ(900.0f, clipping.defaultClipDistance);
  EXPECT_EQ(900.0f, clipping.furthestClipDistance);
  EXPECT_EQ(900.0f, camera.farClipPlane);
  EXPECT_EQ(900.0f, DistanceOf(0));
  // The entry of 0.1 is not empty, so it keeps its value, but it does not count towards the
  // furthest distance.
  EXPECT_EQ(0.1f, DistanceOf(1));
  EXPECT_EQ(900.0f, DistanceOf(31));
}

TEST(ClippingWithoutACamera, SaysSoAndChangesNothing) {
  Harness h;
  auto& clipping = h.Create("Nothing").AddComponent<ManualCameraClipping>();
  clipping.JustClip();
  h.RunFrames(1);
  // The same line appears twice: once for the direct JustClip call and once for the first tick.
  EXPECT_EQ(h.log->ErrorLines(),
            std::vector<std::string>(2, "The layer clipping on \"Nothing\" has no camera to clip"));
}

TEST(ClippingOfAShortList, DrawsTheMissingLayersToTheFarPlane) {
  Harness h;
  GameObject& lens = h.Create("Lens");
  Camera& camera = lens.AddComponent<Camera>();
  // Filling the array with 5 first shows that layers beyond the short list are written as 0, which
  // means the far plane, and do not keep an old distance.
  camera.layerCullDistances.fill(5.0f);
  auto& clipping = lens.AddComponent<ManualCameraClipping>();
  clipping.layerClipDistances.resize(2);
  clipping.layerClipDistances[1].clipDistance = 40.0f;
  h.RunFrames(1);
  EXPECT_EQ(40.0f, camera.layerCullDistances[1]);
  EXPECT_EQ(0.0f, camera.layerCullDistances[2]);
  EXPECT_EQ(0.0f, camera.layerCullDistances[31]);
  EXPECT_EQ(1u, h.log->ErrorLines().size());
}

// --- minimap ---------------------------------------------------------------------------------

const Vec3 kDestination{-40.0f, 0.0f, 3.0f};  // west of the block in the middle
// The player stands 0.5 above the ground, so the tests compare the player's end of the route in x
// and z and leave out the height.
const Vec3 kPlayerStart{40.0f, 0.5f, -2.0f};  // east of it: the route goes round

struct Minimap : ::testing::Test {
  Harness h;
  platform::NavMesh& mesh = h.runtime.AddModule<platform::NavMesh>();
  GameManager& session = *GameManager::instance();
  GameObject& player = h.Create("Player");
  GameObject& finish = h.Create("Finish");
  GameObject& holder = h.Create("Minimap");
  GameObject& lens = h.Create("MinimapCamera", &holder.transform());
  Camera& camera = lens.AddComponent<Camera>();
  platform::LineRenderer& line = h.Create("Route").AddComponent<platform::LineRenderer>();
  MapScript& map = holder.AddComponent<MapScript>();

  Minimap() {
    // EXPECT is used because a constructor cannot hold an ASSERT, which returns from the function
    // it stands in.
    EXPECT_TRUE(mesh.Build(testing_support::PlaneWithBlock()));
    player.transform().SetPositionAndRotation(kPlayerStart, platform::Euler(0.0f, 30.0f, 0.0f));
    finish.transform().SetPosition(kDestination);
    lens.transform().SetLocalPosition(Vec3(0.0f, 200.0f, 0.0f));
    // AssignTarget finds the player through the session, so this has to be set before a test calls
    // it.
    session.selectedPlayerVehicle->playerVehicle_ = &player;
    map.mapCamera = &lens;
    map.lr = &line;
    h.RunFrames(1);
  }
  // This is a reference to the line's own points, so calling it again after a frame shows the new
  // route, while a reference kept from before changes with it.
  const std::vector<Vec3>& Route() const { return line.positions(); }
};

TEST_F(Minimap, TheCameraLooksStraightDownOnTheTargetAndTurnsWithIt) {
  EXPECT_EQ(&map, MapScript::instance());
  h.RunFrames(1);
  EXPECT_EQ(Vec3(0.0f, 200.0f, 0.0f), lens.transform().position()) << "no target yet";

  map.AssignTarget();
  EXPECT_EQ(&player, map.target.get());
  player.transform().SetPositionAndRotation(Vec3(12.0f, 3.0f, -7.0f),
                                            platform::Euler(0.0f, 75.0f, 0.0f));
  h.RunFrames(1);
  // x and z come from the player, but the height stays at the camera's own 200 and does not follow
  // the player up to 3.
  ExpectNear(Vec3(12.0f, 200.0f, -7.0f), lens.transform().position());
  ExpectNear(Vec3(0.0f, -1.0f, 0.0f), lens.transform().forward());
  ExpectNear(player.transform().forward(), lens.transform().up());  // the car points up the map
  EXPECT_EQ(map.NewPosition, lens.transform().position());
}

TEST_F(Minimap, ResettingPutsTheCameraHighAboveThePlayerOnItsOwn) {
  map.ResetMapTarget();
  EXPECT_EQ(nullptr, lens.transform().parent());
  EXPECT_EQ(850.0f, camera.farClipPlane);
  // The far plane of 850 reaches 200 m below height 0 from a camera at 650, so the ground stays in
  // view.
  ExpectNear(Vec3(kPlayerStart.x, 650.0f, kPlayerStart.z), lens.transform().position());

  // Without a player the camera still comes off its parent and keeps its place.
  session.selectedPlayerVehicle->playerVehicle_ = nullptr;
  map.AssignTarget();
  // Assigning with no player clears the target and does not keep the previous one.
  EXPECT_FALSE(map.target);
  map.ResetMapTarget();
  ExpectNear(Vec3(kPlayerStart.x, 650.0f, kPlayerStart.z), lens.transform().position());
}

TEST_F(Minimap, TheRouteRunsOverTheMeshFromTheDestinationToThePlayerEveryFrame) {
  map.AssignTarget();
  map.StartNavigation(finish);
  h.RunFrames(1);
  ASSERT_TRUE(map.assignPath);
  // A straight line has two points, so a route round the block needs at least one corner between
  // its ends.
  ASSERT_GE(Route().size(), 3u) << "round the block, not straight through it";
  ExpectNear(kDestination, Route().front(), 0.5f);
  EXPECT_NEAR(kPlayerStart.x, Route().back().x, 0.05f);
  EXPECT_NEAR(kPlayerStart.z, Route().back().z, 0.05f);
  EXPECT_FALSE(testing_support::PathCrossesBox(Route(), testing_support::kBlock, 0.0f));
  auto* agent = finish.GetComponent<platform::NavMeshAgent>();
  ASSERT_NE(agent, nullptr);
  EXPECT_EQ(agent, map.mapNavigation.get());
  // The agent is put on the destination to ask for the path and must not walk it. With a speed
  // above 0 the finish itself would move towards the player.
  EXPECT_EQ(0.0f, agent->speed);

  const Vec3 moved{40.0f, 0.5f, 40.0f};
  player.transform().SetPosition(moved);
  h.RunFrames(10);
  EXPECT_NEAR(moved.x, Route().back().x, 0.05f);
  EXPECT_NEAR(moved.z, Route().back().z, 0.05f);
  ExpectNear(kDestination, finish.transform().position());  // the destination never moves
  // After eleven frames of navigation there is still one agent, so the component is added once and
  // then reused.
  EXPECT_EQ(1u, finish.GetComponents<platform::NavMeshAgent>().size());
}

TEST_F(Minimap, StoppingEmptiesTheLineAtOnceUntilNavigationStartsAgain) {
  map.AssignTarget();
  map.StartNavigation(finish);
  h.RunFrames(1);
  ASSERT_FALSE(Route().empty());
  map.StopNavigation();
  EXPECT_TRUE(Route().empty());
  EXPECT_FALSE(map.assignPath);
  h.RunFrames(5);
  EXPECT_TRUE(Route().empty());
  // The flag alone brings the route back, because stopping keeps the destination and the target.
  map.isFollowingMap = true;
  h.RunFrames(1);
  EXPECT_FALSE(Route().empty());
}

// Takes three gaps in turn, each put right before the next: an inactive destination, no target,
// and no line to draw on. In the last case the path is still worked out.
TEST_F(Minimap, AnInactiveDestinationOrNoTargetDrawsNothingAndAMissingLineIsNoFault) {
  finish.SetActive(false);
  map.AssignTarget();
  map.StartNavigation(finish);
  h.RunFrames(3);
  EXPECT_FALSE(map.assignPath);
  EXPECT_TRUE(Route().empty());

  finish.SetActive(true);
  map.target = nullptr;
  h.RunFrames(3);
  EXPECT_FALSE(map.assignPath);

  map.AssignTarget();
  map.lr = nullptr;
  h.RunFrames(3);
  EXPECT_TRUE(map.assignPath);
  map.StopNavigation();
  EXPECT_TRUE(h.log->ErrorLines().empty());
}

TEST_F(Minimap, ADestinationThatGoesTakesItsRouteWithIt) {
  map.AssignTarget();
  map.StartNavigation(finish);
  h.RunFrames(1);
  ASSERT_FALSE(Route().empty());
  // The `finish` reference must not be used after this call. The map has to notice by itself that
  // its destination is gone and empty the line in the next frame.
  h.runtime.Destroy(&finish);
  h.RunFrames(1);
  EXPECT_TRUE(Route().empty());
}

// The mission manager hands a race's finish line to the minimap and takes it back.
TEST_F(Minimap, ARaceNavigatesToItsFinishLineUntilTheMissionIsReset) {
  GameObject& waypoints = h.Create("Waypoints");
  h.Create("Waypoint", &waypoints.transform()).transform().SetPosition(Vec3(0.0f, 0.0f, 45.0f));
  // The finish joins the waypoints after a plain one, so the race has to tell the two apart when
  // it names its finish line.
  finish.transform().SetParent(&waypoints.transform());
  auto& mission = h.Create("Race").AddComponent<game::MissionsManager>();
  mission.AiVehicleWaypoints = &waypoints;
  map.AssignTarget();

  mission.StartNavigation_OnMap();
  EXPECT_EQ(&finish, mission.race().finishLine());
  EXPECT_EQ(&finish, map.navigationPath.get());
  EXPECT_TRUE(map.isFollowingMap);
  h.RunFrames(1);
  ExpectNear(kDestination, Route().front(), 0.5f);

  mission.ResetMissionsStuff();
  EXPECT_FALSE(map.isFollowingMap);
  // The line is empty as soon as the reset returns, and the three frames after it show that no
  // later tick draws the route again.
  EXPECT_TRUE(Route().empty());
  h.RunFrames(3);
  EXPECT_TRUE(Route().empty());
}

// --- in the gameplay scene -----------------------------------------------------------------

struct GamePlayCameras : testing_support::GamePlaySession {
  // Opens the scene and waits for its main camera.
  void Open(int32_t missionID) {
    GamePlaySession::Open(missionID);
    // A failed ASSERT here leaves only this function. The calling test goes on and would then look
    // for objects the scene does not have.
    ASSERT_TRUE(h.RunUntil([&] { return h.runtime.Find("Main Camera") != nullptr; }, 10));
  }
  ActionCam& Fly() const { return *h.runtime.FindObjectOfType<ActionCam>(true); }
};

TEST_F(GamePlayCameras, TheChaseCameraShakesAndClipsEachLayerAtItsOwnDistance) {
  Open(-1);
  GameObject& main = *Fly().mainCamera;
  auto* shake = main.GetComponent<CustomCamShake>();
  ASSERT_NE(shake, nullptr);
  EXPECT_EQ(&main, shake->cam.get());
  EXPECT_EQ(shake, CustomCamShake::instance());
  const Camera& camera = *main.GetComponent<Camera>();
  EXPECT_EQ(180.0f, camera.CullDistance(game::layers::kProp));
  EXPECT_EQ(350.0f, camera.CullDistance(game::layers::kVehicle));
  EXPECT_EQ(700.0f, camera.CullDistance(game::layers::kBuilding));
  // The road has no distance of its own in the scene, so it is drawn up to the far plane of 1000.
  EXPECT_EQ(camera.farClipPlane, camera.CullDistance(game::layers::kRoad));
  EXPECT_EQ(1000.0f, camera.farClipPlane);
}

TEST_F(GamePlayCameras, FreeDrivingOpensWithAShortFlyOverThatHandsBackTheChaseCamera) {
  Open(-1);
  ActionCam& fly = Fly();
  GameObject& main = *fly.mainCamera;
  GameObject& flying = *fly.actionCam;
  GameObject& minimap = *MapScript::instance()->mapCamera;
  ASSERT_TRUE(h.RunUntil([&] { return flying.activeSelf(); }, 60));
  EXPECT_FALSE(main.activeSelf());
  EXPECT_FALSE(minimap.activeSelf());
  EXPECT_EQ(flying.GetComponent<Camera>(), Camera::main());

  int frames = 0;
  while (!main.activeSelf() && frames < 500) {
    h.RunFrames(1);
    ++frames;
  }
  // At 0.02 s a frame, 250 frames are 5 s. The lower limit of 100 frames, or 2 s, rules out a
  // flight that hands back almost at once.
  EXPECT_LT(frames, 250) << "at most 5 s";
  EXPECT_GT(frames, 100);
  EXPECT_FALSE(flying.activeSelf());
  EXPECT_TRUE(minimap.activeSelf()) << "back with the last waypoint";
  EXPECT_EQ(main.GetComponent<Camera>(), Camera::main());
  EXPECT_LT(platform::Distance(flying.transform().position(), main.transform().position()), 1.5f)
      << "the flight ends where the chase camera takes over";

  h.RunFrames(100);
  EXPECT_TRUE(main.activeSelf()) << "flown once";
  ASSERT_NE(Player(), nullptr);
  const Vec3 car = Player()->transform().position();
  // The minimap camera ends 650 above the car, the same place that ResetMapTarget gives it.
  ExpectNear(Vec3(car.x, 650.0f, car.z), minimap.transform().position(), 0.01f);
}

TEST_F(GamePlayCameras, ARaceSkipsTheFlyOverAndRoutesTheMinimapFromTheFinishToThePlayer) {
  Open(20);
  ActionCam& fly = Fly();
  MapScript& map = *MapScript::instance();
  bool flew = false;
  ASSERT_TRUE(h.RunUntil(
      [&] {
        // The flag is latched in every check, because a fly-over that had already ended when the
        // route appeared would not be seen by a single look afterwards.
        flew = flew || fly.actionCam->activeSelf();
        return map.lr->positionCount() > 1;
      },
      300));
  EXPECT_FALSE(flew);
  game::MissionsManager& race = *session->selectedMission_;
  ASSERT_NE(race.race().finishLine(), nullptr);
  EXPECT_EQ(race.race().finishLine(), map.navigationPath.get());
  const Vec3 finish = race.race().finishLine()->transform().position();
  const Vec3 car = Player()->transform().position();
  const std::vector<Vec3>& route = map.lr->positions();
  // Heights are set to 0 on both sides, so only the distance over the ground counts.
  EXPECT_LT(platform::Distance(Vec3(finish.x, 0.0f, finish.z),
                               Vec3(route.front().x, 0.0f, route.front().z)),
            1.0f);
  EXPECT_LT(
      platform::Distance(Vec3(car.x, 0.0f, car.z), Vec3(route.back().x, 0.0f, route.back().z)),
      1.0f);
}

}  // namespace
