/*
 * Keeps a Bullet world in line with the collider and body components, steps it, and answers ray
 * queries. Joining only lists a component and queues it; Sync later works through the queues,
 * where Resolve decides how each collider is attached and Rebuild remakes the bodies. FixedStep
 * syncs, pushes object placements in, steps, writes the results back and then hands over to
 * PhysicsEvents, while queries sync first if anything is pending. Filters, rays and events get
 * from a Bullet object back to its component through the user index tag and the user pointer.
 */
#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <string>

#include <BulletCollision/CollisionDispatch/btInternalEdgeUtility.h>
#include <btBulletDynamicsCommon.h>

#include "platform/core/GameObject.h"
#include "platform/log/Log.h"
#include "platform/physics/BulletBridge.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsEvents.h"
#include "platform/physics/Rigidbody.h"

namespace platform {
namespace {

// Rays longer than this are cut here: beyond it float hit distances lose
// their centimetres.
constexpr float kMaxRayDistance = 100000.0f;

// Pairs combine their materials by the mean, so a default 0.6 meets a default
// 0.6 at 0.6 (Bullet's own rule multiplies).
btScalar MeanFriction(const btCollisionObject* a, const btCollisionObject* b) {
  return (a->getFriction() + b->getFriction()) * btScalar(0.5);
}
btScalar MeanRestitution(const btCollisionObject* a, const btCollisionObject* b) {
  return (a->getRestitution() + b->getRestitution()) * btScalar(0.5);
}

// Contacts on triangle meshes (flagged for it): a contact on an edge inside
// a flat road takes the road's normal. Bullet makes the mesh the second
// object of such contacts.
bool AdjustMeshEdges(btManifoldPoint& cp, const btCollisionObjectWrapper* other, int /*part0*/,
                     int /*index0*/, const btCollisionObjectWrapper* mesh, int part, int index) {
  // Kept to tell whether Bullet's correction changed the normal; if it did not, the contact points
  // still fit.
  const btVector3 before = cp.m_normalWorldOnB;
  btAdjustInternalEdgeContacts(cp, mesh, other, part, index);
  if (cp.m_normalWorldOnB == before ||
      other->getCollisionShape()->getShapeType() != SPHERE_SHAPE_PROXYTYPE) {
    return true;
  }
  // A sphere is touched where the corrected normal meets its centre; left at
  // the edge point, the push would set it spinning.
  const btScalar radius =
      static_cast<const btSphereShape*>(other->getCollisionShape())->getRadius();
  // Example: a sphere of radius 0.5 centred at height 0.45 with normal (0, 1, 0) and distance
  // -0.05 gets A at -0.05 and B at 0, the road surface.
  cp.m_positionWorldOnA = other->getWorldTransform().getOrigin() - cp.m_normalWorldOnB * radius;
  cp.m_positionWorldOnB = cp.m_positionWorldOnA - cp.m_normalWorldOnB * cp.getDistance();
  // Bullet recomputes the world points from these local ones in later steps, so they must change
  // too. They belong to the frame of the whole object, not of a compound's child.
  cp.m_localPointA =
      other->getCollisionObject()->getWorldTransform().invXform(cp.m_positionWorldOnA);
  cp.m_localPointB =
      mesh->getCollisionObject()->getWorldTransform().invXform(cp.m_positionWorldOnB);
  return true;
}

// The tag says which component type the user pointer holds, so it has to be checked before the
// pointer is cast.
bool IsOurs(const btCollisionObject& o) {
  return o.getUserIndex() == kColliderTag || o.getUserIndex() == kBodyTag;
}

}  // namespace

// Broadphase filtering: pairs the rules rule out never reach the narrowphase.
class PhysicsWorld::PairFilter : public btOverlapFilterCallback {
 public:
  explicit PairFilter(const PhysicsWorld& world) : world_(world) {}

  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
    const auto* a = static_cast<const btCollisionObject*>(p0->m_clientObject);
    const auto* b = static_cast<const btCollisionObject*>(p1->m_clientObject);
    if (a != nullptr && b != nullptr && IsOurs(*a) && IsOurs(*b)) return world_.ShouldPair(*a, *b);
    // Objects the vehicle package adds itself keep Bullet's group rule.
    return (p0->m_collisionFilterGroup & p1->m_collisionFilterMask) != 0 &&
           (p1->m_collisionFilterGroup & p0->m_collisionFilterMask) != 0;
  }

