// The real "GamePlay" scene, headless. In free driving, for twenty seconds of
// game time: the traffic drives its routes on the right-hand lanes and the
// props are switched by their distance from the player vehicle; traffic waits
// behind the player's car in its lane. In a mission the traffic is gone.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "ai/traffic/MySimpleWpSystem.h"
#include "core/GameManager.h"
#include "platform/core/Runtime.h"
#include "platform/physics/Rigidbody.h"
#include "platform/vehicle/VehicleController.h"
#include "proximity/DistanceCalculator.h"
#include "proximity/PlayerVision.h"
#include "scenes/vehicles/TrafficVehicles.h"
#include "tests/support/GamePlaySession.h"
#include "tests/support/Knocks.h"
#include "tests/support/Routes.h"

namespace {

using game::MySimpleWpSystem;
using platform::GameObject;
using platform::Vec3;
using testing_support::OffRoute;

// Adds nothing to the session fixture but the suite name. PushedTraffic derives from it, so both
// kinds of test open the scene and reach the player in the same way.
struct GamePlayWorld : testing_support::GamePlaySession {};

// The run has two parts, split at 4.5 s of game time. Before it the props must be untouched, so
// the test can hide the near ones itself; after it the switching has until 20 s to bring them
// back. Traffic is followed through both parts, since its routes do not depend on the split.
TEST_F(GamePlayWorld, TrafficDrivesItsRoutesAndPropsAreSwitchedNearThePlayer) {
  Open(-1);
  ASSERT_TRUE(h.RunUntil([&] { return Player() != nullptr; }, 20));

  const std::vector<MySimpleWpSystem*> traffic = h.runtime.FindObjectsOfType<MySimpleWpSystem>();
  ASSERT_GE(traffic.size(), 10u);
  auto* props = h.runtime.FindObjectOfType<game::DistanceCalculator>();
  auto* cones = h.runtime.FindObjectOfType<game::PlayerVision>();
  ASSERT_NE(props, nullptr);
  ASSERT_NE(cones, nullptr);
  ASSERT_GE(props->objects.size(), 2000u);

  // One record for each vehicle, filled by follow() after every frame and judged once the run is
  // over.
  struct Track {
    Vec3 start;
    float worst = 0.0f;  // furthest off its route, m
    int arrivals = 0;
    int32_t target = 0;
  };
  std::map<const MySimpleWpSystem*, Track> tracks;
  for (const MySimpleWpSystem* t : traffic) {
    // The target is seeded with the waypoint the vehicle already heads for, so the first call of
    // follow() does not count an arrival that never happened.
    tracks[t] = {t->transform().position(), 0.0f, 0, t->currentWayPoint};
  }
  auto follow = [&] {
    for (const MySimpleWpSystem* t : traffic) {
      Track& track = tracks[t];
      // Any change of index counts, not just a rise, so the jump from the last waypoint back to 0
      // is an arrival too.
      if (t->currentWayPoint != track.target) ++track.arrivals;
      track.target = t->currentWayPoint;
      // The target has been updated by now, so a vehicle that is switched off or has no route
      // still has its index followed and only misses the distance check.
      if (!t->gameObject().activeInHierarchy() || !t->waypointsParentObj) continue;
      track.worst = std::max(track.worst, OffRoute(t->transform().position(),
                                                   *t->waypointsParentObj, t->loopedWaypoints));
    }
  };

  // Until the walkers start, the props stay as the scene made them; then the
  // ones near the player are hidden, to be found again.
  while (h.runtime.clock().time < 4.5) {
    // Frames run singly because follow() compares the index with the previous frame's; a longer
    // stride could skip over a waypoint.
    h.RunFrames(1);
    follow();
  }
  // With no player set yet, the props cannot have been measured against one. This is what makes
  // the untouched state expected below a fair demand.
  ASSERT_FALSE(props->player);
  const Vec3 start = Player()->transform().position();
  int hidden = 0;
  for (const auto& prop : props->objects) {
    EXPECT_TRUE(prop->activeSelf()) << "switched before the walkers start";
    // The limit is strict here and again in the count of props that came back, so the two totals
    // can be compared for equality as long as the player stays where it was.
    if (platform::Distance(prop->transform().position(), start) < props->maxDistance) {
      prop->SetActive(false);
      ++hidden;
    }
  }
  // Without a fair number of hidden props the later equality of back and hidden would prove
  // little: 0 equals 0 as well.
  ASSERT_GT(hidden, 100);

  while (h.runtime.clock().time < 20.0) {
    h.RunFrames(1);
    follow();
  }
  const Vec3 player = Player()->transform().position();
  // The distances below are taken from the player's present place while the props were hidden
  // around the earlier one, so the counts match only if the car has hardly moved.
  ASSERT_LT(platform::Distance(player, start), 1.0f) << "the player has not driven off";

  for (const MySimpleWpSystem* t : traffic) {
    SCOPED_TRACE(t->name() + " of " + t->waypointsParentObj->name());
    const Track& track = tracks[t];
    EXPECT_GE(track.arrivals, 2) << "advances along its route";
    EXPECT_GT(platform::Distance(t->transform().position(), track.start), 20.0f);
    EXPECT_LT(track.worst, 6.0f) << "keeps to its lane";
    EXPECT_NEAR(t->transform().position().y, game::kTrafficPivotHeight, 0.3f) << "on the road";
  }

  // Far props went off; the hidden ones near the player came back on.
  int off = 0;
  int back = 0;
  for (const auto& prop : props->objects) {
    const float d = platform::Distance(prop->transform().position(), player);
    if (!prop->activeSelf()) {
      // One metre of slack covers a prop at the very edge. One that is off at half a metre inside
      // the limit passes here, but adds to neither off nor back.
      EXPECT_GE(d, props->maxDistance - 1.0f) << "a prop near the player is off";
      off += d >= props->maxDistance ? 1 : 0;
    } else if (d < props->maxDistance) {
      ++back;
    }
  }
  EXPECT_GT(off, 500);
  EXPECT_EQ(back, hidden) << "every hidden prop near the player is back on";
  int conesOn = 0;
  for (const auto& cone : cones->objects) {
    const float d = platform::Distance(cone->transform().position(), player);
    // A cone within a metre of the limit may rightly be in either state, so it is left out; the
    // others must match the distance exactly.
    if (std::abs(d - cones->maxDistance) < 1.0f) continue;
    EXPECT_EQ(cone->activeSelf(), d < cones->maxDistance);
    conesOn += cone->activeSelf() ? 1 : 0;
  }
  // Together the two bounds rule out a scene where all the cones are on or all are off.
  EXPECT_GT(conesOn, 0);
  EXPECT_LT(conesOn, static_cast<int>(cones->objects.size()));

  EXPECT_GT(h.log->Count("Simple print"), 0) << "waypoint events fired";
  ExpectNoErrors();
}

// Traffic of one route, pushed the way that route's traffic is.
struct PushedTraffic : GamePlayWorld, ::testing::WithParamInterface<const char*> {};

// The vehicle is found by the name of its route, followed until a long straight lies ahead, then
// blocked by the player's car and later released. The same steps run for each route in the list at
// the end.
TEST_P(PushedTraffic, WaitsBehindThePlayerInItsLaneAndDrivesOnWhenTheWayIsClear) {
  Open(-1);
  ASSERT_TRUE(h.RunUntil([&] { return Player() != nullptr; }, 20));
  MySimpleWpSystem* traffic = nullptr;
  for (MySimpleWpSystem* t : h.runtime.FindObjectsOfType<MySimpleWpSystem>()) {
    // The loop does not stop at a match, so with several vehicles on the route the last one found
    // is used.
    if (t->waypointsParentObj && t->waypointsParentObj->name() == GetParam()) traffic = t;
  }
  ASSERT_NE(traffic, nullptr);
  // Until it heads down a long straight.
  const platform::Transform& at = traffic->transform();
  // The route may still be filling and an entry may be empty, so the index and the object are
  // checked before use. A dot product above 0.9999 means less than about 0.8 degrees between
  // heading and waypoint, and the 30 m leave room for the car placed 20 m ahead.
  auto onStraight = [&] {
    const auto index = static_cast<size_t>(traffic->currentWayPoint);
    if (!traffic->wayPointsAreAssigned || index >= traffic->waypoints.size()) return false;
    const GameObject* next = traffic->waypoints[index].get();
    if (next == nullptr) return false;
    const Vec3 to = next->transform().position() - at.position();
    return platform::Magnitude(to) > 30.0f &&
           platform::Dot(platform::Normalized(to), at.forward()) > 0.9999f;
  };
  ASSERT_TRUE(h.RunUntil(onStraight, 3000));

  // The player stops in its lane 20 m ahead.
  platform::VehicleController& player = *PlayerController();
  // Flattening the heading keeps a pitched vehicle from tilting the parked car, and normalizing
  // afterwards keeps the offset at a full 20 m along the ground.
  Vec3 ahead = at.forward();
  ahead.y = 0.0f;
  ahead = platform::Normalized(ahead);
  // Used twice: its height sets the car down in the lane at the level it stood on before, and the
  // whole position is where the car returns to.
  const Vec3 parked = Player()->transform().position();
  player.transform().SetPositionAndRotation(
      Vec3(at.position().x, parked.y, at.position().z) + ahead * 20.0f,
      platform::LookRotation(ahead));
  // Moving the transform does not by itself stop the body, so leftover speed is cleared to keep
  // the car standing in the lane.
  player.rigidbody->SetVelocity(Vec3(0.0f));
  auto& knocks = Player()->AddComponent<testing_support::Knocks>();
  knocks.from = traffic->rb.get();
  h.RunSeconds(8.0f);
  // Eight seconds are given to close up and stop; the position taken here is then compared after
  // two more, which tells waiting from creeping.
  const Vec3 waiting = at.position();
  h.RunSeconds(2.0f);
  EXPECT_LT(platform::Distance(at.position(), waiting), 0.05f) << "it waits";
  // Measured between the two origins, not bumper to bumper, so the limit includes the part of each
  // vehicle that lies between them. It started 20 m away.
  EXPECT_LT(platform::Distance(at.position(), Player()->transform().position()), 12.0f)
      << "close behind";
  EXPECT_EQ(knocks.count, 0) << "without touching the player";

  // The player drives off: back where the game put the car.
  player.transform().SetPositionAndRotation(parked, player.transform().rotation());
  float worst = 0.0f;
  int arrivals = 0;
  int32_t target = traffic->currentWayPoint;
  for (int frame = 0; frame < 750; ++frame) {
    h.RunFrames(1);
    // The route is measured as a closed loop whatever the vehicle's own setting, so the stretch
    // from the last waypoint to the first counts as lane.
    worst = std::max(worst, OffRoute(at.position(), *traffic->waypointsParentObj, true));
    arrivals += traffic->currentWayPoint != target ? 1 : 0;
    target = traffic->currentWayPoint;
  }
  EXPECT_GE(arrivals, 2) << "drives on along its route";
  EXPECT_LT(worst, 2.0f) << "keeps to its lane";
  ExpectNoErrors();
}

// Centre loop: pushed along by translation; north loop: by force.
INSTANTIATE_TEST_SUITE_P(GamePlayWorld, PushedTraffic,
                         ::testing::Values("Route CentreLoop", "Route NorthLoop"));

TEST_F(GamePlayWorld, TrafficIsSwitchedOffWhenAMissionStarts) {
  Open(20);
  ASSERT_TRUE(h.RunUntil([&] { return static_cast<bool>(session->selectedMission_); }, 20));
  // The argument true brings in objects that are switched off. The vehicles are expected to be
  // just that, so a plain search could not be relied on to find them.
  const std::vector<MySimpleWpSystem*> traffic =
      h.runtime.FindObjectsOfType<MySimpleWpSystem>(true);
  // Keeps the loop below from passing on an empty list.
  ASSERT_GE(traffic.size(), 10u);
  for (const MySimpleWpSystem* t : traffic) {
    EXPECT_FALSE(t->gameObject().activeInHierarchy()) << t->name();
  }
}

}  // namespace
