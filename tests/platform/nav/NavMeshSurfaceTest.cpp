// A map's drivable surfaces build the runtime's navigation mesh when the map
// wakes, where the map stands.

#include <gtest/gtest.h>

#include "platform/nav/NavMesh.h"
#include "platform/nav/NavMeshSurface.h"
#include "tests/support/Harness.h"

namespace {

using platform::NavMesh;
using platform::NavMeshPath;
using platform::NavMeshSurface;
using platform::Vec3;
using testing_support::Harness;

TEST(NavMeshSurface, BuildsOnWakingInWorldSpaceWithObstaclesTurnedWithTheMap) {
  Harness h;
  auto& mesh = h.runtime.AddModule<NavMesh>();
  {
    platform::Runtime::BuildScope scope(h.runtime);
    platform::GameObject& map = h.Create("map");
    map.transform().SetPosition(Vec3(500, 0, 0));
    map.transform().SetRotation(platform::Euler(0, 90, 0));
    auto& surface = map.AddComponent<NavMeshSurface>();
    surface.input.AddRectangle(Vec3(-40, 0, -10), Vec3(40, 0, 10));  // along the map's X
    surface.input.AddBox(Vec3(-4, 0, -12), Vec3(4, 3, 4));           // blocks the middle
    EXPECT_FALSE(mesh.IsBuilt());
  }
  ASSERT_TRUE(mesh.IsBuilt());
  // The map's X runs along world -Z after the turn.
  NavMeshPath path;
  ASSERT_TRUE(mesh.CalculatePath(Vec3(500, 0, 30), Vec3(500, 0, -30), path));
  ASSERT_GE(path.corners.size(), 3u) << "the path bends round the obstacle";
  for (const Vec3& corner : path.corners) EXPECT_NEAR(corner.x, 500.0f, 10.0f);
  EXPECT_FALSE(mesh.CalculatePath(Vec3(0, 0, 0), Vec3(10, 0, 0), path)) << "nothing at the origin";
}

TEST(NavMeshSurface, WithoutANavigationMeshItSaysSo) {
  Harness h;
  h.Create("map").AddComponent<NavMeshSurface>();
  EXPECT_EQ(h.log->ErrorLines(),
            std::vector<std::string>{
                "\"map\" has drivable surfaces but the runtime has no navigation mesh"});
}

}  // namespace
