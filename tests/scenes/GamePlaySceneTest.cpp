// The gameplay scene's data: the missions in their id blocks, spawn points,
// routes, finish lines and checkpoints on the town's roads, the overlay's
// references, the camera, the bindings of free driving, and the race routes
// driven by a computer racer.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "ads/GlobleEvents.h"
#include "content/DataLoader.h"
#include "content/DataSpawner.h"
#include "core/GameManager.h"
#include "core/GameTags.h"
#include "missions/MissionsManager.h"
#include "missions/MissionsManagerAssistant.h"
#include "missions/SlowmoController.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/BlurEffect.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/vehicle/VehicleAIController.h"
#include "platform/vehicle/VehicleCamera.h"
#include "platform/vehicle/VehicleSceneManager.h"
#include "scenes/GameLayers.h"
#include "scenes/gameplay/GamePlayMissions.h"
#include "scenes/gameplay/GamePlayScene.h"
#include "scenes/maps/TownLayout.h"
#include "scenes/vehicles/CarBuilder.h"
#include "scenes/vehicles/RacerVehicles.h"
#include "tests/platform/vehicle/TownDrive.h"
#include "tests/support/Harness.h"
#include "ui/UiManager.h"
#include "world/CustomEventOnTrigger.h"
#include "world/CustomTimer.h"
#include "world/MapScript.h"

namespace {

namespace town = game::town;
using game::AiVehicleTypes;
using game::MissionsManager;
using platform::GameObject;
using platform::Transform;
using platform::Vec3;
using testing_support::Harness;

constexpr float kCarHalfWidth = 1.0f;  // m a spawn point or route keeps from kerbs and walls

// Metres from p to the nearest sidewalk block or the town's edge, seen from
// above; negative inside a block or beyond the edge.
float Clearance(const Vec3& p) {
  // The town is a square about the origin, so the larger of the two coordinates decides how near
  // the edge is. With a half extent of 100, the point (90, 20) is 10 m from it, and a point beyond
  // the edge gets a negative value.
  float best = town::kHalfExtent - std::max(std::abs(p.x), std::abs(p.z));
  const float half = town::kBlockSize * 0.5f;
  for (int i = 0; i < town::kBlocks; ++i) {
    for (int j = 0; j < town::kBlocks; ++j) {
      const Vec3 c = town::BlockCentre(i, j);
      // Signed distances to the block's sides along each axis, negative while the point lies
      // between the two opposite sides.
      const float dx = std::abs(p.x - c.x) - half;
      const float dz = std::abs(p.z - c.z) - half;
      const float outside = std::hypot(std::max(dx, 0.0f), std::max(dz, 0.0f));
      // Outside a block the positive parts give the distance to its side or corner: dx 3 and dz 4
      // give 5, dx 3 and dz -2 give 3. With neither positive the point is inside, and the larger
      // one tells how deep: -1 and -4 give -1. The smallest value over the blocks and the edge
      // wins.
      best = std::min(best, dx > 0.0f || dz > 0.0f ? outside : std::max(dx, dz));
    }
  }
  return best;
}

bool OnRoad(const Vec3& p) {
  // Exactly one metre still counts as on the road. The test is for a centre point, so the margin
  // stands for the half of the car that reaches towards the kerb.
  return Clearance(p) >= kCarHalfWidth;
}

// The first point of a-b (sampled every half metre) too near a block, if any.
bool SegmentOnRoad(const Vec3& a, const Vec3& b, Vec3& offRoad) {
  // A leg of 10.3 m gets 20 steps of 0.515 m. The lower limit of one step keeps two coinciding
  // points from dividing by zero, and since k runs from 0 to `steps` both ends are tested too.
  const int steps = std::max(1, static_cast<int>(platform::Distance(a, b) / 0.5f));
  for (int k = 0; k <= steps; ++k) {
    const Vec3 p = platform::Lerp(a, b, static_cast<float>(k) / static_cast<float>(steps));
    if (!OnRoad(p)) {
      // Written just on failure; after a return of true the caller's point keeps whatever it held.
      offRoad = p;
      return false;
    }
  }
  return true;
}

std::string Where(const Vec3& p) {
  return "(" + std::to_string(p.x) + ", " + std::to_string(p.z) + ")";
}

Vec3 Flat(const Vec3& v) {
  return Vec3(v.x, 0.0f, v.z);
}

std::vector<GameObject*> Children(const GameObject& parent) {
  std::vector<GameObject*> children;
  // Keeps the order of the siblings. The route tests read that order as the driving order, and the
  // last child as the finish line.
  for (Transform* child : parent.transform().children()) children.push_back(&child->gameObject());
  return children;
}

std::vector<GameObject*> SpawnPoints(const MissionsManager& mission) {
  std::vector<GameObject*> points;
  // An unset reference comes through as null instead of being dropped, so the list keeps its
  // length and the tests can assert on each entry.
  for (const auto& point : mission.aiVehiclesSpawnPosition) points.push_back(point.get());
  return points;
}

GameObject* Child(const MissionsManager& mission, const char* name) {
  // Looks the child up by name and gives null when the mission has none, as races and chases need
  // no checkpoint group.
  Transform* child = mission.transform().Find(name);
  return child != nullptr ? &child->gameObject() : nullptr;
}

// A trigger box on the volume layer carrying `tag`, reaching across the whole
// road it stands on: its two ends lie at the kerbs, seen from above.
void ExpectVolumeAcrossRoad(const GameObject& volume, const char* tag) {
  // Names the volume and its place in any failure below, since this helper runs for many volumes
  // in one test.
  SCOPED_TRACE(volume.name() + " at " + Where(volume.transform().position()));
  EXPECT_TRUE(volume.CompareTag(tag));
  EXPECT_EQ(volume.layer(), game::layers::kVolume);
  const auto* box = volume.GetComponent<platform::BoxCollider>();
  ASSERT_NE(box, nullptr);
  EXPECT_TRUE(box->isTrigger);
  EXPECT_GT(box->size.y, 2.0f) << "tall enough for a car body";
  const Transform& t = volume.transform();
  // The box's own x axis must be the one lying across the road. TransformPoint carries both ends
  // into the world, so the volume's rotation and scale are included.
  const Vec3 half(box->size.x * 0.5f, 0.0f, 0.0f);
  for (const Vec3& end :
       {t.TransformPoint(box->center - half), t.TransformPoint(box->center + half)}) {
    // A clearance of zero is the kerb itself. An end 0.3 m short of it leaves a gap a car might
    // slip by, and an end inside a block gives a negative value; both fail the 5 cm tolerance.
    EXPECT_NEAR(Clearance(end), 0.0f, 0.05f) << "end at " << Where(end) << " is not at a kerb";
  }
  // The ends alone do not settle it: a box laid over a block from side to side has both ends at
  // kerbs as well. Its centre must therefore be on the road.
  EXPECT_TRUE(OnRoad(t.TransformPoint(box->center)));
}

// Builds the scene straight into the harness's runtime instead of loading it by name, so the tests
// can look at the missions as they were built. The pointers to the spawner and the overlay may be
// null if the build fails, which the tests on wiring and on the overlay check.
struct GamePlayScene : ::testing::Test {
  GamePlayScene()
      : physics(h.runtime.AddModule<platform::PhysicsWorld>(h.runtime)),
        vehicles(h.runtime.AddModule<platform::VehicleSceneManager>()) {
    // Tags and layers come before the build because the scene's objects are given them while they
    // are made.
    game::RegisterGameTags(h.runtime);
    game::RegisterGameLayers(h.runtime);
    {
      // The scope is closed by the inner block, so the build is over before the lookups below.
      platform::Runtime::BuildScope build(h.runtime);
      game::BuildGamePlayScene(h.runtime, catalogue);
    }
    spawner = h.runtime.FindObjectOfType<game::DataSpawner>(true);
    ui = h.runtime.FindObjectOfType<game::UiManager>(true);
  }