 private:
  const PhysicsWorld& world_;
};

// Our layer mask, triggers and the ignored body instead of Bullet's two-sided
// group filter; collects the nearest hit, or every hit.
class PhysicsWorld::RayCollector : public btCollisionWorld::RayResultCallback {
 public:
  RayCollector(const PhysicsWorld& world, const RayQuery& query, const btVector3& from,
               const btVector3& to, std::vector<RaycastHit>* all)
      : world_(world),
        query_(query),
        from_(from),
        to_(to),
        length_((to - from).length()),
        all_(all) {}

  // Runs per Bullet object, before the shape is tested. A standalone collider can be judged
  // completely here; a body only against `ignore`, since the layer belongs to the part hit, which
  // addSingleResult learns.
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    switch (o->getUserIndex()) {
      case kColliderTag:
        return world_.RayAccepts(*static_cast<const Collider*>(o->getUserPointer()), query_);
      case kBodyTag:
        return static_cast<const Rigidbody*>(o->getUserPointer()) != query_.ignore;
      default:
        return false;  // not a collider of ours: nothing to report
    }
  }

  // The returned fraction is where Bullet cuts the ray for the tests that follow. A rejected hit
  // returns the current value, so what lies behind it can still be found.
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& result,
                           bool normalInWorldSpace) override {
    const btCollisionObject& o = *result.m_collisionObject;
    // Compound children report their index as the triangle index.
    const int part =
        result.m_localShapeInfo != nullptr ? result.m_localShapeInfo->m_triangleIndex : -1;
    Collider* c = ColliderOf(o, part);
    // Standalone colliders passed this test in needsCollision; for a body the part is known only
    // now.
    if (c == nullptr || (o.getUserIndex() == kBodyTag && !world_.RayAccepts(*c, query_))) {
      return m_closestHitFraction;
    }
    btVector3 normal = normalInWorldSpace
                           ? result.m_hitNormalLocal
                           : o.getWorldTransform().getBasis() * result.m_hitNormalLocal;
    RaycastHit hit;
    hit.point = FromBullet(from_.lerp(to_, result.m_hitFraction));
    hit.normal = Normalized(FromBullet(normal));
    // A fraction of 0.25 on a 20 m ray gives 5 m.
    hit.distance = result.m_hitFraction * length_;
    hit.collider = c;
    if (all_ != nullptr) {
      all_->push_back(hit);
      // The fraction stays at 1 so that farther hits keep coming. m_collisionObject stays null
      // too, which means hasHit() says nothing in this mode.
      return m_closestHitFraction;
    }
    nearest_ = hit;
    m_collisionObject = &o;
    m_closestHitFraction = result.m_hitFraction;
    return result.m_hitFraction;
  }

  const RaycastHit& nearest() const { return nearest_; }

 private:
  const PhysicsWorld& world_;
  // Held by reference: the query must outlive the collector.
  const RayQuery& query_;
  btVector3 from_;
  btVector3 to_;
  btScalar length_;
  // Null when just the nearest hit is wanted.
  std::vector<RaycastHit>* all_;
  RaycastHit nearest_;
};

PhysicsWorld::PhysicsWorld(Runtime& /*runtime*/)
    : configuration_(std::make_unique<btDefaultCollisionConfiguration>()),
      dispatcher_(std::make_unique<btCollisionDispatcher>(configuration_.get())),
      broadphase_(std::make_unique<btDbvtBroadphase>()),
      solver_(std::make_unique<btSequentialImpulseConstraintSolver>()),
      filter_(std::make_unique<PairFilter>(*this)),
      world_(std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(),
                                                       solver_.get(), configuration_.get())),
      events_(std::make_unique<PhysicsEvents>(*this)) {
  // Set before any object joins, so that every pair is judged by our rules from the start.
  world_->getPairCache()->setOverlapFilterCallback(filter_.get());
  // Only awake objects get new bounds each step; we refresh the others when
  // they move.
  world_->setForceUpdateAllAabbs(false);
  world_->setGravity(ToBullet(gravity));
  // FixedStep compares the public field with this copy to notice a change.
  appliedGravity_ = gravity;
  // These three hooks are globals of Bullet, shared by all worlds in the process. The last one
  // runs only for objects flagged for custom material callbacks.
  gCalculateCombinedFrictionCallback = &MeanFriction;
  gCalculateCombinedRestitutionCallback = &MeanRestitution;
  gContactAddedCallback = &AdjustMeshEdges;
}

