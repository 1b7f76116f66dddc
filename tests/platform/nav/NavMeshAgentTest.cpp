// Agents planning over the runtime's navigation mesh and walking their objects.

#include "platform/nav/NavMeshAgent.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/nav/NavMesh.h"
#include "tests/platform/nav/NavScenes.h"
#include "tests/support/Harness.h"

namespace {

using platform::GameObject;
using platform::NavMesh;
using platform::NavMeshAgent;
using platform::Vec3;
using testing_support::Harness;
using testing_support::kBlock;

// The radius comes from default build settings, and PlaneWithBlock() changes no setting, so this
// is also the clearance that the mesh under test was built with.
constexpr float kRadius = platform::NavMeshBuildSettings{}.agentRadius;
// A straight line from kWest to kEast would cross x = 0 at z = 0.5, well inside the block, so a
// route between them has to turn.
const Vec3 kWest{-40.0f, 0.0f, 3.0f};  // west of the block
const Vec3 kEast{40.0f, 0.0f, -2.0f};  // east of it: the way round turns beside it
const Vec3 kNorth{5.0f, 0.0f, 40.0f};

// Sums the legs between neighbouring corners. A list with no corner or just one has no leg and
// gives 0.
float PathLength(const std::vector<Vec3>& corners) {
  float total = 0.0f;
  for (size_t i = 1; i < corners.size(); ++i)
    total += platform::Distance(corners[i - 1], corners[i]);
  return total;
}

// Height is left out because the mesh may lie slightly off the surface it was built from; x and z
// have to agree to a centimetre.
void ExpectNearXZ(const Vec3& actual, const Vec3& expected) {
  EXPECT_NEAR(actual.x, expected.x, 0.01f);
  EXPECT_NEAR(actual.z, expected.z, 0.01f);
}

// Each test gets its own harness and a freshly built mesh, so paths, positions and log lines do
// not carry over from one test to the next.
class NavMeshAgentTest : public ::testing::Test {
 protected:
  // A fatal failure in SetUp() keeps the test body from running, so the tests can take a built
  // mesh for granted.
  void SetUp() override { ASSERT_TRUE(mesh.Build(testing_support::PlaneWithBlock())); }

  // The object is placed before the agent is added, so the component never sees it anywhere but at
  // its start.
  NavMeshAgent& AgentAt(const Vec3& position) {
    GameObject& car = h.Create("car");
    car.transform().SetPosition(position);
    return car.AddComponent<NavMeshAgent>();
  }
  // An agent that walks itself, on its way to kEast.
  NavMeshAgent& WalkerHeadingEast(float speed) {
    NavMeshAgent& agent = AgentAt(kWest);
    agent.updatePosition = true;
    agent.speed = speed;
    // EXPECT rather than ASSERT, because gtest's fatal checks can only return from a void function
    // and this one returns the agent.
    EXPECT_TRUE(agent.SetDestination(kEast));
    return agent;
  }

