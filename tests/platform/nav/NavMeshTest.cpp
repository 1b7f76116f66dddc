// Building the navigation mesh and the path queries over it.

#include "platform/nav/NavMesh.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "tests/platform/nav/NavScenes.h"
#include "tests/support/Harness.h"

namespace {

using platform::NavMesh;
using platform::NavMeshBuildInput;
using platform::NavMeshObstacle;
using platform::NavMeshPath;
using platform::Vec3;
using testing_support::Harness;
using testing_support::kBlock;

// The margin for the clearance checks. It fits because the tests that use it build with default
// settings.
constexpr float kRadius = platform::NavMeshBuildSettings{}.agentRadius;

// The mesh floats up to a voxel or two over the surface it was built from.
void ExpectOnSurfaceAt(const Vec3& actual, const Vec3& expected) {
  EXPECT_NEAR(actual.x, expected.x, 0.01f);
  EXPECT_NEAR(actual.z, expected.z, 0.01f);
  EXPECT_NEAR(actual.y, expected.y, 0.25f);
}

// The module is added but not built: each test builds the layout it needs, and some look at the
// mesh before or after a failed build.
class NavMeshTest : public ::testing::Test {
 protected:
  Harness h;
  NavMesh& mesh = h.runtime.AddModule<NavMesh>();
};

TEST_F(NavMeshTest, OpenPlaneGivesAStraightLineFromStartToGoal) {
  ASSERT_TRUE(mesh.Build(testing_support::Plane(200.0f)));
  EXPECT_TRUE(mesh.IsBuilt());
  EXPECT_TRUE(h.log->ErrorLines().empty());

  const Vec3 start{-90.0f, 0.0f, -80.0f};
  const Vec3 goal{85.0f, 0.0f, 90.0f};
  NavMeshPath path;
  ASSERT_TRUE(mesh.CalculatePath(start, goal, path));
  // Just the two ends: with nothing in the way, the seams between the mesh's polygons must not
  // show up as corners.
  ASSERT_EQ(path.corners.size(), 2u);
  ExpectOnSurfaceAt(path.corners.front(), start);
  ExpectOnSurfaceAt(path.corners.back(), goal);
}

struct DetourCase {
  const char* name;
  NavMeshObstacle box;
  Vec3 start;
  Vec3 goal;
};

class NavMeshDetourTest : public NavMeshTest, public ::testing::WithParamInterface<DetourCase> {};

// Bounds the route from both sides. No leg may enter the box grown by the car's radius, and at
// least one turn must come close to that grown outline.
TEST_P(NavMeshDetourTest, PathTurnsBesideTheBoxAndKeepsTheCarRadiusOffIt) {
  const DetourCase& c = GetParam();
  NavMeshBuildInput input = testing_support::Plane(100.0f);
  input.obstacles.push_back(c.box);
  ASSERT_TRUE(mesh.Build(input));
  // Margin 0 asks about the box itself, so the case does not count as blocked merely because the
  // line passes within a car radius.
  ASSERT_TRUE(testing_support::SegmentCrossesBox(c.start, c.goal, c.box, 0.0f))
      << "the straight line must be blocked for the case to mean anything";

  NavMeshPath path;
  ASSERT_TRUE(mesh.CalculatePath(c.start, c.goal, path));
  ASSERT_GE(path.corners.size(), 3u);
  ExpectOnSurfaceAt(path.corners.front(), c.start);
  ExpectOnSurfaceAt(path.corners.back(), c.goal);
  EXPECT_FALSE(testing_support::PathCrossesBox(path.corners, c.box, kRadius));
  // Starts at infinity, so a path without inner corners would fail the check below instead of
  // passing unnoticed.
  float nearest = std::numeric_limits<float>::infinity();
  // Leaves out the first and last corner, which are the start and goal and say nothing about how
  // tightly the route turns.
  for (size_t i = 1; i + 1 < path.corners.size(); ++i) {
    nearest = std::min(nearest, testing_support::DistanceToBox(path.corners[i], c.box, kRadius));
  }
  EXPECT_LT(nearest, 1.5f) << "the route should hug the box, not swing wide of it";
}

// Besides the block there are two turned boxes, one to each side, which fail if the yaw is dropped
// or its sign flipped. The low one is 0.8 m tall, above the 0.6 m step that NavMeshClimbTest
// expects a car not to take.
INSTANTIATE_TEST_SUITE_P(
    Boxes, NavMeshDetourTest,
    ::testing::Values(DetourCase{"AxisAligned", kBlock, {-40.0f, 0.0f, 3.0f}, {40.0f, 0.0f, -2.0f}},
                      DetourCase{"Turned",
                                 {{0.0f, 2.5f, 0.0f}, {16.0f, 3.0f, 4.0f}, 30.0f},
                                 {-30.0f, 0.0f, 0.0f},
                                 {30.0f, 0.0f, 0.0f}},
                      DetourCase{"TurnedLowBox",
                                 {{0.0f, 0.4f, 0.0f}, {3.0f, 0.4f, 18.0f}, -20.0f},
                                 {-25.0f, 0.0f, 5.0f},
                                 {25.0f, 0.0f, -5.0f}}),
    testing_support::CaseName());

struct NoPathCase {
  const char* name;
  Vec3 start;
  Vec3 goal;
};

class NavMeshNoPathTest : public NavMeshTest, public ::testing::WithParamInterface<NoPathCase> {};

// The path comes in with corners already in it, so a query that fails without clearing its output
// is caught.
TEST_P(NavMeshNoPathTest, GivesNoCornersAndFalse) {
  ASSERT_TRUE(mesh.Build(testing_support::PlaneWithBlock()));
  NavMeshPath path;
  path.corners = {Vec3(1.0f), Vec3(2.0f)};  // left from an earlier query
  EXPECT_FALSE(mesh.CalculatePath(GetParam().start, GetParam().goal, path));
  EXPECT_TRUE(path.corners.empty());
}

// Used as a path's goal below and as a vertex height in the bad build inputs.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// The ends that are off the mesh miss it by about 8 m or more, too far to be snapped onto it. The
// other end of each query is a good one, so the failure can only come from the end the case is
// named after.
INSTANTIATE_TEST_SUITE_P(
    Ends, NavMeshNoPathTest,
    ::testing::Values(NoPathCase{"GoalInsideTheBlock", {-40.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}},
                      NoPathCase{"GoalBesideThePlane", {-40.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 60.0f}},
                      NoPathCase{
                          "GoalHighAboveThePlane", {-40.0f, 0.0f, 0.0f}, {30.0f, 8.0f, 30.0f}},
                      NoPathCase{"StartBesideThePlane", {-60.0f, 0.0f, 0.0f}, {30.0f, 0.0f, 30.0f}},
                      NoPathCase{"GoalNotANumber", {-40.0f, 0.0f, 0.0f}, {kNaN, 0.0f, 0.0f}}),
    testing_support::CaseName());

TEST_F(NavMeshTest, EndsJustOffTheMeshSnapToItsNearestPoint) {
  ASSERT_TRUE(mesh.Build(testing_support::PlaneWithBlock()));
  NavMeshPath path;
  // The mesh stops a car radius short of the plane's edge at x = 50, and
  // a car's pivot rides above the road.
  ASSERT_TRUE(mesh.CalculatePath({-40.0f, 0.6f, -40.0f}, {50.0f, 0.6f, 30.0f}, path));
  const Vec3& end = path.corners.back();
  EXPECT_GT(end.x, 50.0f - kRadius - 0.5f);
  // The upper bound has no slack: an end beyond it would let the car hang over the edge. The half
  // metre allowed below it is for the mesh's edge falling short by a few cells.
  EXPECT_LE(end.x, 50.0f - kRadius);
  EXPECT_NEAR(end.z, 30.0f, 0.01f);
  EXPECT_NEAR(end.y, 0.0f, 0.25f);
}

// Both rectangles go into a single build, with a 20 m gap between them, so they are parts of one
// mesh and only the missing connection can stop the path.
TEST_F(NavMeshTest, DisconnectedIslandsHaveNoPathBetweenThem) {
  NavMeshBuildInput input;
  input.AddRectangle({-50.0f, 0.0f, -20.0f}, {-10.0f, 0.0f, 20.0f});
  input.AddRectangle({10.0f, 0.0f, -20.0f}, {50.0f, 0.0f, 20.0f});
  ASSERT_TRUE(mesh.Build(input));

  NavMeshPath path;
  EXPECT_TRUE(mesh.CalculatePath({-40.0f, 0.0f, -10.0f}, {-20.0f, 0.0f, 10.0f}, path))
      << "within one island";
  // `path` still holds the corners of the query above, so the emptiness check also shows that they
  // were cleared.
  EXPECT_FALSE(mesh.CalculatePath({-30.0f, 0.0f, 0.0f}, {30.0f, 0.0f, 0.0f}, path));
  EXPECT_TRUE(path.corners.empty());
}

struct ClimbCase {
  const char* name;
  float rise;   // of the upper level over the lower one, m
  float slope;  // of the ramp between them, degrees; 90 is a plain step
  bool joined;
};

class NavMeshClimbTest : public NavMeshTest, public ::testing::WithParamInterface<ClimbCase> {};

// Lays a lower level ending at x = 0 and an upper one starting at x = run, with a ramp between
// them unless the case is a plain step, and asks for a path from 20 m before the edge to 20 m past
// it.
TEST_P(NavMeshClimbTest, LevelsJoinOnlyOverKerbsAndSlopesACarTakes) {
  const ClimbCase& c = GetParam();
  // The ramp's length on the ground: HillRoad rises 3 m at 20 degrees, which takes about 8.2 m. A
  // step has no length, so the upper level starts right at the lower one's edge.
  const float run = c.slope < 90.0f ? c.rise / std::tan(glm::radians(c.slope)) : 0.0f;
  NavMeshBuildInput input;
  input.AddRectangle({-30.0f, 0.0f, -15.0f}, {0.0f, 0.0f, 15.0f});
  input.AddRectangle({run, c.rise, -15.0f}, {run + 30.0f, c.rise, 15.0f});
  if (run > 0.0f) {
    // The ramp's four corners, named in order round its edge. Both triangles start from a and keep
    // that order, so they face upwards and share the diagonal a-e.
    const Vec3 a{0.0f, 0.0f, -15.0f}, b{0.0f, 0.0f, 15.0f};
    const Vec3 e{run, c.rise, 15.0f}, f{run, c.rise, -15.0f};
    input.AddTriangle(a, b, e);
    input.AddTriangle(a, e, f);
  }
  ASSERT_TRUE(mesh.Build(input));

  NavMeshPath path;
  // Compared with `joined` both ways: a path up the steep bank is as much a failure as no path
  // over the kerb.
  EXPECT_EQ(mesh.CalculatePath({-20.0f, 0.0f, 0.0f}, {run + 20.0f, c.rise, 0.0f}, path), c.joined);
}

// The steps try the climb limit from both sides, and the ramps do the same for the 30 degree slope
// limit.
INSTANTIATE_TEST_SUITE_P(Levels, NavMeshClimbTest,
                         ::testing::Values(ClimbCase{"Kerb", 0.25f, 90.0f, true},
                                           ClimbCase{"KneeHighStep", 0.6f, 90.0f, false},
                                           ClimbCase{"HillRoad", 3.0f, 20.0f, true},
                                           ClimbCase{"SteepBank", 6.0f, 45.0f, false}),
                         testing_support::CaseName());

TEST_F(NavMeshTest, SamplePositionFindsTheNearestMeshPointWithinTheDistance) {
  Vec3 onMesh{-7.0f};
  EXPECT_FALSE(mesh.SamplePosition({10.0f, 0.0f, 10.0f}, onMesh, 5.0f)) << "not built yet";
  ASSERT_TRUE(mesh.Build(testing_support::PlaneWithBlock()));

  // The mesh lies about 1.5 m straight below the point, within the 2 m allowed.
  ASSERT_TRUE(mesh.SamplePosition({20.0f, 1.5f, 30.0f}, onMesh, 2.0f));
  ExpectOnSurfaceAt(onMesh, {20.0f, 0.0f, 30.0f});

  // A value no query here would produce, so a failed call that writes to its output shows up in
  // the comparison below.
  const Vec3 untouched{-7.0f};
  onMesh = untouched;
  EXPECT_FALSE(mesh.SamplePosition({60.0f, 0.0f, 30.0f}, onMesh, 5.0f)) << "the edge is 11 m away";
  EXPECT_FALSE(mesh.SamplePosition({0.0f, 0.0f, 0.0f}, onMesh, 5.0f)) << "inside the block";
  // The point itself is on the mesh; the negative distance alone makes the query fail.
  EXPECT_FALSE(mesh.SamplePosition({20.0f, 0.0f, 30.0f}, onMesh, -1.0f));
  EXPECT_EQ(onMesh, untouched);

  // The same point as in the failed query above, now with a reach that covers the 11 m.
  ASSERT_TRUE(mesh.SamplePosition({60.0f, 0.0f, 30.0f}, onMesh, 15.0f));
  EXPECT_NEAR(onMesh.x, 50.0f - kRadius, 0.5f);
  EXPECT_NEAR(onMesh.z, 30.0f, 0.01f);
  // Off centre on purpose: from z = 2 the block's +z side is the nearest, so there is a single
  // best answer.
  ASSERT_TRUE(mesh.SamplePosition({0.0f, 0.0f, 2.0f}, onMesh, 20.0f));
  // Measured to the footprint already grown by the car radius, so anything above 0 is room for the
  // whole car.
  const float offBlock = testing_support::DistanceToBox(onMesh, kBlock, kRadius);
  EXPECT_GT(offBlock, 0.0f) << "a car there would overlap the block";
  EXPECT_LT(offBlock, 1.5f) << "a nearer point of the mesh was passed over";
}

struct BadInputCase {
  const char* name;
  NavMeshBuildInput input;
  std::string error;
};

// Takes the input by value and returns the changed copy, so a case can be written as one
// expression inside Values(). The change is a plain function pointer, so the lambdas passed in
// cannot capture anything.
NavMeshBuildInput With(NavMeshBuildInput input, void (*change)(NavMeshBuildInput&)) {
  change(input);
  return input;
}

class NavMeshBadInputTest : public NavMeshTest,
                            public ::testing::WithParamInterface<BadInputCase> {};

TEST_P(NavMeshBadInputTest, IsLoggedAndLeavesTheMeshEmpty) {
  // A good mesh is built first, so that the failing build has something to drop.
  ASSERT_TRUE(mesh.Build(testing_support::Plane(60.0f)));
  // From here on the log holds only what the failing build writes, and it must be exactly one
  // line.
  h.log->Clear();

  EXPECT_FALSE(mesh.Build(GetParam().input));
  EXPECT_FALSE(mesh.IsBuilt()) << "the earlier mesh must not survive a failed build";
  EXPECT_EQ(h.log->ErrorLines(), std::vector<std::string>{GetParam().error});
  NavMeshPath path;
  EXPECT_FALSE(mesh.CalculatePath({0.0f, 0.0f, 0.0f}, {10.0f, 0.0f, 10.0f}, path));
  Vec3 onMesh;
  EXPECT_FALSE(mesh.SamplePosition({0.0f, 0.0f, 0.0f}, onMesh, 5.0f));
}

// The start of the message for every failed build; the cases add the reason.
const std::string kNotBuilt = "Navigation mesh not built: ";

// A plane has 4 vertices and 6 indices, so dropping one index leaves 5, and an index of 4 is one
// past the last vertex. The 1500 m plane spans 5000 cells of 0.3 m, while 4096 of them cover about
// 1229 m. The 2 m plane vanishes because a car radius is taken off along both edges.
INSTANTIATE_TEST_SUITE_P(
    Inputs, NavMeshBadInputTest,
    ::testing::Values(
        BadInputCase{"Empty", {}, kNotBuilt + "there are no drivable triangles"},
        BadInputCase{"ObstaclesOnly",
                     With({}, [](NavMeshBuildInput& i) { i.obstacles.push_back(kBlock); }),
                     kNotBuilt + "there are no drivable triangles"},
        BadInputCase{
            "HalfATriangle",
            With(testing_support::Plane(60.0f), [](NavMeshBuildInput& i) { i.indices.pop_back(); }),
            kNotBuilt + "the index count 5 is not a multiple of 3"},
        BadInputCase{
            "IndexPastTheVertices",
            With(testing_support::Plane(60.0f), [](NavMeshBuildInput& i) { i.indices[4] = 4; }),
            kNotBuilt + "index 4 is out of range (4 vertices)"},
        BadInputCase{"VertexNotANumber",
                     With(testing_support::Plane(60.0f),
                          [](NavMeshBuildInput& i) { i.vertices[2].y = kNaN; }),
                     kNotBuilt + "a vertex is not a finite number"},
        BadInputCase{"InsideOutObstacle",
                     With(testing_support::Plane(60.0f),
                          [](NavMeshBuildInput& i) {
                            // This box is well formed, so the error has to name the second one,
                            // counted from 0 as obstacle 1.
                            i.AddBox({0.0f, 0.0f, 0.0f}, {5.0f, 2.0f, 5.0f});
                            // The minimum x of 5 lies above the maximum of 0, which makes the
                            // box's size along x negative.
                            i.AddBox({5.0f, 0.0f, 5.0f}, {0.0f, 2.0f, 8.0f});
                          }),
                     kNotBuilt + "obstacle 1 has a non-finite or negative size"},
        BadInputCase{"ZeroCellSize",
                     With(testing_support::Plane(60.0f),
                          [](NavMeshBuildInput& i) { i.settings.cellSize = 0.0f; }),
                     kNotBuilt + "the cell size must be above 0"},
        BadInputCase{"VerticalSlopeLimit",
                     With(testing_support::Plane(60.0f),
                          [](NavMeshBuildInput& i) { i.settings.maxSlope = 90.0f; }),
                     kNotBuilt + "the max slope must be between 0 and 90"},
        BadInputCase{"TooLargeForOneTile", testing_support::Plane(1500.0f),
                     kNotBuilt + "the surfaces span 5000 x 5000 cells; one tile holds at most "
                                 "4096 a side"},
        BadInputCase{"NarrowerThanACar", testing_support::Plane(2.0f),
                     kNotBuilt +
                         "no drivable area is left once the agent radius and the obstacles are "
                         "taken off"},
        BadInputCase{
            "Wall",
            With({},
                 [](NavMeshBuildInput& i) {
                   // All three points have z = 0, so seen from above the triangle is a line
                   // without any depth.
                   i.AddTriangle({0.0f, 0.0f, 0.0f}, {0.0f, 9.0f, 0.0f}, {20.0f, 9.0f, 0.0f});
                 }),
            kNotBuilt + "the surfaces are less than a cell across"},
        BadInputCase{
            "AllTooSteep",
            With({},
                 [](NavMeshBuildInput& i) {
                   // 35 degrees, over the 30 a car takes.
                   const float rise = 20.0f * std::tan(glm::radians(35.0f));
                   // Over 20 m the surface climbs about 14 m. The two triangles make one tilted 20
                   // x 20 m square, large enough that only its slope can rule it out.
                   i.AddTriangle({0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 20.0f}, {20.0f, rise, 20.0f});
                   i.AddTriangle({0.0f, 0.0f, 0.0f}, {20.0f, rise, 20.0f}, {20.0f, rise, 0.0f});
                 }),
            kNotBuilt + "no drivable area is left once the agent radius and the obstacles are "
                        "taken off"}),
    testing_support::CaseName());

}  // namespace