// Colliders go first, so RemoveBody finds none to queue again. Both calls clear world_ on the
// component, which keeps its destructor from calling back into a world that is gone.
PhysicsWorld::~PhysicsWorld() {
  while (!colliders_.empty()) RemoveCollider(*colliders_.back());
  while (!bodies_.empty()) RemoveBody(*bodies_.back());
}

// --- layers -------------------------------------------------------------------

void PhysicsWorld::IgnoreLayerCollision(int a, int b, bool ignore) {
  if (a < 0 || a >= kLayerCount || b < 0 || b >= kLayerCount) {
    log::Error("IgnoreLayerCollision: layers " + std::to_string(a) + " and " + std::to_string(b) +
               " must be 0-31; the matrix is unchanged");
    return;
  }
  // An unchanged setting returns early, which spares the refiltering of all objects.
  if (GetIgnoreLayerCollision(a, b) == ignore) return;
  const auto ua = static_cast<unsigned>(a);
  const auto ub = static_cast<unsigned>(b);
  if (ignore) {
    // The matrix is kept symmetric, because lookups read only the row of the first layer: ignoring
    // 3 and 5 sets bit 5 in row 3 and bit 3 in row 5.
    ignored_[ua] |= 1u << ub;
    ignored_[ub] |= 1u << ua;
  } else {
    ignored_[ua] &= ~(1u << ub);
    ignored_[ub] &= ~(1u << ua);
  }
  refilterAll_ = true;  // pairs already formed are judged again
}

bool PhysicsWorld::GetIgnoreLayerCollision(int a, int b) const {
  // A layer out of range counts as not ignored.
  if (a < 0 || a >= kLayerCount || b < 0 || b >= kLayerCount) return false;
  return (ignored_[static_cast<unsigned>(a)] >> static_cast<unsigned>(b) & 1u) != 0;
}

// --- membership ---------------------------------------------------------------

void PhysicsWorld::AddCollider(Collider& c) {
  // Only lists the collider. Its shape and its Bullet object are made when Sync resolves it, by
  // which time other components may have joined as well.
  c.world_ = this;
  c.slot_ = static_cast<int32_t>(colliders_.size());
  colliders_.push_back(&c);
  QueueResolve(c);
}

void PhysicsWorld::RemoveCollider(Collider& c) {
  // Must come before the shape is freed, since the Bullet object or the body's compound still
  // points to it.
  Detach(c);
  c.body_ = nullptr;
  c.shape_.reset();
  // The last collider fills the gap, so removal costs the same at any list length: taking slot 1
  // out of four moves the one in slot 3 to slot 1. List order is therefore not stable.
  Collider* last = colliders_.back();
  colliders_[static_cast<size_t>(c.slot_)] = last;
  last->slot_ = c.slot_;
  colliders_.pop_back();
  c.slot_ = -1;
  // A queue entry may remain; with the flag and world_ cleared, Sync passes it over.
  c.queued_ = false;
  c.world_ = nullptr;
}

void PhysicsWorld::AddBody(Rigidbody& b) {
  // Written as a negation so that NaN is caught along with zero and negative masses.
  if (!(b.mass > 0.0f)) {
    log::Error("The Rigidbody on \"" + b.name() + "\" has mass " + std::to_string(b.mass) +
               "; it uses 1 kg");
    b.mass = 1.0f;
  }
  b.world_ = this;
  b.slot_ = static_cast<int32_t>(bodies_.size());
  bodies_.push_back(&b);
  b.compound_ = std::make_unique<btCompoundShape>(false);  // few children: no tree, no allocation
  // Starts with no mass and an empty compound, and is not yet in the Bullet world; the rebuild
  // queued below follows in the next Sync.
  b.body_ = std::make_unique<btRigidBody>(
      btRigidBody::btRigidBodyConstructionInfo(0.0f, nullptr, b.compound_.get()));
  b.body_->setUserIndex(kBodyTag);
  b.body_->setUserPointer(&b);
  // Slower than this for two seconds and the body sleeps (Bullet's default,
  // 0.8 m/s, would stop a car that creeps).
  b.body_->setSleepingThresholds(0.1f, 0.1f);
  QueueRebuild(b);
  // Colliders below it that already joined may belong to it now.
  for (Collider* c : b.gameObject().GetComponentsInChildren<Collider>()) {
    if (c->world_ == this) QueueResolve(*c);
  }
}

