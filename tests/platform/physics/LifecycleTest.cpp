// Bodies and colliders leaving and joining the world, placements moved by
// game code, compound shapes that change, and a steady step that allocates
// nothing.

#include <gtest/gtest.h>

#include <BulletDynamics/Dynamics/btRigidBody.h>
#include <LinearMath/btAlignedAllocator.h>

#include <atomic>
#include <cstdlib>
#include <functional>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Runtime.h"
#include "tests/platform/physics/PhysicsFixture.h"

namespace {

// Reset and read by measure() around a run of steps. Atomic because operator new can be called
// from whatever thread happens to allocate.
std::atomic<long> gHeapAllocations{0};
std::atomic<long> gBulletAllocations{0};

// Shared by the two throwing forms of operator new. malloc(0) may return null, so a size of 0 is
// raised to 1; a null result then means memory ran out, which a throwing new must report as
// bad_alloc.
void* CountedMalloc(std::size_t size) {
  if (void* p = std::malloc(size != 0 ? size : 1)) return p;
  throw std::bad_alloc();
}
// Installed as Bullet's allocator during measure(). It calls malloc directly, so Bullet's blocks
// do not also count in gHeapAllocations and the two totals stay separate.
void* CountBulletAlloc(size_t size) {
  ++gBulletAllocations;
  return std::malloc(size);
}
// May receive blocks Bullet took before the swap, and Bullet's default free may later receive
// blocks taken during it. That works because both sides use malloc and free.
void FreeBullet(void* memory) {
  std::free(memory);
}

}  // namespace

// Every heap allocation of this test program is counted (the steady step
// must make none). Not inlined, so the compiler pairs each new with its
// delete rather than with malloc and free.
[[gnu::noinline]] void* operator new(std::size_t size) {
  ++gHeapAllocations;
  return CountedMalloc(size);
}
[[gnu::noinline]] void* operator new[](std::size_t size) {
  ++gHeapAllocations;
  return CountedMalloc(size);
}
[[gnu::noinline]] void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  ++gHeapAllocations;
  // The nothrow forms hand a failed allocation back as null, so they bypass CountedMalloc, which
  // would throw out of a noexcept function.
  return std::malloc(size != 0 ? size : 1);
}
[[gnu::noinline]] void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  ++gHeapAllocations;
  return std::malloc(size != 0 ? size : 1);
}
[[gnu::noinline]] void operator delete(void* memory) noexcept {
  std::free(memory);
}
[[gnu::noinline]] void operator delete[](void* memory) noexcept {
  std::free(memory);
}
[[gnu::noinline]] void operator delete(void* memory, std::size_t) noexcept {
  std::free(memory);
}
[[gnu::noinline]] void operator delete[](void* memory, std::size_t) noexcept {
  std::free(memory);
}
[[gnu::noinline]] void operator delete(void* memory, const std::nothrow_t&) noexcept {
  std::free(memory);
}
[[gnu::noinline]] void operator delete[](void* memory, const std::nothrow_t&) noexcept {
  std::free(memory);
}

