/*
 * Turns the contact manifolds Bullet holds after a step into hook calls, in two phases. Collect
 * reduces the manifolds to collider pairs, compares them with the pairs remembered from the step
 * before and queues one event per side; Deliver then walks that queue and calls the components.
 * Between the two, the new pairs have already become the remembered ones, so a Drop made by a
 * handler edits the list the next Collect compares with. A pair forgotten by Drop that still
 * touches after the next step counts as new.
 */
#include "platform/physics/PhysicsEvents.h"

#include <algorithm>
#include <functional>

#include <btBulletDynamicsCommon.h>

#include "platform/core/GameObject.h"
#include "platform/physics/BulletBridge.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace platform {

bool PhysicsEvents::InWorld(const Collider* c) const {
  return c != nullptr && c->world_ == &world_;
}

void PhysicsEvents::Collect(const btCollisionDispatcher& dispatcher) {
  auto keyLess = [](const PairKey& x, const PairKey& y) {
    if (x.a != y.a) return std::less<const Collider*>()(x.a, y.a);
    return std::less<const Collider*>()(x.b, y.b);
  };
  auto sortedLess = [&](const SortedPair& x, const SortedPair& y) {
    // Equal keys are ordered by index, so a lower_bound with index 0 lands on the first occurrence
    // of a key.
    if (!(x.key == y.key)) return keyLess(x.key, y.key);
    return x.index < y.index;
  };
  // The first index of `key` in the list behind `sorted`, or -1.
  auto find = [&](const std::vector<SortedPair>& sorted, const PairKey& key) -> int64_t {
    auto it = std::lower_bound(sorted.begin(), sorted.end(), SortedPair{key, 0}, sortedLess);
    return it != sorted.end() && it->key == key ? static_cast<int64_t>(it->index) : -1;
  };

  newPairs_.clear();
  const int manifolds = dispatcher.getNumManifolds();
  for (int i = 0; i < manifolds; ++i) {
    const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
    const int points = m->getNumContacts();
    // Bullet can keep a manifold whose points are all gone while the bounding boxes still overlap;
    // that is no contact.
    if (points == 0) continue;
    const btManifoldPoint& first = m->getContactPoint(0);
    // The first point speaks for the whole manifold: its child index picks the part when the
    // object is a body with several colliders.
    Collider* c0 = PhysicsWorld::ColliderOf(*m->getBody0(), first.m_index0);
    Collider* c1 = PhysicsWorld::ColliderOf(*m->getBody1(), first.m_index1);
    if (c0 == nullptr || c1 == nullptr) continue;
    const bool trigger = c0->isTrigger || c1->isTrigger;
    if (trigger) {
      // Bullet also keeps points that are still slightly apart, so having points is not enough for
      // a trigger.
      bool overlapping = false;
      for (int p = 0; p < points && !overlapping; ++p) {
        overlapping = m->getContactPoint(p).getDistance() < 0.0f;
      }
      if (!overlapping) continue;
    }
    // The key is put in address order so that (x, y) and (y, x) compare equal from one step to the
    // next, while first and second keep Bullet's order.
    const PairKey key =
        keyLess(PairKey{c0, c1}, PairKey{c1, c0}) ? PairKey{c0, c1} : PairKey{c1, c0};
    newPairs_.push_back(Pair{key, c0, c1, trigger, m});
  }
  newSortedPairs_.clear();
  for (size_t i = 0; i < newPairs_.size(); ++i) {
    newSortedPairs_.push_back(SortedPair{newPairs_[i].key, static_cast<uint32_t>(i)});
  }
  std::sort(newSortedPairs_.begin(), newSortedPairs_.end(), sortedLess);

  auto begins = [&](size_t i) {
    const PairKey& key = newPairs_[i].key;
    // Two colliders may share several manifolds. If a key sits at indexes 2 and 5, find returns 2,
    // so only index 2 can begin the pair.
    return find(newSortedPairs_, key) == static_cast<int64_t>(i) && find(sortedPairs_, key) < 0;
  };
  auto add = [&](EventKind kind, Collider* self, Collider* other) {
    Event& e = events_.emplace_back();
    e.kind = kind;
    e.self = self;
    e.other = other;
  };
  events_.clear();
  for (size_t i = 0; i < newPairs_.size(); ++i) {
    const Pair& p = newPairs_[i];
    if (!p.trigger || !begins(i)) continue;
    add(EventKind::Entered, p.first, p.second);
    add(EventKind::Entered, p.second, p.first);
  }
  for (const Pair& p : pairs_) {
    if (!p.trigger || find(newSortedPairs_, p.key) >= 0) continue;
    add(EventKind::Left, p.first, p.second);
    add(EventKind::Left, p.second, p.first);
  }
  for (size_t i = 0; i < newPairs_.size(); ++i) {
    // Impacts read the manifold, so they must be built here, before another step can change or
    // free it.
    if (!newPairs_[i].trigger && begins(i)) AddImpact(newPairs_[i]);
  }
  // The swap reuses both allocations. The manifold pointers now in pairs_ go stale with the next
  // step and must not be followed.
  pairs_.swap(newPairs_);
  sortedPairs_.swap(newSortedPairs_);
}

