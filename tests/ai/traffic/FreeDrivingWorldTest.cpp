// The real "GamePlay" scene, headless. In free driving, for twenty seconds of
// game time: the traffic drives its routes on the right-hand lanes and the
// props are switched by their distance from the player vehicle. In a mission
// the traffic is gone.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "ai/traffic/MySimpleWpSystem.h"
#include "core/GameManager.h"
#include "platform/core/Runtime.h"
#include "proximity/DistanceCalculator.h"
#include "proximity/PlayerVision.h"
#include "scenes/vehicles/TrafficVehicles.h"
#include "tests/support/GamePlaySession.h"

namespace {

using game::MySimpleWpSystem;
using platform::GameObject;
using platform::Vec3;

// Distance on the ground from p to the route through the parent's children.
float OffRoute(const Vec3& p, const GameObject& route, bool loop) {
  std::vector<Vec3> points;
  for (const platform::Transform* child : route.transform().children()) {
    points.push_back(child->position());
  }
  const size_t legs = loop ? points.size() : points.size() - 1;
  float best = 1e9f;
  const Vec3 at(p.x, 0.0f, p.z);
  for (size_t k = 0; k < legs; ++k) {
    Vec3 a = points[k];
    Vec3 b = points[(k + 1) % points.size()];
    a.y = b.y = 0.0f;
    const Vec3 ab = b - a;
    const float t = platform::Clamp01(platform::Dot(at - a, ab) / platform::Dot(ab, ab));
    best = std::min(best, platform::Distance(at, a + ab * t));
  }
  return best;
}

struct GamePlayWorld : testing_support::GamePlaySession {};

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

  struct Track {
    Vec3 start;
    float worst = 0.0f;  // furthest off its route, m
    int arrivals = 0;
    int32_t target = 0;
  };
  std::map<const MySimpleWpSystem*, Track> tracks;
  for (const MySimpleWpSystem* t : traffic) {
    tracks[t] = {t->transform().position(), 0.0f, 0, t->currentWayPoint};
  }
  auto follow = [&] {
    for (const MySimpleWpSystem* t : traffic) {
      Track& track = tracks[t];
      if (t->currentWayPoint != track.target) ++track.arrivals;
      track.target = t->currentWayPoint;
      if (!t->gameObject().activeInHierarchy() || !t->waypointsParentObj) continue;
      track.worst = std::max(track.worst, OffRoute(t->transform().position(),
                                                   *t->waypointsParentObj, t->loopedWaypoints));
    }
  };

  // Until the walkers start, the props stay as the scene made them; then the
  // ones near the player are hidden, to be found again.
  while (h.runtime.clock().time < 4.5) {
    h.RunFrames(1);
    follow();
  }
  ASSERT_FALSE(props->player);
  const Vec3 start = Player()->transform().position();
  int hidden = 0;
  for (const auto& prop : props->objects) {
    EXPECT_TRUE(prop->activeSelf()) << "switched before the walkers start";
    if (platform::Distance(prop->transform().position(), start) < props->maxDistance) {
      prop->SetActive(false);
      ++hidden;
    }
  }
  ASSERT_GT(hidden, 100);

  while (h.runtime.clock().time < 20.0) {
    h.RunFrames(1);
    follow();
  }
  const Vec3 player = Player()->transform().position();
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
    if (std::abs(d - cones->maxDistance) < 1.0f) continue;
    EXPECT_EQ(cone->activeSelf(), d < cones->maxDistance);
    conesOn += cone->activeSelf() ? 1 : 0;
  }
  EXPECT_GT(conesOn, 0);
  EXPECT_LT(conesOn, static_cast<int>(cones->objects.size()));

  EXPECT_GT(h.log->Count("Simple print"), 0) << "waypoint events fired";
  ExpectNoErrors();
}

TEST_F(GamePlayWorld, TrafficIsSwitchedOffWhenAMissionStarts) {
  Open(20);
  ASSERT_TRUE(h.RunUntil([&] { return static_cast<bool>(session->selectedMission_); }, 20));
  const std::vector<MySimpleWpSystem*> traffic =
      h.runtime.FindObjectsOfType<MySimpleWpSystem>(true);
  ASSERT_GE(traffic.size(), 10u);
  for (const MySimpleWpSystem* t : traffic) {
    EXPECT_FALSE(t->gameObject().activeInHierarchy()) << t->name();
  }
}

}  // namespace
