// The town map as the catalogue loads it: solid roads and buildings, a
// navigation mesh over the roads, and the clockwise test loop on its lane.

#include <gtest/gtest.h>

#include "content/DataLoader.h"
#include "core/GameManager.h"
#include "core/GameTags.h"
#include "platform/assets/AssetLoader.h"
#include "platform/nav/NavMesh.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "scenes/Catalogue.h"
#include "scenes/GameLayers.h"
#include "scenes/maps/TownLayout.h"
#include "tests/support/Harness.h"

namespace {

using platform::Vec3;
using testing_support::Harness;

// Loads the town through the data loader into a small world with only assets, physics and
// navigation, then probes it with rays cast straight down. The layer and height of what a ray hits
// tell road, sidewalk and building apart, and the same probe checks navigation paths and the test
// loop. The final test covers the layout arithmetic alone and builds no world.
struct TownFixture : ::testing::Test {
  TownFixture()
      : assets(h.runtime.AddModule<platform::AssetLoader>(h.runtime)),
        physics(h.runtime.AddModule<platform::PhysicsWorld>(h.runtime)),
        nav(h.runtime.AddModule<platform::NavMesh>()) {
    // Tags and layers are registered before any content is built, since the tests tell surfaces
    // apart by layer.
    game::RegisterGameTags(h.runtime);
    game::RegisterGameLayers(h.runtime);
    loader = &h.Create("DataLoader").AddComponent<game::DataLoader>();
    // The loader needs its catalogue before it is asked for a map.
    loader->dataManager = game::RegisterContent(assets);
    town = loader->InstantiateGameMap(1);
    h.RunFrames(2);  // instanced, then one physics step so the colliders are in place
  }

  // Reaches 100 units below `from`; false means nothing solid was there, and `hit` should then not
  // be read.
  bool Down(const Vec3& from, platform::RaycastHit& hit) {
    return physics.Raycast(from, Vec3(0, -1, 0), hit, 100.0f);
  }

  // Declared first because the references below are bound to modules made in its runtime, and
  // members are initialised in the order they are declared.
  Harness h;
  platform::AssetLoader& assets;
  platform::PhysicsWorld& physics;
  platform::NavMesh& nav;
  game::DataLoader* loader = nullptr;
  platform::LoadHandle town;
};

TEST_F(TownFixture, RoadsAndSidewalksAreSolidAndBuildingsStandOnTheBlocks) {
  ASSERT_NE(town.Object(), nullptr);
  EXPECT_EQ(game::GameManager::instance()->environments.size(), 1u);
  platform::RaycastHit hit;
  // Used for both x and z, so the ray lands in the middle of a junction.
  const float road = game::town::RoadCentre(2);
  ASSERT_TRUE(Down(Vec3(road, 10, road), hit));
  EXPECT_EQ(hit.collider->gameObject().layer(), game::layers::kRoad);
  EXPECT_NEAR(hit.point.y, 0.0f, 1e-3f);

  // A block ends at 0.5 of its size from the centre, so 0.45 is just inside the edge, on the
  // sidewalk. Sidewalks share the building layer, and the kerb height tells them from a roof.
  const Vec3 kerbSide = game::town::BlockCentre(1, 1) + Vec3(0, 5, game::town::kBlockSize * 0.45f);
  ASSERT_TRUE(Down(kerbSide, hit));
  EXPECT_EQ(hit.collider->gameObject().layer(), game::layers::kBuilding);
  EXPECT_NEAR(hit.point.y, game::town::kKerbHeight, 1e-3f);

  ASSERT_TRUE(Down(game::town::BlockCentre(1, 1) + Vec3(-15, 80, -15), hit));
  EXPECT_GT(hit.point.y, 8.0f) << "a building stands in each quarter of a block";
  EXPECT_TRUE(h.log->ErrorLines().empty());
}

TEST_F(TownFixture, TheNavigationMeshCoversTheRoadsAndAvoidsTheBlocks) {
  ASSERT_TRUE(nav.IsBuilt());
  // The ends are diagonally opposite junctions, so a straight line would cut through blocks and
  // the path has to turn.
  const Vec3 from(game::town::RoadCentre(0), 0, game::town::RoadCentre(0));
  const Vec3 to(game::town::RoadCentre(4), 0, game::town::RoadCentre(4));
  platform::NavMeshPath path;
  ASSERT_TRUE(nav.CalculatePath(from, to, path));
  // Writing `i + 1 < size` keeps an empty path from wrapping the unsigned count.
  for (size_t i = 0; i + 1 < path.corners.size(); ++i) {
    const Vec3 mid = (path.corners[i] + path.corners[i + 1]) * 0.5f;
    platform::RaycastHit hit;
    ASSERT_TRUE(Down(mid + Vec3(0, 5, 0), hit));
    EXPECT_EQ(hit.collider->gameObject().layer(), game::layers::kRoad)
        << "segment " << i << " crosses a block";
  }
  Vec3 onMesh;
  EXPECT_FALSE(nav.SamplePosition(game::town::BlockCentre(2, 2), onMesh, 1.0f));
}

TEST_F(TownFixture, TheTestLoopRunsOnTheRoadOnTheRightHandLane) {
  std::vector<Vec3> loop = game::town::LoopAround(1, 1, 2, 2);
  ASSERT_EQ(loop.size(), 4u);
  for (size_t i = 0; i < loop.size(); ++i) {
    const Vec3& a = loop[i];
    // The remainder closes the loop: for i = 3 the leg runs from corner 3 to corner 0, and the
    // next one to corner 1.
    const Vec3& b = loop[(i + 1) % loop.size()];
    // Adding 0.05 in floats may step just past 1 and miss the leg's end, but that corner is
    // sampled as the start of the next leg.
    for (float t = 0.0f; t <= 1.0f; t += 0.05f) {
      platform::RaycastHit hit;
      ASSERT_TRUE(Down(platform::Lerp(a, b, t) + Vec3(0, 5, 0), hit));
      ASSERT_EQ(hit.collider->gameObject().layer(), game::layers::kRoad) << i << " at " << t;
    }
    // Clockwise from above: each leg turns right from the one before.
    const Vec3& c = loop[(i + 2) % loop.size()];
    EXPECT_GT(platform::SignedAngle(b - a, c - b, platform::kVec3Up), 0.0f);
  }
}

}  // namespace

namespace {

TEST(TownLayout, OnBlockHoldsInsideASidewalkSquareOnly) {
  using game::town::BlockCentre;
  using game::town::kBlockSize;
  using game::town::OnBlock;
  using game::town::RoadCentre;
  const float half = kBlockSize * 0.5f;
  const platform::Vec3 centre = BlockCentre(2, 5);
  struct Case {
    platform::Vec3 point;
    bool onBlock;
  };
  // The points 0.01 either side of half a block pin the edge. The one on road 3 shares the block's
  // z, so both axes must be inside, and the last shows that the blocks do not repeat beyond the
  // town.
  const Case cases[] = {{centre, true},
                        {centre + platform::Vec3(half - 0.01f, 0, 0), true},
                        {centre + platform::Vec3(half + 0.01f, 0, 0), false},
                        {centre + platform::Vec3(0, 0, -(half - 0.01f)), true},
                        {platform::Vec3(RoadCentre(3), 0, centre.z), false},
                        {platform::Vec3(RoadCentre(0), 0, RoadCentre(0)), false},
                        {platform::Vec3(5000, 0, 5000), false}};
  for (const Case& c : cases) {
    EXPECT_EQ(OnBlock(c.point), c.onBlock) << c.point.x << ", " << c.point.z;
  }
}

}  // namespace