void PhysicsWorld::RemoveBody(Rigidbody& b) {
  if (b.inBulletWorld_) world_->removeRigidBody(b.body_.get());
  b.inBulletWorld_ = false;
  // Its colliders fall back to an outer body or become static (unless they
  // are leaving too).
  while (!b.parts_.empty()) {
    Collider& part = *b.parts_.back();
    Detach(part);
    // Only queued, not resolved: when Sync gets to it, this body's world_ is null and FindBody
    // walks past it.
    QueueResolve(part);
  }
  for (Collider* c : colliders_) {
    // Finds what parts_ does not list: triggers that follow the body, and meshes ignored beneath
    // it, which carry body_ without being attached.
    if (c->body_ != &b) continue;
    Detach(*c);
    QueueResolve(*c);
  }
  Rigidbody* last = bodies_.back();
  bodies_[static_cast<size_t>(b.slot_)] = last;
  last->slot_ = b.slot_;
  bodies_.pop_back();
  b.slot_ = -1;
  // The Bullet body goes before the compound it points to.
  b.body_.reset();
  b.compound_.reset();
  b.pendingPosition_.reset();
  b.pendingRotation_.reset();
  b.queued_ = false;
  b.world_ = nullptr;
}

void PhysicsWorld::QueueResolve(Collider& c) {
  // The flag keeps a collider from being queued twice before the next Sync.
  if (c.queued_) return;
  c.queued_ = true;
  resolveQueue_.emplace_back(&c);
}

void PhysicsWorld::QueueRebuild(Rigidbody& b) {
  if (b.queued_) return;
  b.queued_ = true;
  rebuildQueue_.emplace_back(&b);
}

// --- structure ------------------------------------------------------------------

void PhysicsWorld::Sync() {
  // Resolving queues rebuilds, never more resolves.
  for (const Ref<Collider>& ref : resolveQueue_) {
    Collider* c = ref.get();
    // Entries can be out of date: the collider may be destroyed, have left, or have left and
    // rejoined, which puts it in the queue twice. The flag lets just the first entry act.
    if (c != nullptr && c->world_ == this && c->queued_) Resolve(*c);
  }
  resolveQueue_.clear();
  for (const Ref<Rigidbody>& ref : rebuildQueue_) {
    Rigidbody* b = ref.get();
    if (b == nullptr || b->world_ != this || !b->queued_) continue;
    b->queued_ = false;
    b->Rebuild();
  }
  rebuildQueue_.clear();
  if (refilterAll_) {
    refilterAll_ = false;
    for (Rigidbody* b : bodies_) {
      Refilter(*b->body_);
      b->WakeUp();  // a sleeping body would not notice a pair it lost
    }
    for (Collider* c : colliders_) {
      if (c->attachment_ == Collider::Attachment::Standalone) Refilter(*c->object_);
    }
  }
}

void PhysicsWorld::SyncForQuery() const {
  if (stepping_) return;  // a ray from inside the step (the vehicle's) sees the world as it is
  if (resolveQueue_.empty() && rebuildQueue_.empty() && !refilterAll_) return;
  // Queries are const to their callers but must see pending changes, so even a ray cast can create
  // and destroy Bullet objects.
  const_cast<PhysicsWorld*>(this)->Sync();
}

// Decides which body a collider belongs to and in what form, and reattaches it only if that
// differs from what it has now.
void PhysicsWorld::Resolve(Collider& c) {
  c.queued_ = false;
  Rigidbody* body = FindBody(c);
  if (body != nullptr && c.staticOnly()) {
    // Already ignored under this same body, so the error is not logged again.
    if (c.attachment_ == Collider::Attachment::None && c.body_ == body) return;
    log::Error("The triangle mesh collider on \"" + c.name() + "\" is under the Rigidbody of \"" +
               body->name() + "\"; meshes can only be static, so it is ignored");
    Detach(c);
    c.body_ = body;  // so it becomes static when that body leaves
    return;
  }
  const auto want = c.isTrigger || body == nullptr ? Collider::Attachment::Standalone
                                                   : Collider::Attachment::Part;
  if (c.attachment_ == want && c.body_ == body) return;
  Detach(c);
  // The shape survives Detach, so a collider that merely changes body keeps the scale it was first
  // made with; RemoveCollider is what drops it.
  if (c.shape_ == nullptr) c.shape_ = c.CreateShape(c.transform().lossyScale());
  if (c.shape_ == nullptr) return;  // the collider said why
  // Set before attaching, because AddStandalone passes it on as the body to follow, and after
  // Detach, which clears it.
  c.body_ = body;
  if (want == Collider::Attachment::Part) {
    body->AddPart(c);
  } else {
    AddStandalone(c);
  }
}

