// Trigger events with real physics: a body carrying colliders of various tags
// drives through a trigger volume.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/GameTags.h"
#include "platform/core/Runtime.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "tests/support/Harness.h"
#include "world/CustomEventOnTrigger.h"

namespace {

using game::CustomEventOnTrigger;
using platform::GameObject;
using platform::Rigidbody;
using platform::Vec3;

// The gate's listeners hold a reference to this object, so it has to outlive the runtime. The
// tests declare it before the harness, which makes it the last of the two to be destroyed.
struct Counts {
  int entered = 0;
  int left = 0;
};

// A 2 m trigger cube at the origin with the component, its lists bound to `counts`.
CustomEventOnTrigger& Gate(testing_support::Harness& h, Counts& counts) {
  // The listeners are bound before the scope closes and the component wakes, so activation meets
  // lists that are already set and has to leave them alone.
  platform::Runtime::BuildScope scope(h.runtime);
  GameObject& gate = h.Create("Gate");
  auto& box = gate.AddComponent<platform::BoxCollider>();
  box.size = Vec3(2.0f);
  box.isTrigger = true;
  auto& events = gate.AddComponent<CustomEventOnTrigger>();
  events.customEventOnTrigger.AddListener([&counts] { ++counts.entered; });
  events.onExitTrigger.AddListener([&counts] { ++counts.left; });
  return events;
}

// A body without gravity 5 m left of the gate, its sphere collider on the body's own
// object or on a child part.
Rigidbody& Body(testing_support::Harness& h, const std::string& bodyTag,
                const std::string& colliderTag, bool colliderOnPart) {
  platform::Runtime::BuildScope scope(h.runtime);
  GameObject& root = h.Create("Car");
  root.transform().SetPosition(Vec3(-5, 0, 0));
  root.SetTag(bodyTag);
  auto& body = root.AddComponent<Rigidbody>();
  // Without gravity the body stays at the height of the gate and moves in a straight line along x.
  body.useGravity = false;
  GameObject& holder = colliderOnPart ? h.Create("Chassis", &root.transform()) : root;
  if (colliderOnPart) holder.transform().SetLocalPosition(Vec3(0));
  // When the collider sits on the body's own object, this replaces the body's tag. The two tags
  // can therefore differ only with a separate part.
  holder.SetTag(colliderTag);
  holder.AddComponent<platform::SphereCollider>();
  return body;
}

// What counts is the tag of the collider's own object.
TEST(CustomEventOnTrigger, OnlyAColliderTaggedPlayerFiresEntryThenExitOnce) {
  struct Case {
    const char* label;
    const char* bodyTag;
    const char* colliderTag;
    bool onPart;
    int fires;
  };
  for (const Case& c :
       std::vector<Case>{{"player body", "Player", "Player", false, 1},
                         {"untagged body", "Untagged", "Untagged", false, 0},
                         {"cop body", "Cop", "Cop", false, 0},
                         {"finish body", "Finish", "Finish", false, 0},
                         {"player part", "Untagged", "Player", true, 1},
                         {"untagged part of a player", "Player", "Untagged", true, 0}}) {
    SCOPED_TRACE(c.label);
    Counts counts;
    testing_support::Harness h;
    h.runtime.AddModule<platform::PhysicsWorld>(h.runtime);
    // The tags are registered before Body gives them to its objects.
    game::RegisterGameTags(h.runtime);
    Gate(h, counts);
    Rigidbody& body = Body(h, c.bodyTag, c.colliderTag, c.onPart);
    h.RunFrames(1);
    body.SetVelocity(Vec3(5, 0, 0));

    // From x = -5 at 5 m/s, one second brings the body to the middle of the cube, which reaches
    // from -1 to 1.
    h.RunSeconds(1.0f);  // inside the gate by now
    EXPECT_NEAR(0.0f, body.position().x, 0.2f);
    EXPECT_EQ(c.fires, counts.entered);
    EXPECT_EQ(0, counts.left);
    // Another 1.5 s adds 7.5 m, well past the far face at x = 1. The entry count must not have
    // grown on the way.
    h.RunSeconds(1.5f);  // through and out
    EXPECT_EQ(c.fires, counts.entered);
    EXPECT_EQ(c.fires, counts.left);
    EXPECT_TRUE(h.log->ErrorLines().empty());
  }
}

TEST(CustomEventOnTrigger, ActivationCreatesMissingListsAndKeepsBoundOnes) {
  Counts counts;
  testing_support::Harness h;
  h.runtime.AddModule<platform::PhysicsWorld>(h.runtime);
  CustomEventOnTrigger* bare = nullptr;
  {
    platform::Runtime::BuildScope scope(h.runtime);
    bare = &h.Create("Bare").AddComponent<CustomEventOnTrigger>();
    // Inside the scope the component is not yet active, so its lists are still unset. They appear
    // when the scope closes.
    EXPECT_FALSE(bare->customEventOnTrigger.IsSet());
    EXPECT_FALSE(bare->onExitTrigger.IsSet());
  }
  EXPECT_TRUE(bare->customEventOnTrigger.IsSet());
  EXPECT_TRUE(bare->onExitTrigger.IsSet());
  // A list made on activation is set but empty, which is not the same as unset.
  EXPECT_EQ(0u, bare->customEventOnTrigger.Count());

  CustomEventOnTrigger& bound = Gate(h, counts);
  // A count of 1 shows that activation kept the listener bound in Gate and did not put a new list
  // in its place.
  EXPECT_EQ(1u, bound.customEventOnTrigger.Count());
  EXPECT_EQ(1u, bound.onExitTrigger.Count());
}

}  // namespace