// Fills the event as the first collider sees it, then mirrors it for the second.
void PhysicsEvents::AddImpact(const Pair& pair) {
  const btPersistentManifold& m = *pair.manifold;
  Event& e0 = events_.emplace_back();
  e0.kind = EventKind::Impact;
  e0.self = pair.first;
  e0.other = pair.second;
  const int count = std::min(m.getNumContacts(), Collision::kMaxContacts);
  Vec3 mean(0.0f);
  for (int i = 0; i < count; ++i) {
    const btManifoldPoint& p = m.getContactPoint(i);
    ContactPoint& cp = e0.contacts[static_cast<size_t>(i)];
    cp.point = FromBullet((p.getPositionWorldOnA() + p.getPositionWorldOnB()) * 0.5f);
    cp.normal = FromBullet(p.m_normalWorldOnB);  // from body 1 towards body 0
    cp.separation = p.getDistance();
    mean += cp.point;
  }
  e0.contactCount = count;
  // count is at least 1, because Collect skips manifolds without points.
  mean /= static_cast<float>(count);
  // If the first collider moves at 10 m/s along X into a static one, it is told -10 and the static
  // one +10.
  e0.relativeVelocity =
      VelocityBeforeStep(*pair.second, mean) - VelocityBeforeStep(*pair.first, mean);

  Event e1 = e0;
  e1.self = pair.second;
  e1.other = pair.first;
  e1.relativeVelocity = -e0.relativeVelocity;
  for (int i = 0; i < count; ++i) e1.contacts[static_cast<size_t>(i)].normal *= -1.0f;
  // This push may move the storage of events_, so e0 must not be used after it.
  events_.push_back(std::move(e1));
}

// Velocity of the collider's material at a world point: the linear part plus spin times lever arm.
// By now the solver has changed a dynamic body's own velocity, so the values recorded before the
// step are used. Static colliders give zero.
Vec3 PhysicsEvents::VelocityBeforeStep(const Collider& c, const Vec3& point) const {
  const Rigidbody* b = c.attachedRigidbody();
  if (b == nullptr || b->body_ == nullptr) return Vec3(0.0f);
  if (b->kinematicInBullet_) {
    // Bullet gives a kinematic body the velocity of its move during the step.
    const btRigidBody& body = *b->body_;
    return FromBullet(
        body.getVelocityInLocalPoint(ToBullet(point) - body.getCenterOfMassPosition()));
  }
  return b->stepStartVelocity_ + Cross(b->stepStartAngularVelocity_, point - b->stepStartCenter_);
}

void PhysicsEvents::Deliver() {
  // The list stays put while handlers run: they cannot start a step.
  for (const Event& e : events_) {
    Collider* self = e.self.get();
    if (!InWorld(self)) continue;
    GameObject& own = self->gameObject();
    DeliverTo(e, own);
    // Fetched again, because the handlers just run may have destroyed the collider or taken it out
    // of the world.
    self = e.self.get();
    if (!InWorld(self)) continue;
    Rigidbody* body = self->attachedRigidbody();
    // A collider on a child object also reports to its body's object; when both are the same
    // object, it is told once.
    if (body != nullptr && &body->gameObject() != &own) DeliverTo(e, body->gameObject());
  }
  events_.clear();
}

void PhysicsEvents::DeliverTo(const Event& e, GameObject& target) {
  const Hook hook = e.kind == EventKind::Entered ? Hook::VolumeEntered
                    : e.kind == EventKind::Left  ? Hook::VolumeLeft
                                                 : Hook::Impact;
  // By index with the size read again: handlers may add components.
  for (size_t i = 0; i < target.components().size(); ++i) {
    Collider* self = e.self.get();
    Collider* other = e.other.get();
    // Checked before each component, so a handler that removes either collider or deactivates the
    // target ends the delivery for the components after it.
    if (!InWorld(self) || !InWorld(other) || !target.activeInHierarchy()) return;
    Component& component = *target.components()[i];
    if (!component.IsAlive() || (component.hooks() & Bit(hook)) == 0) continue;
    switch (e.kind) {
      case EventKind::Entered:
        component.OnVolumeEntered(*other);
        break;
      case EventKind::Left:
        component.OnVolumeLeft(*other);
        break;
      case EventKind::Impact: {
        Collision collision;
        collision.collider = other;
        collision.rigidbody = other->attachedRigidbody();
        collision.gameObject = &other->gameObject();
        collision.relativeVelocity = e.relativeVelocity;
        collision.contacts = e.contacts;
        collision.contactCount = e.contactCount;
        component.OnImpact(collision);
        break;
      }
    }
  }
}

// Erasing leaves the indexes in sortedPairs_ out of step with pairs_. That does no harm as long as
// Collect asks the old list only whether a key is present. Queued events stay; Deliver checks
// membership itself.
void PhysicsEvents::Drop(const Collider& c) {
  auto involves = [&c](const PairKey& k) { return k.a == &c || k.b == &c; };
  std::erase_if(pairs_, [&](const Pair& p) { return involves(p.key); });
  std::erase_if(sortedPairs_, [&](const SortedPair& p) { return involves(p.key); });
}

}  // namespace platform
