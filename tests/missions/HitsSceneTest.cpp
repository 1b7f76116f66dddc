// The real "GamePlay" scene, headless, for race 20: the cars carry their hit
// reactions, the police their health, and the street furniture and pickups
// stand where no mission drives.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "content/DataLoader.h"
#include "core/GameManager.h"
#include "core/GameTags.h"
#include "missions/CoinPicker.h"
#include "missions/MissionsManager.h"
#include "missions/NPC_Status.h"
#include "missions/OnAiPlayerHitObjects.h"
#include "missions/OnHitHurdle.h"
#include "missions/OnPlayerHitObjects.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "scenes/GameLayers.h"
#include "scenes/gameplay/GamePlayMissions.h"
#include "scenes/maps/TownLayout.h"
#include "tests/support/GamePlaySession.h"
#include "ui/UiManager.h"

namespace {

using platform::GameObject;
using platform::Vec3;

namespace tags = game::tags;

constexpr int32_t kRace = 20;

// Metres from the nearest road centre line, on the ground.
float FromRoadCentre(const Vec3& p) {
  float nearest = 1e9f;
  // Runs up to and including `kBlocks`, as a row of blocks has one more road than blocks. The same
  // centres serve both axes, so a point 3 m from a line in x and 10 m from one in z yields 3.
  for (int r = 0; r <= game::town::kBlocks; ++r) {
    const float c = game::town::RoadCentre(r);
    nearest = std::min({nearest, std::abs(p.x - c), std::abs(p.z - c)});
  }
  return nearest;
}

// Distance from `p` to the segment from `a` to `b`, with heights ignored. For a = (0, 0, 0), b =
// (10, 0, 0) and p = (13, 5, 4), the projection 130 / 100 is clamped to 1, leaving the offset (3,
// 0, 4) and a distance of 5.
float GroundDistance(const Vec3& p, const Vec3& a, const Vec3& b) {
  const Vec3 flat(1, 0, 1);
  const Vec3 ab = (b - a) * flat;
  const Vec3 ap = (p - a) * flat;
  const float length2 = platform::Dot(ab, ab);
  // A segment of no length would divide by zero; t = 0 turns it into the distance to the point
  // `a`.
  const float t = length2 > 0.0f ? std::clamp(platform::Dot(ap, ab) / length2, 0.0f, 1.0f) : 0.0f;
  return platform::Magnitude(ap - ab * t);
}

// Direct children in their order under the parent. A null parent gives an empty list, so a mission
// without a checkpoint object simply has no checkpoints.
std::vector<Vec3> ChildPositions(const platform::Transform* parent) {
  std::vector<Vec3> points;
  if (parent == nullptr) return points;
  for (const platform::Transform* child : parent->children()) points.push_back(child->position());
  return points;
}

// Where a mission drives: its spawn points, then its waypoints in order (a
// race's line, from the start to the finish) or its checkpoints.
struct Course {
  std::vector<Vec3> spawns;
  std::vector<Vec3> line;
  std::vector<Vec3> checkpoints;
};

// Reads the mission's objects without running it. The player's spawn point is dereferenced
// unchecked, so each mission passed in must have one, while waypoints and checkpoints may be
// missing.
Course CourseOf(const game::MissionsManager& mission) {
  Course course;
  for (const auto& spawn : mission.aiVehiclesSpawnPosition) {
    course.spawns.push_back(spawn->transform().position());
  }
  const Vec3 start = mission.playerSpawnPosition->transform().position();
  course.spawns.push_back(start);
  if (mission.AiVehicleWaypoints) {
    course.line = ChildPositions(&mission.AiVehicleWaypoints->transform());
    // The start goes in front of the waypoints so that the leg from the start to the first
    // waypoint counts as driven too.
    course.line.insert(course.line.begin(), start);
  }
  course.checkpoints = ChildPositions(mission.transform().Find(game::scene::kCheckpoints));
  return course;
}

// Metres from the nearest place where a mission drives.
float FromCourse(const Vec3& p, const Course& course) {
  float nearest = 1e9f;
  for (const auto* points : {&course.spawns, &course.checkpoints}) {
    // Passing the same point twice makes a segment of no length, which measures the plain ground
    // distance to it.
    for (const Vec3& q : *points) nearest = std::min(nearest, GroundDistance(p, q, q));
  }
  // Each leg joins a point to the one before it, so a line with fewer than two points adds
  // nothing.
  for (size_t i = 1; i < course.line.size(); ++i) {
    nearest = std::min(nearest, GroundDistance(p, course.line[i - 1], course.line[i]));
  }
  return nearest;
}

struct GamePlayHits : testing_support::GamePlaySession {
  void SetUp() override { Open(kRace); }
};

TEST_F(GamePlayHits, TheCarsOfARaceCarryTheirHitReactionsAndThePoliceTheirHealth) {
  ASSERT_TRUE(h.RunUntil([&] { return static_cast<bool>(session->selectedMission_); }, 20));
  const size_t racers = session->selectedMission_->aiVehiclesSpawnPosition.size();
  // Each spawn point is expected to yield one racer, so the list has to reach that count before
  // the components are looked at.
  ASSERT_TRUE(h.RunUntil([&] { return session->racingVehicles.size() == racers; }, 200));
  ASSERT_NE(Player(), nullptr);
  EXPECT_NE(Player()->GetComponent<game::OnPlayerHitObjects>(), nullptr);
  EXPECT_NE(Player()->GetComponent<game::CoinPicker>(), nullptr);
  for (const auto& racer : session->racingVehicles) {
    EXPECT_NE(racer->racingVehicle->GetComponent<game::OnAiPlayerHitObjects>(), nullptr);
  }

  // A police car from the catalogue: its bar hidden on a child, and its death releases it.
  GameObject& spawn = h.Create("PoliceSpawn");
  spawn.transform().SetPosition(game::town::BlockCentre(6, 6) + Vec3(0, 0.5f, 0));
  platform::LoadHandle cop =
      game::DataLoader::instance()->instantiateAiPoliceVehicle(0, spawn.transform());
  ASSERT_TRUE(h.RunUntil([&] { return !session->copVehicles.empty(); }, 10));
  h.RunFrames(1);
  // A Ref tests false once its object is destroyed, which the check after the hits depends on; a
  // plain pointer could not show that.
  platform::Ref<GameObject> police = cop.Object();
  auto* status = police->GetComponent<game::NPC_Status>();
  ASSERT_NE(status, nullptr);
  ASSERT_TRUE(status->NPC_data.healthSlider);
  GameObject& bar = status->NPC_data.healthSlider->gameObject();
  EXPECT_EQ(bar.transform().parent(), &police->transform());
  EXPECT_FALSE(bar.activeSelf());
  EXPECT_EQ(status->NPC_data.healthSlider->value(), 100.0f);
  // Ten hits have to be enough to take the police car from a full bar of 100 to its death.
  for (int hit = 0; hit < 10; ++hit) status->ApplyDamage();
  EXPECT_FALSE(police);
  EXPECT_TRUE(session->copVehicles.empty());
  // Longer than the 2 s after which a completed checkpoint run shows its success panel, so a panel
  // opened late by the police car's death would be noticed.
  h.RunSeconds(2.5f);
  EXPECT_FALSE(game::UiManager::instance()->successPanel->activeSelf()) << "no chase to win";
  ExpectNoErrors();
}

TEST_F(GamePlayHits, StreetFurnitureStandsOnSidewalksAndPickupsOnRoadsNoMissionDrives) {
  // Slow first frames, as while the scene loads: the town map comes frames
  // after the furniture, which must not have fallen meanwhile.
  h.frameSeconds = 0.3f;
  ASSERT_TRUE(h.RunUntil([&] { return Player() != nullptr; }, 20));
  h.frameSeconds = 0.02f;
  // With frames back at 0.02 s this gives loose pieces time to drop or topple before their poses
  // are checked.
  h.RunSeconds(3.0f);
  std::vector<Course> courses;
  // Collects the courses of the missions found in the scene, not just the one opened, since the
  // furniture and pickups must be clear of them all.
  for (const auto* mission : h.runtime.FindObjectsOfType<game::MissionsManager>(true)) {
    courses.push_back(CourseOf(*mission));
  }
  ASSERT_GE(courses.size(), 8u);
  auto fromMissions = [&](const Vec3& p) {
    float nearest = 1e9f;
    for (const Course& course : courses) nearest = std::min(nearest, FromCourse(p, course));
    return nearest;
  };

  const std::vector<game::OnHitHurdle*> furniture =
      h.runtime.FindObjectsOfType<game::OnHitHurdle>();
  EXPECT_GE(furniture.size(), 24u);
  EXPECT_LE(furniture.size(), 60u);
  for (const game::OnHitHurdle* piece : furniture) {
    const GameObject& o = piece->gameObject();
    const Vec3 at = o.transform().position();
    SCOPED_TRACE(o.name() + " at " + std::to_string(at.x) + ", " + std::to_string(at.z));
    EXPECT_TRUE(o.CompareTag(tags::kStreetLight) || o.CompareTag(tags::kHurdle));
    EXPECT_EQ(o.layer(), game::layers::kProp);
    const auto* body = o.GetComponent<platform::Rigidbody>();
    ASSERT_NE(body, nullptr);
    EXPECT_FALSE(body->isKinematic);
    EXPECT_LE(body->mass, 100.0f);
    // Two centimetres of tolerance: a piece that sank through the sidewalk or fell before the town
    // was there would lie outside it.
    EXPECT_NEAR(at.y, game::town::kKerbHeight, 0.02f) << "standing on the sidewalk";
    // The dot product is the cosine of the tilt, so 0.999 allows roughly 2.5 degrees.
    EXPECT_GT(platform::Dot(o.transform().up(), Vec3(0, 1, 0)), 0.999f) << "upright";
    EXPECT_GT(FromRoadCentre(at), game::town::kRoadWidth * 0.5f) << "off the road";
    // A full road width, because a course is a line without breadth: half a width is taken up by
    // the road around it and the rest is clearance.
    EXPECT_GT(fromMissions(at), game::town::kRoadWidth);
  }

  for (const char* tag :
       {tags::kCoins2x, tags::kCoins4x, tags::kCoins6x, tags::kCoins8x, tags::kCoins10x}) {
    SCOPED_TRACE(tag);
    const std::vector<GameObject*> found = h.runtime.FindGameObjectsWithTag(tag);
    // Exactly one of each kind. It must stop the test when it fails, as the first element is read
    // next.
    ASSERT_EQ(found.size(), 1u);
    const GameObject& pickup = *found[0];
    EXPECT_EQ(pickup.layer(), game::layers::kVolume);
    const auto* volume = pickup.GetComponent<platform::Collider>();
    ASSERT_NE(volume, nullptr);
    EXPECT_TRUE(volume->isTrigger);
    const Vec3 at = pickup.transform().position();
    EXPECT_LT(FromRoadCentre(at), game::town::kRoadWidth * 0.5f) << "on a road";
    EXPECT_GT(fromMissions(at), game::town::kRoadWidth);
  }
  ExpectNoErrors();
}

}  // namespace