  // Must stay above `mesh`: members are initialised in declaration order, and the initialiser of
  // `mesh` adds the module to this harness's runtime.
  Harness h;
  NavMesh& mesh = h.runtime.AddModule<NavMesh>();
};

// No frame runs in this test, so the plan has to be complete by the time SetDestination() returns.
TEST_F(NavMeshAgentTest, SetDestinationPlansFromTheObjectAtOnce) {
  NavMeshAgent& agent = AgentAt(kWest + Vec3(0.0f, 0.6f, 0.0f));  // a car's pivot rides high
  EXPECT_FALSE(agent.hasPath());
  EXPECT_TRUE(std::isinf(agent.remainingDistance()));

  ASSERT_TRUE(agent.SetDestination(kEast));
  EXPECT_EQ(agent.destination(), kEast);
  ASSERT_TRUE(agent.hasPath());
  const std::vector<Vec3>& corners = agent.path().corners;
  // Start, at least one turn and goal; two corners would mean a straight line through the block.
  ASSERT_GE(corners.size(), 3u);
  ExpectNearXZ(corners.front(), kWest);
  EXPECT_NEAR(corners.front().y, 0.0f, 0.25f) << "corners lie on the mesh";
  ExpectNearXZ(corners.back(), kEast);
  EXPECT_FALSE(testing_support::PathCrossesBox(corners, kBlock, kRadius));
  // corners[0] is where the agent already stands, so it steers for the one after it.
  EXPECT_EQ(agent.steeringTarget(), corners[1]);
  // The agent measures from the object's pivot, 0.6 m above the first corner. Over a first leg of
  // about 30 m that adds less than a centimetre, well within the tolerance.
  EXPECT_NEAR(agent.remainingDistance(), PathLength(corners), 0.05f);
  EXPECT_TRUE(h.log->ErrorLines().empty());
}

TEST_F(NavMeshAgentTest, WalkerMovesAtItsSpeedAroundTheBlockAndStopsOnTheGoal) {
  NavMeshAgent& agent = WalkerHeadingEast(10.0f);
  // A copy, so that the planned corners stay at hand for comparison after the walk.
  const std::vector<Vec3> corners = agent.path().corners;
  const float before = agent.remainingDistance();
  // The furthest the walker may get in one frame; 50 frames make a second, so this is 0.2 m.
  const float step = 10.0f * h.frameSeconds;

  Vec3 last = agent.transform().position();
  bool crossed = false;
  bool tooFast = false;
  // Checks the stretch walked since the last call, not just the point reached, so cutting across a
  // corner of the block between two frames is noticed. The flags gather the result, so a bad walk
  // fails once at the end instead of once per frame.
  auto track = [&] {
    const Vec3 now = agent.transform().position();
    crossed = crossed || testing_support::SegmentCrossesBox(last, now, kBlock, kRadius);
    tooFast = tooFast || platform::Distance(last, now) > step + 1e-3f;
    last = now;
  };
  // Frames are run one at a time because track() compares neighbouring positions; a larger batch
  // would look like a jump.
  for (int frame = 0; frame < 50; ++frame) {
    h.RunFrames(1);
    track();
  }
  EXPECT_NEAR(before - agent.remainingDistance(), 10.0f, 0.05f) << "one second at 10 m/s";

  // The predicate calls track() as well, so the rest of the walk is held to the same two rules as
  // the first second.
  ASSERT_TRUE(h.RunUntil(
      [&] {
        track();
        return platform::Distance(agent.transform().position(), corners.back()) < 1e-4f;
      },
      1000));
  EXPECT_FALSE(crossed);
  EXPECT_FALSE(tooFast);
  // Half a second more, in which a walker that kept going would cover 5 m.
  h.RunFrames(25);
  EXPECT_EQ(agent.transform().position(), corners.back()) << "it stays on the goal";
  EXPECT_EQ(agent.remainingDistance(), 0.0f);
  EXPECT_EQ(agent.steeringTarget(), corners.back());
}

// Each case takes away one condition for walking and leaves the other two as a walker has them, so
// a failure points at the setting that was ignored.
struct StillCase {
  const char* name;
  bool updatePosition;
  bool stopped;
  float speed;
};

class NavMeshAgentStillTest : public NavMeshAgentTest,
                              public ::testing::WithParamInterface<StillCase> {};

// The settings are in place before SetDestination(), which still has to plan: they hold back the
// movement, not the route. Thirty frames at 10 m/s would otherwise carry the object 6 m.
TEST_P(NavMeshAgentStillTest, KeepsItsObjectAndItsPath) {
  NavMeshAgent& agent = AgentAt(kWest);
  agent.updatePosition = GetParam().updatePosition;
  agent.isStopped = GetParam().stopped;
  agent.speed = GetParam().speed;
  ASSERT_TRUE(agent.SetDestination(kEast));
  const std::vector<Vec3> corners = agent.path().corners;

  h.RunFrames(30);
  EXPECT_EQ(agent.transform().position(), kWest);
  EXPECT_EQ(agent.path().corners, corners);
  EXPECT_EQ(agent.steeringTarget(), corners[1]);
}

INSTANTIATE_TEST_SUITE_P(Agents, NavMeshAgentStillTest,
                         ::testing::Values(StillCase{"Stopped", true, true, 10.0f},
                                           StillCase{"SpeedZero", true, false, 0.0f},
                                           StillCase{"MovedByPhysics", false, false, 10.0f}),
                         testing_support::CaseName());

// SetDestination() is not called again after the halt, so the walker has to go on along the path
// it already had.
TEST_F(NavMeshAgentTest, StoppedWalkerResumesWhereItHalted) {
  NavMeshAgent& agent = WalkerHeadingEast(10.0f);
  h.RunFrames(10);
  agent.isStopped = true;
  const Vec3 halted = agent.transform().position();
  const float left = agent.remainingDistance();
  h.RunFrames(20);
  EXPECT_EQ(agent.transform().position(), halted);

  agent.isStopped = false;
  h.RunFrames(10);
  // Ten frames of 0.02 s at 10 m/s make 2 m, counted from the halt; the 20 stopped frames must add
  // nothing.
  EXPECT_NEAR(left - agent.remainingDistance(), 2.0f, 0.02f);
}

TEST_F(NavMeshAgentTest, CornersFollowTheDestinationAndTheObjectWhereverItWent) {
  NavMeshAgent& agent = AgentAt(kWest);
  ASSERT_TRUE(agent.SetDestination(kEast));
  // Replaces the first plan before any frame has run, so the new one starts at kWest too.
  ASSERT_TRUE(agent.SetDestination(kNorth));
  ExpectNearXZ(agent.path().corners.front(), kWest);
  ExpectNearXZ(agent.path().corners.back(), kNorth);
  EXPECT_EQ(agent.destination(), kNorth);

  // Physics carried the car well off the old route: the next plan starts from it.
  const Vec3 carried{-10.0f, 0.0f, -35.0f};
  agent.transform().SetPosition(carried);
  // The destination is the same as before, yet the call has to plan afresh. The straight line from
  // `carried` to kNorth passes x = -3 at z = 0, inside the block, so this route must bend as well.
  ASSERT_TRUE(agent.SetDestination(kNorth));
  ExpectNearXZ(agent.path().corners.front(), carried);
  ExpectNearXZ(agent.path().corners.back(), kNorth);
  EXPECT_FALSE(testing_support::PathCrossesBox(agent.path().corners, kBlock, kRadius));
}

// No frame runs here either: the steering target and the remaining distance have to be worked out
// from where the object stands when they are asked for.
TEST_F(NavMeshAgentTest, SteeringTargetKeepsUpWithAnObjectMovedByOthers) {
  NavMeshAgent& agent = AgentAt(kWest);
  ASSERT_TRUE(agent.SetDestination(kEast));
  const std::vector<Vec3> c = agent.path().corners;
  ASSERT_GE(c.size(), 4u) << "round the block: two corners beside it";

  agent.transform().SetPosition(c[1]);
  EXPECT_EQ(agent.steeringTarget(), c[2]) << "a corner reached is a corner passed";

  // Past the first turn, cutting it a little as a car does.
  const Vec3 pastTurn = platform::Lerp(c[1], c[2], 0.3f) + Vec3(0.5f, 0.6f, 0.0f);
  // The point lies 30% along the second leg, half a metre to its side and at pivot height, so the
  // agent has to recognise the leg without the object being exactly on it.
  agent.transform().SetPosition(pastTurn);
  EXPECT_EQ(agent.steeringTarget(), c[2]);
  // The legs from c[2] to the goal. The size check above guarantees at least one.
  const float rest = PathLength(std::vector<Vec3>(c.begin() + 2, c.end()));
  EXPECT_NEAR(agent.remainingDistance(), platform::Distance(pastTurn, c[2]) + rest, 1e-3f);
  EXPECT_EQ(agent.path().corners, c) << "following the object leaves the planned corners alone";
}

TEST_F(NavMeshAgentTest, UnreachableDestinationDropsTheOldPath) {
  NavMeshAgent& agent = AgentAt(kWest);
  ASSERT_TRUE(agent.SetDestination(kEast));
  // The block's centre is more than 10 m from any drivable point.
  EXPECT_FALSE(agent.SetDestination(kBlock.center));
  EXPECT_FALSE(agent.hasPath());
  EXPECT_TRUE(agent.path().corners.empty());
  EXPECT_TRUE(std::isinf(agent.remainingDistance()));
  // Without a path the target is the object's own position, so whatever steers by it is not sent
  // anywhere.
  EXPECT_EQ(agent.steeringTarget(), kWest);
  EXPECT_TRUE(h.log->ErrorLines().empty()) << "no route is an answer, not an error";
}

TEST_F(NavMeshAgentTest, ResetPathHaltsAWalker) {
  NavMeshAgent& agent = WalkerHeadingEast(10.0f);
  h.RunFrames(5);
  agent.ResetPath();
  const Vec3 halted = agent.transform().position();
  EXPECT_FALSE(agent.hasPath());
  h.RunFrames(10);
  EXPECT_EQ(agent.transform().position(), halted);
  // Only the route is dropped; the destination last asked for can still be read.
  EXPECT_EQ(agent.destination(), kEast);
}

struct InactiveCase {
  const char* name;
  bool disableComponent;  // otherwise the object is deactivated
};

class NavMeshAgentInactiveTest : public NavMeshAgentTest,
                                 public ::testing::WithParamInterface<InactiveCase> {};

TEST_P(NavMeshAgentInactiveTest, DoesNothingUntilActiveAgain) {
  NavMeshAgent& agent = WalkerHeadingEast(10.0f);
  const std::vector<Vec3> corners = agent.path().corners;
  // Both ways of switching off go through this one helper, so the same expectations hold for the
  // component and for its object.
  auto setActive = [&](bool on) {
    if (GetParam().disableComponent) {
      agent.SetEnabled(on);
    } else {
      agent.gameObject().SetActive(on);
    }
  };
  setActive(false);
  h.RunFrames(20);
  EXPECT_EQ(agent.transform().position(), kWest);
  // A refused call must change nothing: the old corners and the old destination are both still
  // there afterwards.
  EXPECT_FALSE(agent.SetDestination(kNorth));
  EXPECT_EQ(agent.path().corners, corners);
  EXPECT_EQ(agent.destination(), kEast);

  // No new destination is given; the walker sets off again on the path it kept.
  setActive(true);
  h.RunFrames(5);
  EXPECT_NE(agent.transform().position(), kWest);
}

INSTANTIATE_TEST_SUITE_P(Agents, NavMeshAgentInactiveTest,
                         ::testing::Values(InactiveCase{"DisabledAgent", true},
                                           InactiveCase{"InactiveObject", false}),
                         testing_support::CaseName());

// Does not use the fixture, whose SetUp() would build a mesh.
TEST(NavMeshAgentWithoutMesh, ReportsOnceAndHasNoPath) {
  for (bool addModule : {false, true}) {
    SCOPED_TRACE(addModule ? "module added, never built" : "no module");
    // A new harness for each pass gives an empty log, so the message is expected once in both.
    Harness h;
    if (addModule) h.runtime.AddModule<NavMesh>();
    NavMeshAgent& agent = h.Create("police").AddComponent<NavMeshAgent>();
    EXPECT_FALSE(agent.SetDestination(kEast));
    EXPECT_FALSE(agent.SetDestination(kEast));
    EXPECT_FALSE(agent.hasPath());
    // The whole log is compared, so the second failed call must not have added a line.
    EXPECT_EQ(
        h.log->ErrorLines(),
        std::vector<std::string>{"NavMeshAgent on \"police\" has no navigation mesh to plan on"});
  }
}

}  // namespace