// Pairs with a collider that leaves the world, or changes its place in it,
// are dropped without VolumeLeft: the other side hears nothing, as it would
// from an object that no longer exists.
void PhysicsWorld::Detach(Collider& c) {
  switch (c.attachment_) {
    case Collider::Attachment::Standalone:
      RemoveStandalone(c);
      break;
    case Collider::Attachment::Part:
      // Needs body_, which is why that is cleared only after the switch.
      c.body_->RemovePart(c);
      break;
    case Collider::Attachment::None:
      break;
  }
  c.attachment_ = Collider::Attachment::None;
  c.body_ = nullptr;
  events_->Drop(c);
}

Rigidbody* PhysicsWorld::FindBody(const Collider& c) const {
  // Starts at the collider's own object and climbs, so the nearest body wins. Bodies that have not
  // joined this world, or have left it, are passed over.
  for (const Transform* t = &c.transform(); t != nullptr; t = t->parent()) {
    for (const auto& component : t->gameObject().components()) {
      auto* b = dynamic_cast<Rigidbody*>(component.get());
      if (b != nullptr && b->IsAlive() && b->world_ == this) return b;
    }
  }
  return nullptr;
}

void PhysicsWorld::AddStandalone(Collider& c) {
  c.layer_ = c.gameObject().layer();  // before the broadphase sees it
  c.CreateStandalone(c.body_);
  // Remembers the placement just used, so the next PushPlacements does not take it for a move.
  c.placementKey_ = PlacementKey(c.transform());
  c.attachment_ = Collider::Attachment::Standalone;
  // Adding may ask PairFilter at once, so body_ and layer_ must be set by now. The group and mask
  // given here count only against objects that are not ours.
  world_->addCollisionObject(c.object_.get(), btBroadphaseProxy::DefaultFilter,
                             btBroadphaseProxy::AllFilter);
}

void PhysicsWorld::RemoveStandalone(Collider& c) {
  // Bullet keeps a bare pointer, so the object leaves the world before it is freed.
  world_->removeCollisionObject(c.object_.get());
  c.object_.reset();
}

void PhysicsWorld::Refilter(btCollisionObject& object) {
  // Bullet makes the proxy anew, which discards the object's pairs and asks the filter again for
  // each.
  world_->refreshBroadphaseProxy(&object);
}

// --- the step ---------------------------------------------------------------------

void PhysicsWorld::FixedStep(float fixedDeltaTime) {
  if (!(fixedDeltaTime > 0.0f)) return;
  if (gravity != appliedGravity_) {
    appliedGravity_ = gravity;
    // Reaches the awake bodies; the loop below covers the others.
    world_->setGravity(ToBullet(gravity));
    for (Rigidbody* b : bodies_) b->ApplyGravity();  // Bullet skips sleeping bodies
  }
  // Attachments must be settled first, because PushPlacements works on the bodies and standalone
  // objects they produce.
  Sync();
  PushPlacements();
  Sync();  // bodies whose parts moved
  ApplyDragAndRecordVelocities(fixedDeltaTime);
  // While this is set, SyncForQuery does nothing, so a wheel ray cannot change the world in the
  // middle of Bullet's step.
  stepping_ = true;
  // With 0 substeps Bullet advances exactly once by the given time and keeps no remainder of its
  // own.
  world_->stepSimulation(fixedDeltaTime, 0, fixedDeltaTime);
  stepping_ = false;
  // Comes before the events, so handlers find the objects where the step left them.
  WriteBack();
  events_->Collect(*dispatcher_);
  events_->Deliver();
}