  // Reads the spawner's own list, not the scene. The test of that list compares the two, and the
  // others here rely on it.
  std::vector<MissionsManager*> Missions() const {
    std::vector<MissionsManager*> missions;
    for (const auto& mission : spawner->allMissionsObjets) missions.push_back(mission.get());
    return missions;
  }
  // Picks by the kind of opponent; None selects the checkpoint runs, which have no opponents.
  std::vector<MissionsManager*> Missions(AiVehicleTypes type) const {
    std::vector<MissionsManager*> missions;
    for (MissionsManager* m : Missions()) {
      if (m->AiVehicleType == type) missions.push_back(m);
    }
    return missions;
  }
  // An unknown id gives null. With a repeated id the first in the list would win, which is why
  // uniqueness has a test of its own.
  MissionsManager* Mission(int32_t id) const {
    for (MissionsManager* m : Missions()) {
      if (m->missionID == id) return m;
    }
    return nullptr;
  }

  // Must stay above the two module references: members are initialised in the order of their
  // declaration, and both references come out of this harness's runtime.
  Harness h;
  platform::PhysicsWorld& physics;
  platform::VehicleSceneManager& vehicles;
  // Shared with the scene, whose DataLoader must hold this same object and not a copy.
  std::shared_ptr<game::GameDataManager> catalogue = std::make_shared<game::GameDataManager>();
  game::DataSpawner* spawner = nullptr;
  game::UiManager* ui = nullptr;
};

TEST(GamePlaySceneRegistration, RegistersGamePlayAtBuildIndexTwo) {
  Harness h;
  game::RegisterGamePlayScene(h.runtime.scenes(), std::make_shared<game::GameDataManager>());
  EXPECT_TRUE(h.runtime.scenes().IsRegistered("GamePlay"));
  // Loading by number is what proves the build index; the registration check above knows just the
  // name.
  EXPECT_TRUE(h.runtime.scenes().LoadScene(2));
  EXPECT_TRUE(h.log->ErrorLines().empty());
}

TEST_F(GamePlayScene, BuildsWithoutErrorsAndWiresTheSceneSingletons) {
  // The message is put together only when the expectation fails, and then the list has a first
  // line for front() to return.
  EXPECT_TRUE(h.log->ErrorLines().empty()) << h.log->ErrorLines().front();
  ASSERT_NE(spawner, nullptr);
  EXPECT_FALSE(spawner->missionTestState);
  ASSERT_NE(game::DataLoader::instance(), nullptr);
  EXPECT_EQ(game::DataLoader::instance()->dataManager, catalogue);
  ASSERT_NE(game::MissionsManagerAssistant::instance(), nullptr);
  ASSERT_TRUE(game::MissionsManagerAssistant::instance()->playerOpenWorldSpawnpoint);
  EXPECT_TRUE(OnRoad(game::MissionsManagerAssistant::instance()
                         ->playerOpenWorldSpawnpoint->transform()
                         .position()));
  EXPECT_NE(h.runtime.FindObjectOfType<game::SlowmoController>(true), nullptr);
  EXPECT_NE(h.runtime.FindObjectOfType<game::GlobleEvents>(true), nullptr);
  EXPECT_EQ(game::UiManager::instance(), ui);
}

// --- missions ---------------------------------------------------------------------------

TEST_F(GamePlayScene, MissionIdsAreUniqueAndContiguousInTheBlockOfTheirKind) {
  // One row per kind of mission: the AiVehicleType it carries, the first id of its block, and a
  // check of its class. The checks capture nothing, so they convert to plain function pointers.
  struct Block {
    AiVehicleTypes type;
    int32_t first;
    bool (*ofKind)(const MissionsManager&);
  };
  const Block blocks[] = {
      {AiVehicleTypes::RacingVehicles, 20,
       [](const MissionsManager& m) {
         // AiVehicleType is a plain value that could disagree with the object it sits on, so the
         // class is asked for separately. A sprint race may be of either level.
         return dynamic_cast<const game::Level_1SprintRace*>(&m) != nullptr ||
                dynamic_cast<const game::Level_2SprintRace*>(&m) != nullptr;
       }},
      {AiVehicleTypes::CopVehicles, 30,
       [](const MissionsManager& m) {
         return dynamic_cast<const game::LevelPoliceChase*>(&m) != nullptr;
       }},
      {AiVehicleTypes::None, 40,
       [](const MissionsManager& m) {
         return dynamic_cast<const game::LevelCheckPoints*>(&m) != nullptr;
       }},
  };
  // Both sets live outside the loop over the blocks, so an id or a name used again by a mission of
  // another kind is found too.
  std::set<int32_t> ids;
  std::set<std::string> names;
  size_t counted = 0;
  for (const Block& block : blocks) {
    std::vector<int32_t> inBlock;
    for (MissionsManager* m : Missions(block.type)) {
      EXPECT_TRUE(block.ofKind(*m)) << "mission " << m->missionID << " is of the wrong class";
      EXPECT_TRUE(ids.insert(m->missionID).second) << "id " << m->missionID << " twice";
      inBlock.push_back(m->missionID);
    }
    ASSERT_GE(inBlock.size(), 2u);
    // The order of the spawner's list does not matter here. Once sorted, ids 20, 21 and 23 fail at
    // k = 2, where 22 is due.
    std::sort(inBlock.begin(), inBlock.end());
    for (size_t k = 0; k < inBlock.size(); ++k) {
      EXPECT_EQ(inBlock[k], block.first + static_cast<int32_t>(k)) << "a gap in the block";
    }
    counted += inBlock.size();
  }
  // A mission whose type is in none of the three rows is skipped by the loop above and would go
  // unnoticed; the totals then differ.
  EXPECT_EQ(counted, Missions().size()) << "a mission of no known kind";
  for (MissionsManager* m : Missions()) {
    EXPECT_NE(m->missionName, "Mission Name") << m->missionID;
    EXPECT_TRUE(names.insert(m->missionName).second) << m->missionName;
  }
  // Levels 1 and 2 of the sprint races, in id order.
  EXPECT_NE(dynamic_cast<game::Level_1SprintRace*>(Mission(20)), nullptr);
  // A dynamic_cast of null gives null, so a missing id fails in the same way as a race of the
  // wrong level.
  EXPECT_NE(dynamic_cast<game::Level_1SprintRace*>(Mission(21)), nullptr);
  EXPECT_NE(dynamic_cast<game::Level_2SprintRace*>(Mission(22)), nullptr);
  EXPECT_NE(dynamic_cast<game::Level_2SprintRace*>(Mission(23)), nullptr);
}

TEST_F(GamePlayScene, TheSpawnerListsEveryMissionOfTheSceneEachStartingOnARoad) {
  // Compared as sets because the order is free: a mission left out of the spawner's list fails,
  // and so does a listed one that is not in the scene.
  const std::vector<MissionsManager*> inScene = h.runtime.FindObjectsOfType<MissionsManager>(true);
  const std::vector<MissionsManager*> listed = Missions();
  EXPECT_EQ(std::set<MissionsManager*>(inScene.begin(), inScene.end()),
            std::set<MissionsManager*>(listed.begin(), listed.end()));
  // Sets would hide a mission listed twice, so the length is checked as well: four races, two
  // chases and two checkpoint runs.
  EXPECT_EQ(listed.size(), 8u);
  for (MissionsManager* m : listed) {
    ASSERT_TRUE(m->playerSpawnPosition) << m->missionID;
    EXPECT_TRUE(m->playerSpawnPosition->transform().IsChildOf(m->transform())) << m->missionID;
    EXPECT_TRUE(OnRoad(m->playerSpawnPosition->transform().position())) << m->missionID;
    EXPECT_TRUE(m->gameObject().activeSelf()) << "missions are switched off by scene callbacks";
  }
}

TEST_F(GamePlayScene, RacersLineUpBehindThePlayerOnTheRoadFacingTheRoute) {
  const std::vector<MissionsManager*> races = Missions(AiVehicleTypes::RacingVehicles);
  ASSERT_EQ(races.size(), 4u);
  for (MissionsManager* race : races) {
    SCOPED_TRACE("race " + std::to_string(race->missionID));
    const Transform& start = race->playerSpawnPosition->transform();
    const std::vector<GameObject*> grid = SpawnPoints(*race);
    EXPECT_GE(grid.size(), 3u);
    EXPECT_LE(grid.size(), 5u);
    // Starts with the player's own place, so each racer is kept clear of the player as well as of
    // the racers before it.
    std::vector<Vec3> taken = {start.position()};
    for (GameObject* spot : grid) {
      ASSERT_NE(spot, nullptr);
      const Vec3 p = spot->transform().position();
      EXPECT_TRUE(OnRoad(p)) << Where(p);
      // The dot product with the player's heading is the signed distance along it. A racer 8 m
      // back gives -8 and passes; one level with the player gives 0 and fails, however far to the
      // side it stands.
      EXPECT_LT(platform::Dot(p - start.position(), start.forward()), -3.0f) << "behind the player";
      // 0.999 allows a difference in heading of about 2.5 degrees.
      EXPECT_GT(platform::Dot(spot->transform().forward(), start.forward()), 0.999f);
      for (const Vec3& other : taken) EXPECT_GT(platform::Distance(p, other), 5.0f) << Where(p);
      taken.push_back(p);
    }
    EXPECT_GT(race->aiVehiclesSpeed, 0);
    EXPECT_GT(race->playerVehicleSpeed, 0);
  }
}

TEST_F(GamePlayScene, RaceRoutesRunOnTheRoadsToAFinishLineAcrossTheRoad) {
  for (MissionsManager* race : Missions(AiVehicleTypes::RacingVehicles)) {
    SCOPED_TRACE("race " + std::to_string(race->missionID));
    ASSERT_TRUE(race->AiVehicleWaypoints);
    const GameObject& route = *race->AiVehicleWaypoints;
    EXPECT_FALSE(route.activeSelf()) << "the spawner switches it on";
    EXPECT_TRUE(route.transform().IsChildOf(race->transform()));
    // Child order is the driving order, so moving a waypoint among its siblings changes the route
    // tested here.
    const std::vector<GameObject*> points = Children(route);
    ASSERT_GE(points.size(), 3u);
    // The straight from the grid to the first waypoint, then leg by leg.
    Vec3 from = race->playerSpawnPosition->transform().position();
    for (GameObject* point : points) {
      const Vec3 to = point->transform().position();
      Vec3 off;
      // Each leg is taken as a straight line, so one that cuts across the corner of a block fails
      // even with both its waypoints on the road.
      EXPECT_TRUE(SegmentOnRoad(from, to, off))
          << point->name() << " leg leaves the road at " << Where(off);
      from = to;
    }
    // A racer put back on a waypoint takes its rotation: each faces the next one.
    for (size_t k = 0; k + 1 < points.size(); ++k) {
      // Height is taken out so that just the heading counts. The last waypoint has no next one to
      // face, hence the loop's end one short of it; 0.99 allows about 8 degrees.
      Vec3 onward = points[k + 1]->transform().position() - points[k]->transform().position();
      onward.y = 0.0f;
      EXPECT_GT(platform::Dot(points[k]->transform().forward(), platform::Normalized(onward)),
                0.99f)
          << points[k]->name() << " does not face " << points[k + 1]->name();
    }
    const GameObject& finish = *points.back();
    ExpectVolumeAcrossRoad(finish, game::tags::kFinish);
    for (size_t k = 0; k + 1 < points.size(); ++k) {
      // A tag on an earlier waypoint would put a second finish line on the route.
      EXPECT_FALSE(points[k]->CompareTag(game::tags::kFinish)) << "only the last is the finish";
    }
    // Measured in a straight line, not along the route: even a long lap fails if it comes back to
    // within 150 m of the start.
    EXPECT_GT(platform::Distance(finish.transform().position(),
                                 race->playerSpawnPosition->transform().position()),
              150.0f);
  }
}

TEST_F(GamePlayScene, PoliceWaitOnTheRoadsWellAwayFromThePlayer) {
  const std::vector<MissionsManager*> chases = Missions(AiVehicleTypes::CopVehicles);
  ASSERT_EQ(chases.size(), 2u);
  for (MissionsManager* chase : chases) {
    SCOPED_TRACE("chase " + std::to_string(chase->missionID));
    // Police are given no route, unlike the racers.
    EXPECT_FALSE(chase->AiVehicleWaypoints);
    const Vec3 player = chase->playerSpawnPosition->transform().position();
    const std::vector<GameObject*> police = SpawnPoints(*chase);
    EXPECT_GE(police.size(), 2u);
    EXPECT_LE(police.size(), 4u);
    std::vector<Vec3> taken;
    for (GameObject* spot : police) {
      ASSERT_NE(spot, nullptr);
      const Vec3 p = spot->transform().position();
      EXPECT_TRUE(OnRoad(p)) << Where(p);
      EXPECT_GT(platform::Distance(p, player), 50.0f) << "not on the player's heels";
      // Each new place is held against those before it, which covers each pair once.
      for (const Vec3& other : taken) EXPECT_GT(platform::Distance(p, other), 10.0f);
      taken.push_back(p);
    }
  }
}

TEST_F(GamePlayScene, CheckpointRunsHideTheirCheckpointsUntilTheyStartAndNeedThemAll) {
  const std::vector<MissionsManager*> runs = Missions(AiVehicleTypes::None);
  ASSERT_EQ(runs.size(), 2u);
  for (MissionsManager* run : runs) {
    SCOPED_TRACE("run " + std::to_string(run->missionID));
    EXPECT_FALSE(run->AiVehicleWaypoints);
    EXPECT_TRUE(run->aiVehiclesSpawnPosition.empty());
    GameObject* group = Child(*run, game::scene::kCheckpoints);
    // Stops the test before the group is used below; a renamed or missing group comes back as
    // null.
    ASSERT_NE(group, nullptr);
    EXPECT_FALSE(group->activeSelf()) << "free driving and other missions must not collect them";
    const std::vector<GameObject*> checkpoints = Children(*group);
    EXPECT_GE(checkpoints.size(), 5u);
    EXPECT_LE(checkpoints.size(), 8u);
    // The two numbers must agree: asking for more than there are could not be met, and asking for
    // fewer would end the run with some left over.
    EXPECT_EQ(run->requiredCheckpoints, static_cast<int32_t>(checkpoints.size()));

    // On the roads and across them; the shortest drive visiting them in
    // order is at least their distance along the grid's axes.
    Vec3 at = run->playerSpawnPosition->transform().position();
    // Sums the distance along x and z, as the roads run along these axes: from (0, 0) to (60, 80)
    // counts 140 m, not the 100 m of the straight line. Driving by road cannot be shorter.
    float gridDistance = 0.0f;
    for (GameObject* checkpoint : checkpoints) {
      ExpectVolumeAcrossRoad(*checkpoint, game::tags::kCheckpoint);
      const Vec3 p = checkpoint->transform().position();
      gridDistance += std::abs(p.x - at.x) + std::abs(p.z - at.z);
      EXPECT_GT(platform::Distance(Flat(p), Flat(at)), 30.0f) << "checkpoints apart";
      at = p;
    }
    // Met at an easy 50 km/h average (the clock stops at 0.9 s), yet not a stroll at 30.
    EXPECT_GE(run->timeInSeconds - 0.9f, gridDistance / (50.0f / 3.6f));
    // For a grid distance of 1000 m, 50 km/h needs 72 s and 30 km/h needs 120 s, so the run's time
    // must lie between 72.9 and 120 s. Moving a checkpoint shifts both limits.
    EXPECT_LE(run->timeInSeconds, gridDistance / (30.0f / 3.6f));

    EXPECT_EQ(run->checkpointRun().checkpoints.get(), group) << "the run knows its own";
    // The event alone must show the group. The check uses activeInHierarchy, so the mission above
    // it has to be switched on as well.
    run->events.onMisisonStart.Invoke();
    EXPECT_TRUE(group->activeInHierarchy()) << "the mission's start shows them";
    run->checkpointRun().Start();
    ASSERT_TRUE(ui->checkpointsStatusPanel);
    EXPECT_TRUE(ui->checkpointsStatusPanel->activeSelf());
    // Both runs share this panel. Left open, it would let the second run pass without opening it.
    ui->checkpointsStatusPanel->SetActive(false);
  }
}

TEST_F(GamePlayScene, FinishLinesAndCheckpointsBelongToTheirOwnMissionOnly) {
  std::map<std::string, int> tagged;
  // The lambda calls itself for the children, so it needs a named std::function that it can
  // capture by reference.
  std::function<void(const Transform&)> walk = [&](const Transform& t) {
    const GameObject& o = t.gameObject();
    if (o.CompareTag(game::tags::kFinish) || o.CompareTag(game::tags::kCheckpoint)) {
      ++tagged[o.tag()];
      // The search for the owner starts at the parent; a tagged object at the root has none and is
      // reported as outside any mission.
      const auto* owner = t.parent() != nullptr
                              ? t.parent()->gameObject().GetComponentInParent<MissionsManager>()
                              : nullptr;
      // Inside the lambda a failed assertion leaves just this call, so the walk goes on with the
      // object's siblings.
      ASSERT_NE(owner, nullptr) << o.name() << " outside any mission";
      if (o.CompareTag(game::tags::kFinish)) {
        // The finish line must hang directly under its own race's route, and as the last child,
        // since the last waypoint is where the route ends.
        EXPECT_EQ(owner->AiVehicleWaypoints.get(), &t.parent()->gameObject());
        EXPECT_EQ(t.GetSiblingIndex(), t.parent()->childCount() - 1);
      } else {
        EXPECT_EQ(owner->AiVehicleType, AiVehicleTypes::None);
        EXPECT_EQ(t.parent()->gameObject().name(), game::scene::kCheckpoints);
      }
    }
    for (const Transform* child : t.children()) walk(*child);
  };
  // Goes through the whole scene from its roots, so a stray tag that no mission refers to is found
  // as well.
  for (GameObject* root : h.runtime.scenes().GetActiveScene().rootObjects()) {
    walk(root->transform());
  }
  // One finish line for each of the four races. A tag that was never met reads as 0 from the map
  // and fails the comparison.
  EXPECT_EQ(tagged[game::tags::kFinish], 4);
  int checkpoints = 0;
  for (MissionsManager* run : Missions(AiVehicleTypes::None))
    checkpoints += run->requiredCheckpoints;
  // The runs' required numbers add up to the tags counted, so a checkpoint beyond those needed
  // shows as a difference.
  EXPECT_EQ(tagged[game::tags::kCheckpoint], checkpoints);
}

// --- overlay, clock and camera ------------------------------------------------------------

TEST_F(GamePlayScene, TheOverlayHoldsEveryReferenceItsScreensUseHiddenUntilNeeded) {
  ASSERT_NE(ui, nullptr);
  EXPECT_TRUE(ui->nosImageFill);
  for (const auto* text :
       {&ui->failText, &ui->cashPrice, &ui->missionTriggerPanel_MissionName,
        &ui->totalCopVehiclesText, &ui->destroyedCopVehiclesText, &ui->collectedCheckpoints,
        &ui->requiredCheckpointsText, &ui->playerPositionText, &ui->totalAiPlayersText}) {
    EXPECT_TRUE(*text);
  }
  EXPECT_TRUE(ui->copVisionBar);
  EXPECT_TRUE(ui->evadeBar);
  // Two references to one bar would pass the checks above, yet the two readings would overwrite
  // each other.
  EXPECT_NE(ui->copVisionBar.get(), ui->evadeBar.get());
  // Screens and notices appear only when play calls for them.
  for (const auto* hidden :
       {&ui->successPanel, &ui->failPanel, &ui->pausePanel, &ui->dataLoadingPanel,
        &ui->copStatusPanel, &ui->checkpointsStatusPanel, &ui->raceStatusPanel,
        &ui->raceResultPanel, &ui->loadingForIntersitial, &ui->Coins2xImage, &ui->Coins4xImage,
        &ui->Coins6xImage, &ui->Coins8xImage, &ui->Coins10xImage, &ui->Coins2xPartical,
        &ui->Coins4xPartical}) {
    // Asserted before it is followed in the next line: an unset reference ends the test instead of
    // crashing it.
    ASSERT_TRUE(*hidden);
    EXPECT_FALSE((*hidden)->activeSelf()) << (*hidden)->name();
  }
  ASSERT_EQ(ui->raceCounterImages.size(), 3u);
  // The order of the list is the order of the countdown: index 0 shows 3 and index 2 shows 1.
  const char* const counts[] = {"3", "2", "1"};
  for (size_t i = 0; i < ui->raceCounterImages.size(); ++i) {
    const auto& image = ui->raceCounterImages[i];
    ASSERT_TRUE(image);
    EXPECT_FALSE(image->gameObject().activeSelf());
    // Shown as its number: the image itself has no picture to show.
    const auto numbers = image->gameObject().GetComponentsInChildren<platform::Text>(true);
    ASSERT_EQ(numbers.size(), 1u) << image->name();
    EXPECT_EQ(numbers[0]->text, counts[i]);
  }
  // A row for every car of the biggest race, the player included.
  size_t biggest = 0;
  for (MissionsManager* race : Missions(AiVehicleTypes::RacingVehicles)) {
    biggest = std::max(biggest, race->aiVehiclesSpawnPosition.size());
  }
  // The player needs a row besides the opponents: a race with five of them takes six rows.
  // Enlarging a grid beyond that means adding rows to the overlay too.
  EXPECT_GE(ui->raceStatus.size(), std::max<size_t>(6, biggest + 1));
  for (const game::RaceMissionStatus& row : ui->raceStatus) {
    EXPECT_TRUE(row.playerRankText && row.playerNameText && row.raceTimeText);
  }
  for (const auto* faces : {&ui->aggressive, &ui->tease, &ui->sad}) {
    EXPECT_GE(faces->size(), 2u);
    for (const auto& face : *faces) EXPECT_NE(face, nullptr);
  }
  // A button with no listener can be pressed without effect, so each one in the scene must have at
  // least one.
  for (platform::Button* button : h.runtime.FindObjectsOfType<platform::Button>(true)) {
    EXPECT_GT(button->onClick.Count(), 0u) << button->gameObject().name() << " does nothing";
  }
}

// A picture's pixels: complete, partly clear, and more than a flat colour.
void ExpectPainted(const platform::Texture* picture, const std::string& what) {
  ASSERT_NE(picture, nullptr) << what;
  ASSERT_GT(picture->width * picture->height, 0) << what;
  // The pixel list must match the stated size: a picture of 64 by 64 needs 4096 entries.
  ASSERT_EQ(picture->pixels.size(), static_cast<size_t>(picture->width * picture->height)) << what;
  std::set<std::tuple<uint8_t, uint8_t, uint8_t>> opaque;
  size_t clear = 0;
  for (const platform::Color32& p : picture->pixels) {
    // Partly transparent pixels count for neither side, so the soft edges of a one-coloured shape
    // do not pass for extra colours.
    if (p.a == 0) ++clear;
    if (p.a == 255) opaque.insert({p.r, p.g, p.b});
  }
  EXPECT_GT(clear, 0u) << what << " is a full rectangle";
  EXPECT_GE(opaque.size(), 3u) << what << " is nearly a flat colour";
}

TEST_F(GamePlayScene, TheMoodFacesAndPickupNoticesArePicturesEachOfItsOwn) {
  std::vector<std::pair<std::string, const platform::Texture*>> pictures;
  for (const auto* faces : {&ui->tease, &ui->sad, &ui->aggressive}) {
    // An empty entry still gets a label, so that ExpectPainted can report it as a missing picture.
    for (const auto& face : *faces) pictures.emplace_back(face ? face->name : "a face", face.get());
  }
  for (const auto* notice :
       {&ui->Coins2xImage, &ui->Coins4xImage, &ui->Coins6xImage, &ui->Coins8xImage,
        &ui->Coins10xImage, &ui->Coins2xPartical, &ui->Coins4xPartical}) {
    ASSERT_TRUE(*notice);
    const auto* image = (*notice)->GetComponent<platform::Image>();
    ASSERT_NE(image, nullptr) << (*notice)->name();
    pictures.emplace_back((*notice)->name(), image->sprite.get());
  }
  for (const auto& [what, picture] : pictures) ExpectPainted(picture, what);
  if (HasFailure()) return;  // unpainted pictures would all look alike
  for (size_t i = 0; i < pictures.size(); ++i) {
    for (size_t j = i + 1; j < pictures.size(); ++j) {
      if (pictures[i].second == nullptr || pictures[j].second == nullptr) continue;
      // Compares the pixels rather than the pointers, so two textures holding the same picture are
      // caught. The inner loop starts at i + 1, which takes each pair once.
      EXPECT_NE(pictures[i].second->pixels, pictures[j].second->pixels)
          << pictures[i].first << " looks like " << pictures[j].first;
    }
  }
}

// The race's end opens the result card and the success panel at once.
TEST_F(GamePlayScene, TheRaceResultCardLiesOverTheSuccessPanelClearOfItsTitleAndButtons) {
  ui->successPanel->SetActive(true);
  ui->raceResultPanel->SetActive(true);
  const auto* canvas = ui->GetComponent<platform::Canvas>();
  ASSERT_NE(canvas, nullptr);
  struct Drawn {
    GameObject* object;
    platform::Rect rect;
  };
  std::vector<Drawn> drawn;  // graphics in drawing order
  // The canvas's visiting order is taken as the drawing order, later elements lying on top.
  // Objects without a graphic draw nothing and are left out.
  canvas->ForEachElement([&](GameObject& object, const platform::Rect& rect) {
    if (object.GetComponent<platform::Graphic>() != nullptr) drawn.push_back({&object, rect});
  });
  const Transform& card = ui->raceResultPanel->transform();
  const auto cardAt = std::find_if(drawn.begin(), drawn.end(),
                                   [&](const Drawn& d) { return &d.object->transform() == &card; });
  // The card must have a graphic of its own to be in the list. Without it there is no place to
  // compare with, so the test ends here.
  ASSERT_NE(cardAt, drawn.end()) << "the card is not drawn";
  const platform::Rect box = cardAt->rect;
  // The card counts as covered when a later element lies over its centre; one that merely overlaps
  // an edge is let through.
  const platform::Vec2 centre{box.x + box.width / 2, box.y + box.height / 2};
  for (auto it = cardAt + 1; it != drawn.end(); ++it) {
    // The card's own contents are drawn after it and belong on top of it.
    if (it->object->transform().IsChildOf(card)) continue;
    EXPECT_FALSE(it->rect.Contains(centre)) << it->object->name() << " is drawn over the card";
  }
  const Transform& success = ui->successPanel->transform();
  for (const Drawn& d : drawn) {
    const Transform& at = d.object->transform();
    // The success panel's background lies beneath the card by design, so just the objects inside
    // the panel are held against the card's place.
    if (&at == &success || !at.IsChildOf(success)) continue;
    const platform::Rect& r = d.rect;
    // Two rectangles meet when they overlap on both axes. The comparisons are strict, so touching
    // sides are allowed: with a card from x 100 to 300, an element starting at 300 does not meet
    // it.
    const bool meets = r.x < box.x + box.width && box.x < r.x + r.width &&
                       r.y < box.y + box.height && box.y < r.y + r.height;
    EXPECT_FALSE(meets) << d.object->name() << " of the success panel shares the card's place";
  }
}

TEST_F(GamePlayScene, TheMissionClockShowsOnItsOwnHiddenTextAndTheCameraIsTheVehiclesOne) {
  auto* timer = h.runtime.FindObjectOfType<game::CustomTimer>(true);
  ASSERT_NE(timer, nullptr);
  ASSERT_TRUE(timer->timerText);
  // The text starts hidden on an object of its own, and hiding it must not switch off the clock's
  // component.
  EXPECT_FALSE(timer->timerText->gameObject().activeSelf());
  EXPECT_NE(&timer->timerText->gameObject(), &timer->gameObject()) << "hiding it keeps the clock";

  ASSERT_TRUE(vehicles.activeMainCamera);
  const GameObject& camera = *vehicles.activeMainCamera;
  EXPECT_TRUE(camera.CompareTag("MainCamera"));
  EXPECT_EQ(camera.transform().parent(), nullptr) << "the player status looks at its root";
  EXPECT_NE(camera.GetComponent<platform::Camera>(), nullptr);
  EXPECT_NE(camera.GetComponent<platform::BlurEffect>(), nullptr);
  EXPECT_NE(camera.GetComponent<platform::VehicleCamera>(), nullptr);
  // The camera the vehicles use and the one found as the main camera must be the same component,
  // or code asking one way would get another view.
  EXPECT_EQ(platform::Camera::main(), camera.GetComponent<platform::Camera>());
  EXPECT_FALSE(h.runtime.FindObjectsOfType<platform::Light>().empty());
}

TEST_F(GamePlayScene, TheMinimapHasItsCornerAndOnlyItDrawsTheRoute) {
  const auto* map = h.runtime.FindObjectOfType<game::MapScript>(true);
  ASSERT_NE(map, nullptr);
  ASSERT_TRUE(map->lr);
  ASSERT_TRUE(map->mapCamera);
  // A culling mask has one bit per layer: layer 9 is 1u << 9, or 512. A camera draws the route
  // when this bit is set in its mask.
  const uint32_t route = 1u << map->lr->gameObject().layer();
  const auto* minimap = map->mapCamera->GetComponent<platform::Camera>();
  const auto* chase = vehicles.activeMainCamera->GetComponent<platform::Camera>();
  ASSERT_NE(minimap, nullptr);
  EXPECT_NE(minimap->cullingMask & route, 0u);
  EXPECT_EQ(chase->cullingMask & route, 0u) << "the route is for the map, not the road";
  // Covers further cameras tagged as the main one, inactive ones included, so that none of them
  // shows the route on the road.
  for (const platform::Camera* other : h.runtime.FindObjectsOfType<platform::Camera>(true)) {
    if (other->gameObject().CompareTag("MainCamera")) {
      EXPECT_EQ(other->cullingMask & route, 0u) << other->name();
    }
  }
  EXPECT_GT(minimap->depth, chase->depth) << "drawn over the chase view";
  const platform::ViewportRect& r = minimap->rect;
  EXPECT_GT(r.width * r.height, 0.0f);
  // The rectangle is in fractions of the screen, so its area is a share of it: 0.3 by 0.3 takes
  // 0.09 and passes, 0.4 by 0.4 takes 0.16 and does not.
  EXPECT_LT(r.width * r.height, 0.15f) << "a corner, not the screen";
  EXPECT_TRUE(r.x >= 0.0f && r.y >= 0.0f && r.x + r.width <= 1.0f && r.y + r.height <= 1.0f);
}

// From the map's height props, street furniture and trees are specks: the
// minimap leaves them to the chase camera and keeps the roads, blocks and cars.
TEST_F(GamePlayScene, TheMinimapLeavesThePropsToTheChaseCamera) {
  const auto* map = h.runtime.FindObjectOfType<game::MapScript>(true);
  ASSERT_TRUE(map != nullptr && map->mapCamera);
  const auto* minimap = map->mapCamera->GetComponent<platform::Camera>();
  const auto* chase = vehicles.activeMainCamera->GetComponent<platform::Camera>();
  ASSERT_NE(minimap, nullptr);
  for (const char* group : {"SidewalkProps", "RoadWorks", "StreetFurniture"}) {
    const GameObject* root = h.runtime.Find(group);
    ASSERT_NE(root, nullptr) << group;
    const auto renderers = root->GetComponentsInChildren<platform::MeshRenderer>(true);
    // Without a renderer the loop below would check nothing and pass, so an emptied group has to
    // fail here.
    EXPECT_FALSE(renderers.empty()) << group;
    for (const platform::MeshRenderer* r : renderers) {
      const uint32_t layer = 1u << r->gameObject().layer();
      // Both cameras are checked for each part: leaving it out of the minimap must not be done by
      // moving it to a layer the chase camera leaves out too.
      EXPECT_EQ(minimap->cullingMask & layer, 0u) << group << ": " << r->gameObject().name();
      EXPECT_NE(chase->cullingMask & layer, 0u) << group << ": " << r->gameObject().name();
    }
  }
  for (int shown : {game::layers::kRoad, game::layers::kBuilding, game::layers::kVehicle}) {
    EXPECT_NE(minimap->cullingMask & (1u << shown), 0u) << "layer " << shown;
  }
  EXPECT_GT(minimap->smallestPixels, 0.0f) << "a car's small parts are left out";
  EXPECT_FALSE(minimap->sunShadows);
  EXPECT_FALSE(minimap->highlights);
}

TEST(GamePlaySceneSky, IsAGradientWithItsExposure) {
  Harness h;
  // Added before the build, because the build puts the sky into this module. The shared fixture
  // has no such module, so this test sets up its own scene.
  auto& settings = h.runtime.AddModule<platform::RenderSettings>();
  game::RegisterGameTags(h.runtime);
  game::RegisterGameLayers(h.runtime);
  {
    platform::Runtime::BuildScope build(h.runtime);
    game::BuildGamePlayScene(h.runtime, std::make_shared<game::GameDataManager>());
  }
  ASSERT_NE(settings.skybox, nullptr) << "the camera clears to the sky";
  EXPECT_NE(settings.skybox->GetColor("_GroundColor"), platform::Color::clear);
  // Two different colours are what make it a gradient; with equal ones the sky would be flat.
  EXPECT_NE(settings.skybox->GetColor("_GroundColor"), settings.skybox->color);
  EXPECT_TRUE(settings.skybox->HasFloat("_Exposure"));
  EXPECT_GT(settings.skybox->GetFloat("_Exposure"), 0.0f);
}

TEST(GamePlaySceneWithoutVehicles, SaysItsCameraCannotBeTheVehiclesOne) {
  Harness h;
  // Physics is added but the vehicle scene manager is left out, so the error below comes from that
  // one lack.
  h.runtime.AddModule<platform::PhysicsWorld>(h.runtime);
  game::RegisterGameTags(h.runtime);
  game::RegisterGameLayers(h.runtime);
  {
    platform::Runtime::BuildScope build(h.runtime);
    game::BuildGamePlayScene(h.runtime, std::make_shared<game::GameDataManager>());
  }
  // The whole list is compared, so the message must appear once and no other error may come with
  // it.
  EXPECT_EQ(h.log->ErrorLines(),
            std::vector<std::string>{"The gameplay scene found no vehicle scene manager; its "
                                     "camera is not the vehicles' main camera"});
}

// --- free driving -------------------------------------------------------------------------

TEST_F(GamePlayScene, FreeDrivingOffersMissionsUntilOneStartsAndThenClearsAway) {
  // The offers write the id of their mission into this session, which is how the test learns what
  // each one offered.
  game::GameManager& session = *game::GameManager::instance();
  GameObject* openWorld = h.runtime.Find("OpenWorld");
  ASSERT_NE(openWorld, nullptr);
  GameObject* notice = h.runtime.Find("FreeDrivingNotice");
  ASSERT_NE(notice, nullptr);
  // A lookup by name does not return a hidden object here. The panel is therefore looked up again
  // after an offer has opened it, and its pointer is kept to see it close.
  GameObject* panel = h.runtime.Find("MissionPanel");
  EXPECT_EQ(panel, nullptr) << "hidden at first";

  // Driving into an offer shows that mission; driving out hides it again.
  const std::vector<game::CustomEventOnTrigger*> offers =
      h.runtime.FindObjectsOfType<game::CustomEventOnTrigger>();
  ASSERT_GE(offers.size(), 3u);
  std::set<int32_t> offered;
  for (game::CustomEventOnTrigger* offer : offers) {
    EXPECT_TRUE(OnRoad(offer->transform().position()));
    // The trigger's events are invoked directly, so no car has to be driven into the offer.
    offer->customEventOnTrigger.Invoke();
    offered.insert(session.currentMissionID);
    MissionsManager* mission = Mission(session.currentMissionID);
    ASSERT_NE(mission, nullptr) << session.currentMissionID;
    EXPECT_EQ(ui->missionTriggerPanel_MissionName->text, mission->missionName);
    panel = h.runtime.Find("MissionPanel");
    ASSERT_NE(panel, nullptr);
    offer->onExitTrigger.Invoke();
    EXPECT_FALSE(panel->activeSelf());
  }
  // Two offers for the same mission would leave the set smaller than the list.
  EXPECT_EQ(offered.size(), offers.size()) << "each offers its own mission";

  // After one second the notice is still up by itself, as the next test confirms for 3 s. Its
  // going below is therefore the mission's doing, not the end of its time.
  h.RunSeconds(1.0f);
  EXPECT_TRUE(notice->activeSelf());

  // A mission starts: the others and free driving go at once, the notice with them.
  MissionsManager* chase = Mission(30);
  // Chosen before the event is invoked, as in a real start: the selected mission is the one that
  // has to stay switched on.
  session.selectedMission_ = chase;
  game::GlobleEvents::instance()->globleEventsData.onMisisonStart.Invoke();
  for (MissionsManager* m : Missions()) {
    EXPECT_EQ(m->gameObject().activeSelf(), m == chase) << m->missionID;
  }
  EXPECT_FALSE(openWorld->activeSelf());
  EXPECT_FALSE(notice->activeSelf());
  // The pause panel is closed at this point, so the buttons are judged by activeSelf, their own
  // switch, and not by whether they can be seen.
  Transform* restartMission = ui->pausePanel->transform().Find("RestartButton");
  Transform* restartFreeDriving = ui->pausePanel->transform().Find("RestartFreeDrivingButton");
  ASSERT_TRUE(restartMission != nullptr && restartFreeDriving != nullptr);
  EXPECT_TRUE(restartMission->gameObject().activeSelf()) << "pausing now restarts the mission";
  EXPECT_FALSE(restartFreeDriving->gameObject().activeSelf());
}

TEST_F(GamePlayScene, TheFreeDrivingNoticeGoesByItself) {
  GameObject* notice = h.runtime.Find("FreeDrivingNotice");
  ASSERT_NE(notice, nullptr);
  h.RunSeconds(3.0f);
  EXPECT_TRUE(notice->activeSelf()) << "long enough to read";
  // These frames come after the 3 s above. At 50 frames a second they add 10 s, so the notice has
  // to go between 3 and 13 s after the start.
  EXPECT_TRUE(h.RunUntil([&] { return !notice->activeSelf(); }, 500)) << "within 10 s";
  // The lookup finds just what is switched on, so a result means the offers can still be driven
  // into.
  EXPECT_TRUE(h.runtime.Find("OpenWorld") != nullptr) << "the offers stay";
}

TEST_F(GamePlayScene, ARunOutOfTimeFailsOnlyWhileItIsStillRunning) {
  auto* timer = h.runtime.FindObjectOfType<game::CustomTimer>(true);
  game::GameManager& session = *game::GameManager::instance();
  MissionsManager* run = Mission(40);
  GameObject* checkpoints = Child(*run, game::scene::kCheckpoints);
  session.selectedMission_ = run;
  // Shows the checkpoints, so that the two halves below can tell whether they are left alone or
  // taken away.
  run->events.onMisisonStart.Invoke();

  // Completed just before the clock ran out: no failure follows.
  session.onMissionState = false;
  // The clock's end is invoked by hand, which spares the test the run's full time.
  timer->onFinishTime.Invoke();
  // A failure opens its panel with a delay, so the test has to wait before it can say that none
  // came.
  h.RunSeconds(3.0f);
  EXPECT_FALSE(ui->failPanel->activeSelf());
  EXPECT_TRUE(checkpoints->activeSelf());

  session.onMissionState = true;
  timer->onFinishTime.Invoke();
  // The checkpoints go at once, while the panel may take up to 200 frames; checked before any
  // frame runs, so none can be collected in between.
  EXPECT_FALSE(checkpoints->activeSelf()) << "what is left cannot be collected any more";
  EXPECT_TRUE(h.RunUntil([&] { return ui->failPanel->activeSelf(); }, 200));
  // The text says in Chinese that the time is up, which sets this failure apart from the others.
  EXPECT_EQ(ui->failText->text, "时间到了");
}

// --- the races driven -----------------------------------------------------------------------

// A computer racer from each place of the grid in turn, at the race's top
// speed, drives the route to the finish line keeping off the kerbs.
struct RaceRoute : ::testing::TestWithParam<int32_t> {};

TEST_P(RaceRoute, ARacerFromEveryPlaceOfTheGridDrivesItToTheFinish) {
  // A town of its own with what a drive needs. The missions are built into it without the rest of
  // the gameplay scene, so no spawner takes part.
  testing_support::TownDrive town;
  MissionsManager* race = nullptr;
  {
    platform::Runtime::BuildScope build(town.h.runtime);
    for (MissionsManager* m : game::scene::BuildMissions(town.h.runtime)) {
      if (m->missionID == GetParam()) race = m;
    }
  }
  ASSERT_NE(race, nullptr);
  // The route is built switched off, and with no spawner here the test has to switch it on itself.
  race->AiVehicleWaypoints->SetActive(true);
  const Transform& finish = Children(*race->AiVehicleWaypoints).back()->transform();
  const auto& box = *finish.gameObject().GetComponent<platform::BoxCollider>();

  // One car at a time: each starts on an empty road, so a failure belongs to its place on the grid
  // and not to traffic.
  for (size_t place = 0; place < race->aiVehiclesSpawnPosition.size(); ++place) {
    SCOPED_TRACE("from place " + std::to_string(place + 1));
    const Transform& spot = race->aiVehiclesSpawnPosition[place]->transform();
    platform::VehicleController* car = nullptr;
    {
      platform::Runtime::BuildScope build(town.h.runtime);
      GameObject& racer =
          game::BuildStreetRacer(town.h.runtime, game::MakeVehicleMaterials(game::kStreetRacer));
      // Just the turn about the vertical axis is taken from the grid place, so the car is set down
      // level.
      testing_support::TownDrive::Place(racer, spot.position(), spot.eulerAngles().y);
      racer.GetComponent<platform::VehicleAIController>()->waypointContainer =
          race->AiVehicleWaypoints;
      car = racer.GetComponent<platform::VehicleController>();
    }
    car->maximumSpeed = static_cast<float>(race->aiVehiclesSpeed + 9);
    car->InitGears();
    car->acceptsInput = true;  // no countdown here

    // Crossed: from just behind the line to on or beyond it, between the kerbs.
    float previous = -1000.0f;
    // Starts far above any real clearance, so the first frame's value replaces it; from then on it
    // holds the nearest approach of the whole drive.
    float closest = 1000.0f;
    const bool finished = town.h.RunUntil(
        [&] {
          const Vec3 p = car->transform().position();
          closest = std::min(closest, Clearance(p));
          // Seen from the finish line, z runs along the road and x across it. Taking off the box's
          // centre puts zero in the middle of the volume.
          const Vec3 local = finish.InverseTransformPoint(p) - box.center;
          // A step from -0.4 to 0.3 is a crossing. The start value of -1000, or a jump from -20,
          // is not, as the frame before must lie within 5 m of the line. Passing beside the box is
          // refused by x.
          const bool crossed = previous < 0.0f && previous > -5.0f && local.z >= 0.0f &&
                               std::abs(local.x) <= box.size.x * 0.5f;
          previous = local.z;
          // Touching a kerb ends the drive as well, which keeps the car near the spot that the
          // message below reports. RunUntil then returns true, so `finished` alone does not prove
          // a finish; the clearance has to be checked too.
          return crossed || closest < kCarHalfWidth;
        },
        5000);
    EXPECT_GE(closest, kCarHalfWidth)
        << "ran onto a kerb at " << Where(car->transform().position());
    EXPECT_TRUE(finished) << "within 100 s; stopped at " << Where(car->transform().position());
    // Clears the road for the next place; a finished car would otherwise stand in its way.
    town.h.runtime.Destroy(&car->gameObject());
  }
}

// These ids are the block of the sprint races. A race added to the scene is driven only once its
// id is listed here, and an id without a mission fails on the null check. The names come out as
// Race20 to Race23.
INSTANTIATE_TEST_SUITE_P(GamePlay, RaceRoute, ::testing::Values(20, 21, 22, 23),
                         [](const ::testing::TestParamInfo<int32_t>& race) {
                           return "Race" + std::to_string(race.param);
                         });

}  // namespace
