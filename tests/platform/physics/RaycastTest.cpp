// Ray casts: the nearest hit, distance limits, layer masks, triggers and the
// ignored body.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Runtime.h"
#include "platform/physics/PhysicsVehicleRaycaster.h"
#include "tests/platform/physics/PhysicsFixture.h"

namespace physics_test {
namespace {

using platform::QueryTriggers;

// Seen from above: a trigger zone (top at 4), a crate on layer 8 (top at
// 1.5), the floor (top at 0).
struct RayScene : PhysicsFixture {
  // Along the ray from y = 10 the zone spans 4 to 2, the crate 1.5 to 0.5 and the floor starts at
  // 0, which gives hit distances of 6, 8.5 and 10.
  RayScene() {
    Box("floor", Vec3(0, -0.5f, 0), Vec3(20, 1, 20));
    Box("crate", Vec3(0, 1, 0), Vec3(1, 1, 1)).SetLayer(8);
    Trigger("zone", Vec3(0, 3, 0), Vec3(2, 2, 2));
  }
  std::string NameDown(float distance = 100.0f, uint32_t mask = platform::kAllLayers,
                       QueryTriggers triggers = QueryTriggers::UseGlobal) {
    RaycastHit hit;
    // A miss becomes the empty string, so hits and misses can be compared with one expected name.
    return RayDown(Vec3(0, 10, 0), hit, distance, mask, triggers) ? hit.collider->name() : "";
  }
};

TEST_F(RayScene, TheNearestHitGivesPointNormalDistanceAndCollider) {
  RaycastHit hit;
  // The direction has length 3 on purpose: the distance must still come out in metres, 4.5 from x
  // = -5 to the crate's face at -0.5, and not 1.5. At y = 1.2 the ray passes below the zone, which
  // starts at 2.
  ASSERT_TRUE(world.Raycast(Vec3(-5, 1.2f, 0.1f), Vec3(3, 0, 0), hit, 20.0f));
  EXPECT_EQ(hit.collider->name(), "crate");
  EXPECT_EQ(hit.rigidbody(), nullptr);
  EXPECT_NEAR(hit.point.x, -0.5f, 1e-3f);
  EXPECT_NEAR(hit.point.y, 1.2f, 1e-4f);
  EXPECT_NEAR(hit.point.z, 0.1f, 1e-4f);
  EXPECT_NEAR(hit.normal.x, -1.0f, 1e-4f);
  EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
  EXPECT_EQ(NameDown(), "zone");
  EXPECT_EQ(NameDown(100.0f, platform::kAllLayers, QueryTriggers::Ignore), "crate");
}

// One row of the filter table. The name becomes part of the test's name, so it must be unique and
// made of letters, digits or underscores.
struct RayCase {
  const char* name;
  float distance;
  uint32_t mask;
  bool globalTriggers;
  QueryTriggers triggers;
  const char* expected;  // empty: no hit
};

struct RayFilters : RayScene, ::testing::WithParamInterface<RayCase> {};

TEST_P(RayFilters, SelectWhatTheRayCanHit) {
  const RayCase& c = GetParam();
  // Set before the cast because UseGlobal reads it, while Ignore and Collide override it. Each row
  // gets a fresh fixture, so the setting does not leak into the next one.
  world.queriesHitTriggers = c.globalTriggers;
  EXPECT_EQ(NameDown(c.distance, c.mask, c.triggers), c.expected);
}

constexpr uint32_t kAll = platform::kAllLayers;
// All layer bits except bit 8, the crate's layer.
constexpr uint32_t kNoLayer8 = ~(1u << 8);

// The distances lie just either side of a surface: the zone's top is 6 m away, so 5.9 misses and
// 6.1 hits, and the floor is 10 m away, so 9.9 misses. The rows that aim at the floor must both
// mask out the crate and switch triggers off.
INSTANTIATE_TEST_SUITE_P(
    Cases, RayFilters,
    ::testing::Values(
        RayCase{"TriggersByDefault", 100, kAll, true, QueryTriggers::UseGlobal, "zone"},
        RayCase{"GlobalSwitchOff", 100, kAll, false, QueryTriggers::UseGlobal, "crate"},
        RayCase{"PerCallIgnore", 100, kAll, true, QueryTriggers::Ignore, "crate"},
        RayCase{"PerCallCollide", 100, kAll, false, QueryTriggers::Collide, "zone"},
        RayCase{"MaskWithoutTheCrate", 100, kNoLayer8, false, QueryTriggers::UseGlobal, "floor"},
        RayCase{"NoLayerAtAll", 100, 0, true, QueryTriggers::UseGlobal, ""},
        RayCase{"ShortOfTheZone", 5.9f, kAll, true, QueryTriggers::UseGlobal, ""},
        RayCase{"JustReachesTheZone", 6.1f, kAll, true, QueryTriggers::UseGlobal, "zone"},
        RayCase{"ShortOfTheFloor", 9.9f, kNoLayer8, false, QueryTriggers::UseGlobal, ""},
        RayCase{"ZeroDistance", 0, kAll, true, QueryTriggers::UseGlobal, ""},
        RayCase{"NegativeDistance", -10, kAll, true, QueryTriggers::UseGlobal, ""}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(RayScene, AZeroDirectionHitsNothing) {
  RaycastHit hit;
  // A zero vector has no direction to normalise, so the cast must fail and leave the hit without a
  // collider.
  EXPECT_FALSE(world.Raycast(Vec3(0, 10, 0), Vec3(0), hit, 100.0f));
  EXPECT_EQ(hit.collider, nullptr);
}

TEST_F(RayScene, RaycastAllReportsEachColliderOnceNearestFirst) {
  // Cells are 1.25 m wide, so a grid vertex lies exactly at x = 0, z = 0. Several triangles meet
  // under the ray, yet the road may appear only once in the result.
  MeshFloor("road", 5.0f, -2.0f, 8);  // a mesh the ray crosses on a shared triangle edge
  const std::vector<RaycastHit> hits = world.RaycastAll(Vec3(0, 10, 0), Vec3(0, -1, 0), 100.0f);
  std::vector<std::string> names;
  std::vector<float> distances;
  for (const RaycastHit& hit : hits) {
    names.push_back(hit.collider->name());
    distances.push_back(hit.distance);
  }
  EXPECT_EQ(names, (std::vector<std::string>{"zone", "crate", "floor", "road"}));
  // Stops the test here if the count is wrong, as the lines below index the list.
  ASSERT_EQ(distances.size(), 4u);
  EXPECT_NEAR(distances[0], 6.0f, 1e-3f);
  EXPECT_NEAR(distances[1], 8.5f, 1e-3f);
  EXPECT_NEAR(distances[2], 10.0f, 1e-3f);
  EXPECT_NEAR(distances[3], 12.0f, 1e-3f);
}

// A body with a solid part and a trigger part above the crate, its parts on
// different layers.
struct BodyRays : RayScene {
  BodyRays() {
    // Held around the whole car, with the builders' own scopes nested inside, so that the parts do
    // not wake until the body's fields are set and all of them are in place.
    platform::Runtime::BuildScope scope(h.runtime);
    GameObject& car = h.Create("car");
    car.transform().SetPosition(Vec3(0, 6, 0));
    car.SetLayer(3);
    body = &car.AddComponent<Rigidbody>();
    // Kinematic, so the car stays at y = 6 instead of falling onto the crate. From above, the ray
    // meets the sensor at 9, the roof at 7.25 and the chassis at 6.5.
    body->isKinematic = true;
    Box("roof", Vec3(0, 7, 0), Vec3(2, 0.5f, 2), &car).SetLayer(5);
    Box("chassis", Vec3(0, 6, 0), Vec3(2, 1, 4), &car);
    Trigger("sensor", Vec3(0, 8.5f, 0), Vec3(1, 1, 1), &car);
  }
  std::string Down(uint32_t mask, const Rigidbody* ignore = nullptr) {
    RaycastHit hit;
    if (!RayDown(Vec3(0, 10, 0), hit, 100.0f, mask, QueryTriggers::UseGlobal, ignore)) return "";
    // Checked on every hit made through this helper: the body in the hit must be the one its
    // collider is attached to, or null for both.
    EXPECT_EQ(hit.rigidbody(), hit.collider->attachedRigidbody());
    return hit.collider->name();
  }
  Rigidbody* body = nullptr;
};

TEST_F(BodyRays, PartsAreHitOnTheirOwnLayersAndTheIgnoredBodyIsSkippedWhole) {
  EXPECT_EQ(Down(kAll), "sensor");
  RaycastHit hit;
  ASSERT_TRUE(RayDown(Vec3(0, 10, 0), hit, 100.0f, kAll, QueryTriggers::Ignore));
  EXPECT_EQ(hit.collider->name(), "roof");
  EXPECT_EQ(hit.rigidbody(), body);
  EXPECT_NEAR(hit.distance, 10.0f - 7.25f, 1e-3f);
  // Down() uses the global setting, so from here on the sensor and the zone are both out of the
  // way.
  world.queriesHitTriggers = false;
  EXPECT_EQ(Down(~(1u << 5)), "chassis") << "the roof's own layer is masked out";
  EXPECT_EQ(Down(kAll, body), "crate") << "body, parts and its trigger skipped";
}

TEST_F(BodyRays, TheVehicleRaycasterSkipsTriggersAndItsChassis) {
  h.RunFrames(1);
  platform::PhysicsVehicleRaycaster caster(world, *body);
  btVehicleRaycaster::btVehicleRaycasterResult result;
  // Bullet's vehicle code passes two end points instead of a direction and a length. The global
  // switch is left on here, so the caster itself has to skip the zone and the sensor.
  void* object = caster.castRay(btVector3(0, 10, 0), btVector3(0, -10, 0), result);
  ASSERT_NE(object, nullptr);
  EXPECT_NEAR(result.m_hitPointInWorld.y(), 1.5f, 1e-3f) << "through the zone onto the crate";
  EXPECT_NEAR(result.m_hitNormalInWorld.y(), 1.0f, 1e-4f);
  // The fraction is of the whole segment: 8.5 m of the 20 m from y = 10 to -10, or 0.425.
  EXPECT_NEAR(result.m_distFraction, 8.5f / 20.0f, 1e-4f);
  // The floor ends at x = 10, so a ray at 30 meets nothing, and a miss is reported as null.
  EXPECT_EQ(caster.castRay(btVector3(30, 10, 0), btVector3(30, -10, 0), result), nullptr);
}

}  // namespace
}  // namespace physics_test
