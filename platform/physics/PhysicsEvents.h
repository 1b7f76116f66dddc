#pragma once
// The physics world's hooks. After each step the trigger overlaps and
// contacts Bullet holds are compared with the latest step's: a trigger pair is
// overlapping while a point of it is at distance < 0, a contact is touching
// while it has a point. Internal to platform/physics.

#include <array>
#include <cstdint>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/physics/Collision.h"

class btCollisionDispatcher;
class btPersistentManifold;

namespace platform {

class Collider;
class GameObject;
class PhysicsWorld;

class PhysicsEvents {
 public:
  explicit PhysicsEvents(const PhysicsWorld& world) : world_(world) {}

  // Finds the pairs that began and ended in the latest step.
  void Collect(const btCollisionDispatcher& dispatcher);
  // VolumeEntered, then VolumeLeft, then Impact, to both sides of each pair.
  void Deliver();
  // Forgets the pairs of a collider that leaves the world or changes its
  // place in it.
  void Drop(const Collider& c);

 private:
  // A trigger overlap or a contact between two colliders, a < b.
  struct PairKey {
    const Collider* a = nullptr;
    const Collider* b = nullptr;
    friend bool operator==(const PairKey& x, const PairKey& y) = default;
  };
  struct Pair {
    PairKey key;
    Collider* first = nullptr;  // Bullet's order, so hooks run in a repeatable order
    Collider* second = nullptr;
    bool trigger = false;
    const btPersistentManifold* manifold = nullptr;  // valid during the scan only
  };
  // For lookups: keys in address order, each with its first index in the list.
  struct SortedPair {
    PairKey key;
    uint32_t index = 0;
  };
  enum class EventKind : uint8_t { Entered, Left, Impact };
  // Collected after the step, delivered once all are known: handlers may
  // destroy or deactivate anything.
  struct Event {
    EventKind kind = EventKind::Entered;
    Ref<Collider> self;
    Ref<Collider> other;
    Vec3 relativeVelocity{0.0f};
    std::array<ContactPoint, Collision::kMaxContacts> contacts{};
    int contactCount = 0;
  };

  bool InWorld(const Collider* c) const;
  void AddImpact(const Pair& pair);
  Vec3 VelocityBeforeStep(const Collider& c, const Vec3& point) const;
  void DeliverTo(const Event& e, GameObject& target);

  const PhysicsWorld& world_;
  // Pairs found after the latest step, in Bullet's manifold order, and
  // sorted for lookups.
  std::vector<Pair> pairs_;
  std::vector<SortedPair> sortedPairs_;
  std::vector<Pair> newPairs_;
  std::vector<SortedPair> newSortedPairs_;
  std::vector<Event> events_;
};

}  // namespace platform