void PhysicsWorld::PushPlacements() {
  for (Rigidbody* b : bodies_) {
    if (b->gameObject().layer() != b->layer_) {
      b->layer_ = b->gameObject().layer();
      Refilter(*b->body_);
      b->WakeUp();
    }
    const uint64_t key = PlacementKey(b->transform());
    // WriteBack stores the key of what it wrote, so a difference means that someone else moved the
    // object since.
    if (key != b->placementKey_) {
      b->placementKey_ = key;
      b->Teleport();
    }
    b->moved_ = b->pendingPosition_ || b->pendingRotation_;
    if (b->moved_) b->ApplyPendingMove();
    for (Collider* part : b->parts_) {
      if (PlacementKey(part->transform(), &b->transform()) != part->placementKey_) {
        // Several moved parts still cause one rebuild, thanks to the queued flag.
        QueueRebuild(*b);
      }
    }
  }
  for (Collider* c : colliders_) {
    if (c->attachment_ != Collider::Attachment::Standalone) continue;
    if (c->gameObject().layer() != c->layer_) {
      c->layer_ = c->gameObject().layer();
      Refilter(*c->object_);
    }
    // This also moves the triggers that follow a body. They take the object's placement from
    // before the step, so during it they do not advance with the body.
    const uint64_t key = PlacementKey(c->transform());
    if (key != c->placementKey_) {
      c->placementKey_ = key;
      c->UpdateStandalonePlacement();
    }
  }
}

void PhysicsWorld::ApplyDragAndRecordVelocities(float dt) {
  for (Rigidbody* b : bodies_) {
    btRigidBody& body = *b->body_;
    b->awakeAtStart_ = body.isActive();
    if (b->awakeAtStart_ && !b->kinematicInBullet_) {
      // Drag 0.5 at a step of 0.02 s keeps 0.99 of the speed. The floor at 0 matters for large
      // values: drag 100 would give a factor of -1 and reverse the motion.
      body.setLinearVelocity(body.getLinearVelocity() * std::max(0.0f, 1.0f - b->drag * dt));
      body.setAngularVelocity(body.getAngularVelocity() *
                              std::max(0.0f, 1.0f - b->angularDrag * dt));
    }
    // Recorded after drag and before the solver, for the relative velocity PhysicsEvents reports
    // on impact.
    b->stepStartVelocity_ = FromBullet(body.getLinearVelocity());
    b->stepStartAngularVelocity_ = FromBullet(body.getAngularVelocity());
    b->stepStartCenter_ = FromBullet(body.getCenterOfMassPosition());
  }
}

void PhysicsWorld::WriteBack() {
  for (Rigidbody* b : bodies_) {
    // A body that falls asleep during the step still has its last movement written, as does one
    // woken by it. Bodies asleep throughout are skipped.
    const bool simulated = !b->kinematicInBullet_ && (b->awakeAtStart_ || b->body_->isActive());
    if (!simulated && !b->moved_) continue;
    b->WriteBackToObject();
    // Without this the next PushPlacements would take our own write for an outside move and
    // teleport the body.
    b->placementKey_ = PlacementKey(b->transform());
  }
}

// --- filtering and lookup ------------------------------------------------------------

bool PhysicsWorld::ShouldPair(const btCollisionObject& x, const btCollisionObject& y) const {
  // What the rules need to know of either kind of object. A standalone collider is never dynamic,
  // even when it follows a body.
  struct Side {
    const Rigidbody* body = nullptr;
    int layer = 0;
    bool trigger = false;
    bool dynamic = false;
  };
  auto side = [](const btCollisionObject& o) {
    if (o.getUserIndex() == kBodyTag) {
      const auto* b = static_cast<const Rigidbody*>(o.getUserPointer());
      return Side{b, b->layer_, false, !b->kinematicInBullet_};
    }
    const auto* c = static_cast<const Collider*>(o.getUserPointer());
    return Side{c->body_, c->layer_, c->isTrigger, false};
  };
  const Side a = side(x);
  const Side b = side(y);
  if (a.body != nullptr && a.body == b.body) return false;  // a body's trigger and the body
  if (GetIgnoreLayerCollision(a.layer, b.layer)) return false;
  // A trigger needs a body on at least one side, so a static trigger ignores static walls and
  // other static triggers, while triggers following two different bodies do meet.
  if (a.trigger || b.trigger) return a.body != nullptr || b.body != nullptr;
  // Without a dynamic body nothing could be pushed, so kinematic against static or kinematic makes
  // no pair.
  return a.dynamic || b.dynamic;
}