namespace physics_test {
namespace {

using Lines = std::vector<std::string>;

// Follows one ball through rest, removal and return. The calls after each SetActive run without a
// step in between, so they check that the world changes at once and not at the next step.
TEST_F(PhysicsFixture, ADeactivatedBodyLeavesTheWorldAndComesBackWhereItsObjectIs) {
  Lines lines;
  Box("floor", Vec3(0, -0.5f, 0), Vec3(20, 1, 20));
  Trigger("zone", Vec3(0, 0.5f, 0), Vec3(3, 1, 3)).AddComponent<Recorder>(lines);
  Rigidbody& ball = Ball("ball", Vec3(0, 0.5f, 0));
  h.RunSeconds(1);
  RaycastHit hit;
  // The resting ball and the zone both have their top at y = 1, so triggers are ignored to leave
  // the ball as the one nearest hit.
  ASSERT_TRUE(
      RayDown(Vec3(0, 10, 0), hit, 100.0f, platform::kAllLayers, platform::QueryTriggers::Ignore));
  EXPECT_EQ(hit.collider->name(), "ball");
  EXPECT_EQ(lines, (Lines{"zone entered ball"}));

  ball.gameObject().SetActive(false);
  EXPECT_EQ(ball.bulletBody(), nullptr);
  ASSERT_TRUE(
      RayDown(Vec3(0, 10, 0), hit, 100.0f, platform::kAllLayers, platform::QueryTriggers::Ignore));
  EXPECT_EQ(hit.collider->name(), "floor") << "nothing hits it";
  // The new place is in mid-air above the floor: a body still being simulated would fall from
  // there during the next second.
  ball.transform().SetPosition(Vec3(5, 3, 0));
  h.RunSeconds(1);
  EXPECT_EQ(ball.transform().position(), Vec3(5, 3, 0)) << "it does not move while away";
  EXPECT_EQ(lines, (Lines{"zone entered ball"})) << "its trigger pair ended without a word";

  ball.gameObject().SetActive(true);
  ASSERT_TRUE(RayDown(Vec3(5, 10, 0), hit));
  EXPECT_EQ(hit.collider->name(), "ball");
  // The centre is at y = 3 and the radius is 0.5, so the ray meets the ball at 3.5.
  EXPECT_NEAR(hit.point.y, 3.5f, 1e-3f) << "back at the object's placement";
  EXPECT_EQ(ball.velocity(), Vec3(0));
  // From y = 3 down to 0.5 takes about 0.7 s, which leaves more than a second to settle one radius
  // above the floor.
  h.RunSeconds(2);
  EXPECT_NEAR(ball.position().x, 5.0f, 1e-3f);
  EXPECT_NEAR(ball.position().y, 0.5f, 0.02f);
}

// Writes transforms directly, once through a parent and once on a moving body, and expects the
// next step to carry them into the physics world.
TEST_F(PhysicsFixture, PlacementsMovedByGameCodeAreFollowed) {
  GameObject& base = h.Create("base");
  GameObject& wall = Box("wall", Vec3(0, 1, 0), Vec3(1, 2, 1), &base);
  Rigidbody& drifter = Ball("drifter", Vec3(-20, 5, 0), 1.0f, false);
  h.RunFrames(1);
  drifter.SetVelocity(Vec3(1, 0, 0));

  base.transform().SetPosition(Vec3(4, 0, 0));  // the static wall moves with its parent
  drifter.transform().SetPosition(Vec3(-10, 5, 0));
  h.RunFrames(1);
  RaycastHit hit;
  // The wall's old place must be empty; a stale static shape would still be hit here.
  EXPECT_FALSE(RayDown(Vec3(0, 10, 0), hit));
  ASSERT_TRUE(RayDown(Vec3(4, 10, 0), hit));
  EXPECT_EQ(hit.collider->name(), "wall");
  // The wall is 2 m high and centred at y = 1, so its top is at 2 and the ray from 10 travels 8 m.
  EXPECT_NEAR(hit.distance, 8.0f, 1e-3f);
  // One step at 1 m/s adds 0.02 m to the new x of -10. Moving the transform replaces the position
  // but must keep the velocity.
  EXPECT_NEAR(drifter.position().x, -10.0f + 0.02f, 1e-4f) << "put there, still moving";
  EXPECT_NEAR(drifter.velocity().x, 1.0f, 1e-5f);

  wall.transform().SetLocalEulerAngles(Vec3(0, 0, 90));  // lying down: 2 m wide, 1 m high
  h.RunFrames(1);
  // Lying down, the wall spans x = 3 to 5 with its top at 1.5. Upright it ended at x = 4.5, so a
  // ray at 4.9 hits only if the rotation was followed.
  ASSERT_TRUE(RayDown(Vec3(4.9f, 10, 0), hit));
  EXPECT_NEAR(hit.distance, 8.5f, 1e-3f);
}

TEST_F(PhysicsFixture, TheCompoundFollowsCollidersAddedEnabledAndDisabledUnderTheBody) {
  GameObject& car = h.Create("car");
  Rigidbody& body = car.AddComponent<Rigidbody>();
  body.useGravity = false;
  Box("chassis", Vec3(0), Vec3(2, 1, 4), &car);
  h.RunFrames(1);
  body.SetVelocity(Vec3(1, 0, 0));
  // Added while the body is already moving, so the compound has to be changed without losing the
  // velocity of 1 m/s.
  GameObject& wing = Box("wing", Vec3(0, 0, 4), Vec3(1, 1, 1), &car);
  auto* wingCollider = wing.GetComponent<Collider>();

  // Casts from 10 m above the wing's current position, so it keeps aiming at the wing as the car
  // moves. A miss gives null.
  auto hitUnderWing = [&]() -> Collider* {
    RaycastHit hit;
    const Vec3 above = wing.transform().position() + Vec3(0, 10, 0);
    return RayDown(above, hit, 20.0f) ? hit.collider : nullptr;
  };
  h.RunFrames(10);
  EXPECT_EQ(hitUnderWing(), wingCollider);
  EXPECT_EQ(wingCollider->attachedRigidbody(), &body);
  EXPECT_NEAR(wing.transform().position().x, 10 * 0.02f, 1e-4f) << "it moves with the body";
  // The chassis has volume 8 at z = 0 and the wing volume 1 at z = 4, which puts the centre near
  // 4/9.
  EXPECT_GT(body.worldCenterOfMass().z, 0.0f) << "the wing's volume counts";

  // No frame runs between the switches and the checks, so the shape, the attached body and the
  // centre of mass must all be updated within SetEnabled.
  wingCollider->SetEnabled(false);
  EXPECT_EQ(hitUnderWing(), nullptr);
  EXPECT_EQ(wingCollider->attachedRigidbody(), nullptr);
  EXPECT_NEAR(body.worldCenterOfMass().z, 0.0f, 1e-4f);
  wingCollider->SetEnabled(true);
  EXPECT_EQ(hitUnderWing(), wingCollider);

  h.runtime.Destroy(&body);
  h.RunFrames(5);
  EXPECT_EQ(hitUnderWing(), wingCollider) << "without the body the colliders stay, static";
  EXPECT_EQ(wingCollider->attachedRigidbody(), nullptr);
  // The car was moving until its body was destroyed; from here on nothing may carry it further.
  const Vec3 parked = car.transform().position();
  h.RunFrames(5);
  EXPECT_EQ(car.transform().position(), parked);
}

TEST_F(PhysicsFixture, AMeshUnderABodyIsIgnoredWithAnErrorUntilTheBodyGoes) {
  GameObject& floor = MeshFloor("deck", 2.0f, 0.0f);
  Rigidbody& body = floor.AddComponent<Rigidbody>();
  // Being kinematic makes no difference: the mesh is still refused as long as a Rigidbody is above
  // it.
  body.isKinematic = true;
  RaycastHit hit;
  EXPECT_FALSE(RayDown(Vec3(0, 10, 0), hit));
  EXPECT_EQ(h.log->ErrorLines(),
            (std::vector<std::string>{
                "The triangle mesh collider on \"deck\" is under the Rigidbody of \"deck\"; "
                "meshes can only be static, so it is ignored"}));
  h.runtime.Destroy(&body);
  // Cast with no frame in between, so the mesh must already be back as a static collider.
  ASSERT_TRUE(RayDown(Vec3(0, 10, 0), hit));
  EXPECT_EQ(hit.collider->name(), "deck");
}

TEST_F(PhysicsFixture, BadMeshDataIsReportedAndIgnored) {
  GameObject& o = h.Create("broken");
  auto& mesh = o.AddComponent<MeshCollider>();
  mesh.vertices = {Vec3(0), Vec3(1, 0, 0), Vec3(0, 0, 1)};
  // Three indices are a whole triangle by count, but index 3 is past the last vertex, 2. The ray
  // below passes through the place where the triangle 0, 1, 2 would be, so a miss shows that
  // nothing was built.
  mesh.indices = {0, 1, 3};
  RaycastHit hit;
  EXPECT_FALSE(RayDown(Vec3(0.2f, 10, 0.2f), hit));
  EXPECT_EQ(h.log->ErrorLines(),
            (std::vector<std::string>{"The MeshCollider on \"broken\" has 3 vertices and 3 "
                                      "indices, which make no triangle list; it is ignored"}));
}

// Counts hooks without allocating.
class EntryCounter : public Component {
 public:
  // Plain integers, because the strings a Recorder builds would themselves show up in
  // gHeapAllocations.
  void OnVolumeEntered(Collider&) override { ++entries; }
  void OnVolumeLeft(Collider&) override { ++exits; }
  void OnImpact(const Collision&) override { ++impacts; }
  int entries = 0;
  int exits = 0;
  int impacts = 0;
};

// Runs each scene once to let buffers grow to their working size, then again with the counters on.
// The first scene must cost no allocation at all; the second, where pairs come and go, is held to
// zero only for operator new.
TEST_F(PhysicsFixture, StepsAllocateNothingOnceWarm) {
  // Resting bodies kept awake (as the vehicle package keeps its cars), one of
  // them inside a trigger; later a ball bouncing on an elastic road and a
  // kinematic shuttle through another trigger bring events every few steps.
  MeshFloor("road", 20.0f, 0.0f, 10).GetComponent<Collider>()->bounciness = 1.0f;
  std::vector<Rigidbody*> awake;
  for (int i = 0; i < 4; ++i) {
    // The balls stand at x = 0, 3, 6 and 9; only the first is within the pad, which reaches from x
    // = -1 to 1.
    awake.push_back(
        &Ball("resting" + std::to_string(i), Vec3(3.0f * static_cast<float>(i), 0.5f, 6)));
  }
  Trigger("pad", Vec3(0, 0.5f, 6), Vec3(2, 1, 2)).AddComponent<EntryCounter>();
  world.FixedStep(0.02f);
  // Sleeping bodies are skipped by much of the simulation, so letting them sleep would make the
  // measured steps prove too little.
  for (Rigidbody* b : awake) b->bulletBody()->forceActivationState(DISABLE_DEACTIVATION);
  // Steps the world directly, which leaves the rest of the frame out of the count, and casts a ray
  // after each step so that queries are measured too.
  auto steps = [&](int count, const std::function<void(int)>& before) {
    for (int i = 0; i < count; ++i) {
      before(i);
      world.FixedStep(0.02f);
      RaycastHit hit;
      RayDown(Vec3(1, 5, 1), hit);
    }
  };
  auto measure = [&](int count, const std::function<void(int)>& before) {
    btAlignedAllocSetCustom(&CountBulletAlloc, &FreeBullet);
    // Reset after the callback has been converted to a std::function by the caller, so that
    // conversion cannot add to the count; steps() then takes it by reference.
    gHeapAllocations = 0;
    gBulletAllocations = 0;
    steps(count, before);
    const long heap = gHeapAllocations;
    // Null pointers restore Bullet's default allocator. The heap count is already saved by then.
    btAlignedAllocSetCustom(nullptr, nullptr);
    return std::pair<long, long>(heap, gBulletAllocations);
  };
  auto nothing = [](int) {};
  steps(100, nothing);
  EXPECT_EQ(measure(100, nothing), (std::pair<long, long>(0, 0))) << "ours, Bullet's";

  Rigidbody& bouncer = Ball("bouncer", Vec3(-6, 2, -6));
  bouncer.GetComponent<Collider>()->bounciness = 1.0f;
  auto& impacts = bouncer.gameObject().AddComponent<EntryCounter>();
  auto& zone = Trigger("zone", Vec3(0, 1, 0), Vec3(2, 2, 2)).AddComponent<EntryCounter>();
  Rigidbody& shuttle = Ball("shuttle", Vec3(-4, 1, 0));
  shuttle.isKinematic = true;
  auto shuttleRuns = [&](int i) {
    // The phase runs from 0 to just under 2. At i = 25 it is 0.5 and x = 0, at 50 it is 1 and x =
    // 4, at 75 it is 1.5 and x = 0 again on the way back.
    const float phase = static_cast<float>(i % 100) / 50.0f;  // 2 s there and back
    shuttle.MovePosition(Vec3(phase < 1.0f ? -4 + 8 * phase : 12 - 8 * phase, 1, 0));
  };
  // 300 steps are three whole round trips, so the measured run starts again at x = -4 without a
  // jump, outside the zone.
  steps(300, shuttleRuns);
  const int entries = zone.entries;
  const int bounces = impacts.impacts;
  // Bullet makes a collision algorithm for each new pair; the layer adds nothing.
  EXPECT_EQ(measure(300, shuttleRuns).first, 0);
  // Three round trips cross the zone twice each, which makes 6 entries.
  EXPECT_EQ(zone.entries - entries, 6) << "the shuttle crossed the zone meanwhile";
  EXPECT_GT(impacts.impacts - bounces, 2) << "and the ball kept bouncing";
}

}  // namespace
}  // namespace physics_test