Collider* PhysicsWorld::ColliderOf(const btCollisionObject& object, int part) {
  switch (object.getUserIndex()) {
    case kColliderTag:
      return static_cast<Collider*>(object.getUserPointer());
    case kBodyTag: {
      const auto& parts = static_cast<const Rigidbody*>(object.getUserPointer())->parts_;
      // With a single part the index is not needed, and it may be -1. Otherwise it is the child's
      // index, so parts_ must keep the order of the compound's children.
      if (parts.size() == 1) return parts.front();
      return part >= 0 && static_cast<size_t>(part) < parts.size()
                 ? parts[static_cast<size_t>(part)]
                 : nullptr;
    }
    default:
      return nullptr;
  }
}

bool PhysicsWorld::RayAccepts(const Collider& c, const RayQuery& q) const {
  if (c.isTrigger && !q.hitTriggers) return false;
  // This also leaves out triggers that follow the ignored body.
  if (q.ignore != nullptr && c.attachedRigidbody() == q.ignore) return false;
  // Mask 0b1010 accepts layers 1 and 3. The layer is read live from the object, whereas pair
  // filtering uses the copy taken at the last placement push.
  return (q.layerMask >> static_cast<unsigned>(c.gameObject().layer()) & 1u) != 0;
}

PhysicsWorld::RayQuery PhysicsWorld::MakeQuery(uint32_t layerMask, QueryTriggers queryTriggers,
                                               const Rigidbody* ignore) const {
  const bool triggers = queryTriggers == QueryTriggers::UseGlobal
                            ? queriesHitTriggers
                            : queryTriggers == QueryTriggers::Collide;
  return RayQuery{layerMask, triggers, ignore};
}

bool PhysicsWorld::CastRay(const btVector3& from, const btVector3& to, const RayQuery& q,
                           RaycastHit& hit, const btCollisionObject** object) const {
  RayCollector collector(*this, q, from, to, nullptr);
  world_->rayTest(from, to, collector);
  // On a miss neither output is touched. Pending changes are the caller's business: this function
  // does not sync.
  if (!collector.hasHit()) return false;
  hit = collector.nearest();
  if (object != nullptr) *object = collector.m_collisionObject;
  return true;
}

bool PhysicsWorld::Raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit,
                           float maxDistance, uint32_t layerMask, QueryTriggers queryTriggers,
                           const Rigidbody* ignore) const {
  // Cleared first, so that a miss leaves no old hit behind.
  hit = RaycastHit{};
  const Vec3 unit = Normalized(direction);
  // Also turns away a NaN distance. An infinite one passes and is cut to kMaxRayDistance below.
  if (!(maxDistance > 0.0f) || unit == Vec3(0.0f)) return false;
  SyncForQuery();
  const Vec3 end = origin + unit * std::min(maxDistance, kMaxRayDistance);
  return CastRay(ToBullet(origin), ToBullet(end), MakeQuery(layerMask, queryTriggers, ignore), hit,
                 nullptr);
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(const Vec3& origin, const Vec3& direction,
                                                 float maxDistance, uint32_t layerMask,
                                                 QueryTriggers queryTriggers,
                                                 const Rigidbody* ignore) const {
  std::vector<RaycastHit> hits;
  const Vec3 unit = Normalized(direction);
  if (!(maxDistance > 0.0f) || unit == Vec3(0.0f)) return hits;
  SyncForQuery();
  const btVector3 from = ToBullet(origin);
  const btVector3 to = ToBullet(origin + unit * std::min(maxDistance, kMaxRayDistance));
  const RayQuery q = MakeQuery(layerMask, queryTriggers, ignore);
  RayCollector collector(*this, q, from, to, &hits);
  world_->rayTest(from, to, collector);
  // Bullet reports hits in no useful order. The stable sort leaves equal distances in the order
  // they came.
  std::stable_sort(hits.begin(), hits.end(), [](const RaycastHit& x, const RaycastHit& y) {
    return x.distance < y.distance;
  });
  // One hit per collider (a mesh reports every triangle the ray crosses).
  std::vector<RaycastHit> nearest;
  for (const RaycastHit& h : hits) {
    auto seen = [&h](const RaycastHit& n) { return n.collider == h.collider; };
    // The list is sorted, so the first hit seen of a collider is its nearest: a mesh at 4 m and 9
    // m with a box at 6 m gives the mesh at 4, then the box.
    if (std::none_of(nearest.begin(), nearest.end(), seen)) nearest.push_back(h);
  }
  return nearest;
}

}  // namespace platform
