/*
 * Keeps one Bullet body in step with its object and the colliders attached to it as parts. Changes
 * of parts, kinematic state or centre of mass only queue the body with the world; Rebuild then
 * takes it out of Bullet, works out the mass frame and puts it back. Bullet's body sits at the
 * centre of mass along the principal axes, so poses are multiplied by principal() on the way in
 * and by its inverse on the way out. Pushes go through PushableBody, which finishes a queued
 * rebuild first.
 */
#include "platform/physics/Rigidbody.h"

#include <cmath>
#include <numbers>
#include <string>

#include <btBulletDynamicsCommon.h>

#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/log/Log.h"
#include "platform/physics/BulletBridge.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"

namespace platform {
namespace {

// Inertia per kilogram of a body without colliders: a solid sphere of 0.5 m
// radius (2/5 r²).
constexpr float kBareInertiaPerKilogram = 0.1f;

// Volume of a part, to share the mass out by (uniform density).
float Volume(const btCollisionShape& shape) {
  constexpr float pi = std::numbers::pi_v<float>;
  switch (shape.getShapeType()) {
    // Half extents of 0.5, 1 and 1.5 m give 8 * 0.75 = 6 m³.
    case BOX_SHAPE_PROXYTYPE: {
      const btVector3 half = static_cast<const btBoxShape&>(shape).getHalfExtentsWithMargin();
      return 8.0f * half.x() * half.y() * half.z();
    }
    case SPHERE_SHAPE_PROXYTYPE: {
      const float r = static_cast<const btSphereShape&>(shape).getRadius();
      return 4.0f / 3.0f * pi * r * r * r;
    }
    // A cylinder between the cap centres plus one whole sphere for the two caps: radius 0.5 and
    // half height 0.5 give about 1.31 m³.
    case CAPSULE_SHAPE_PROXYTYPE: {
      const auto& capsule = static_cast<const btCapsuleShape&>(shape);
      const float r = capsule.getRadius();
      return pi * r * r * (2.0f * capsule.getHalfHeight() + 4.0f / 3.0f * r);
    }
    // Other shapes count as volume 0, so beside a box they add nothing to the mass distribution.
    // If the parts' volumes sum to 0, Rebuild shares the mass equally instead.
    default:
      return 0.0f;
  }
}

// How a push reads its vector: at once or over the step, scaled by the mass
// (or inertia) or not.
struct PushKind {
  bool impulse = false;
  bool massFree = false;
};

PushKind KindOf(ForceMode mode) {
  switch (mode) {
    case ForceMode::Force:
      return {false, false};
    case ForceMode::Acceleration:
      return {false, true};
    case ForceMode::Impulse:
      return {true, false};
    case ForceMode::VelocityChange:
      return {true, true};
  }
  // A value outside the enum acts as Force.
  return {};
}

bool CheckDrag(float value, const char* field, const std::string& object) {
  // NaN fails this comparison too, so it is refused along with negative values; zero is allowed.
  if (value >= 0.0f) return true;
  log::Error("The Rigidbody on \"" + object + "\" cannot take " + field + " " +
             std::to_string(value) + "; it keeps the old value");
  return false;
}

}  // namespace

Rigidbody::Rigidbody() = default;

Rigidbody::~Rigidbody() {
  // The world lists its bodies by raw pointer, so a body still joined must leave before its memory
  // goes.
  if (world_ != nullptr) world_->RemoveBody(*this);
}

void Rigidbody::OnActivated() {
  PhysicsWorld* world = runtime().GetModule<PhysicsWorld>();
  if (world == nullptr) {
    log::Error("The Rigidbody on \"" + name() + "\" finds no PhysicsWorld; it does not move");
    return;
  }
  world->AddBody(*this);
}

void Rigidbody::OnDeactivated() {
  if (world_ != nullptr) world_->RemoveBody(*this);
}

// --- state --------------------------------------------------------------------

Vec3 Rigidbody::velocity() const {
  return body_ != nullptr ? FromBullet(body_->getLinearVelocity()) : Vec3(0.0f);
}

void Rigidbody::SetVelocity(const Vec3& v) {
  if (body_ == nullptr) return;
  body_->setLinearVelocity(ToBullet(v));
  // Bullet does not move a sleeping body, so a real velocity has to wake it. Setting zero leaves a
  // sleeper asleep.
  if (v != Vec3(0.0f)) WakeUp();
}

Vec3 Rigidbody::angularVelocity() const {
  return body_ != nullptr ? FromBullet(body_->getAngularVelocity()) : Vec3(0.0f);
}

void Rigidbody::SetAngularVelocity(const Vec3& w) {
  if (body_ == nullptr) return;
  body_->setAngularVelocity(ToBullet(w));
  if (w != Vec3(0.0f)) WakeUp();
}

Vec3 Rigidbody::position() const {
  // Until the first rebuild has put the body into Bullet, the object's transform is the answer.
  if (!inBulletWorld_) return transform().position();
  // The body's pose is object pose * principal, so the inverse gives the object's pose back. With
  // the centre of mass 0.5 m above the origin, an unrotated object at y = 2 has its body at y =
  // 2.5, and this returns 2.
  return FromBullet((body_->getWorldTransform() * principal().inverse()).getOrigin());
}

Quat Rigidbody::rotation() const {
  if (!inBulletWorld_) return transform().rotation();
  return FromBullet((body_->getWorldTransform() * principal().inverse()).getRotation());
}

Vec3 Rigidbody::worldCenterOfMass() const {
  if (!inBulletWorld_) return transform().position();
  return FromBullet(body_->getCenterOfMassPosition());
}

Vec3 Rigidbody::GetPointVelocity(const Vec3& worldPoint) const {
  // Linear velocity plus ω × arm. Despite its name, the Bullet call takes the arm from the centre
  // of mass in world axes.
  if (!inBulletWorld_) return Vec3(0.0f);
  return FromBullet(
      body_->getVelocityInLocalPoint(ToBullet(worldPoint) - body_->getCenterOfMassPosition()));
}

// --- forces ---------------------------------------------------------------------

btRigidBody* Rigidbody::PushableBody() {
  // Null tells the callers to drop the push: there is no world, or the body is kinematic and moves
  // only by placement.
  if (world_ == nullptr || isKinematic) return nullptr;
  if (queued_) world_->SyncForQuery();  // an impulse needs the mass in place
  WakeUp();
  return body_.get();
}

void Rigidbody::AddForce(const Vec3& force, ForceMode mode) {
  btRigidBody* body = PushableBody();
  if (body == nullptr) return;
  const PushKind kind = KindOf(mode);
  // Bullet divides by the mass, so mass-free modes multiply by it first: an Acceleration of 10
  // m/s² on 2 kg becomes 20 N. An impulse changes the velocity at once, while a force adds up
  // until the step.
  const btVector3 f = ToBullet(kind.massFree ? force * mass : force);
  if (kind.impulse) {
    body->applyCentralImpulse(f);
  } else {
    body->applyCentralForce(f);
  }
}

void Rigidbody::AddRelativeForce(const Vec3& localForce, ForceMode mode) {
  // Local means the object's axes; rotation() has already taken the principal rotation out.
  AddForce(Rotate(rotation(), localForce), mode);
}

void Rigidbody::AddForceAtPosition(const Vec3& force, const Vec3& worldPoint, ForceMode mode) {
  // Must come before the arm is measured, since a queued rebuild can move the centre of mass.
  btRigidBody* body = PushableBody();
  if (body == nullptr) return;
  const PushKind kind = KindOf(mode);
  const btVector3 f = ToBullet(kind.massFree ? force * mass : force);
  const btVector3 arm = ToBullet(worldPoint) - body->getCenterOfMassPosition();
  if (kind.impulse) {
    body->applyImpulse(f, arm);
  } else {
    body->applyForce(f, arm);
  }
}

void Rigidbody::AddTorque(const Vec3& torque, ForceMode mode) {
  btRigidBody* body = PushableBody();
  if (body == nullptr) return;
  const PushKind kind = KindOf(mode);
  btVector3 t = ToBullet(torque);
  if (kind.massFree) {
    // Times the world inertia tensor: R I R^T t.
    const btMatrix3x3& r = body->getWorldTransform().getBasis();
    // The inertia is diagonal only in the principal axes, so the vector is turned into them,
    // scaled per axis and turned back. A body of 2 kg without colliders has inertia 0.2 about each
    // axis, so 5 rad/s² becomes a torque of 1 N m.
    t = r * (ToBullet(inertiaPerKilogram_ * mass) * (r.transpose() * t));
  }
  if (kind.impulse) {
    body->applyTorqueImpulse(t);
  } else {
    body->applyTorque(t);
  }
}

void Rigidbody::MovePosition(const Vec3& p) {
  // Only stored, so position() does not change yet; ApplyPendingMove carries it out. A second call
  // before that replaces the first.
  if (world_ != nullptr) pendingPosition_ = p;
}

void Rigidbody::MoveRotation(const Quat& q) {
  if (world_ != nullptr) pendingRotation_ = glm::normalize(q);
}

void Rigidbody::Sleep() {
  if (!inBulletWorld_ || kinematicInBullet_) return;
  body_->setActivationState(ISLAND_SLEEPING);
  if (body_->getActivationState() != ISLAND_SLEEPING) return;  // the vehicle package keeps it awake
  // Cleared only once the sleeping state has been accepted; otherwise a body that must stay awake
  // would be stopped dead.
  body_->setLinearVelocity(btVector3(0, 0, 0));
  body_->setAngularVelocity(btVector3(0, 0, 0));
}

void Rigidbody::WakeUp() {
  // Also restarts the time Bullet counts before it lets the body sleep.
  if (body_ != nullptr) body_->activate(true);  // kinematic bodies never sleep anyway
}

bool Rigidbody::IsSleeping() const {
  return inBulletWorld_ && !kinematicInBullet_ && body_->getActivationState() == ISLAND_SLEEPING;
}

// --- fields after activation ------------------------------------------------------

void Rigidbody::SetMass(float kilograms) {
  // Written this way round to refuse NaN as well. Zero must not get through, because Bullet treats
  // a body of mass 0 as static.
  if (!(kilograms > 0.0f)) {
    log::Error("The Rigidbody on \"" + name() + "\" cannot take mass " + std::to_string(kilograms) +
               "; it keeps " + std::to_string(mass) + " kg");
    return;
  }
  mass = kilograms;
  if (!inBulletWorld_ || kinematicInBullet_) return;  // the next rebuild reads the field
  // Inertia grows in proportion to mass, so the stored value per kilogram is enough and no rebuild
  // is needed: 0.1 per kilogram at 20 kg gives 2.
  body_->setMassProps(mass, ToBullet(inertiaPerKilogram_ * mass));
  body_->updateInertiaTensor();
  ApplyGravity();
}

void Rigidbody::SetDrag(float perSecond) {
  if (CheckDrag(perSecond, "drag", name())) drag = perSecond;
}

void Rigidbody::SetAngularDrag(float perSecond) {
  if (CheckDrag(perSecond, "angularDrag", name())) angularDrag = perSecond;
}

void Rigidbody::SetIsKinematic(bool kinematic) {
  if (isKinematic == kinematic) return;
  // Pushes follow this field at once, but Bullet's side changes only at the rebuild; until then
  // kinematicInBullet_ holds the old state.
  isKinematic = kinematic;
  if (world_ != nullptr) world_->QueueRebuild(*this);
}

void Rigidbody::SetUseGravity(bool on) {
  useGravity = on;
  ApplyGravity();
}

void Rigidbody::SetConstraints(RigidbodyConstraints c) {
  constraints = c;
  ApplyConstraints();
}

void Rigidbody::SetCenterOfMass(std::optional<Vec3> local) {
  // An empty value returns to the centre computed from the parts.
  centerOfMass = local;
  if (world_ != nullptr) world_->QueueRebuild(*this);
}

// --- the world's side ---------------------------------------------------------------

btTransform Rigidbody::principal() const {
  // The centre of mass and principal axes as seen from the object, as the last rebuild left them.
  return ToBullet(principalPosition_, principalRotation_);
}

btTransform Rigidbody::objectPose() const {
  return ToBullet(transform().position(), transform().rotation());
}

void Rigidbody::AddPart(Collider& part) {
  part.attachment_ = Collider::Attachment::Part;
  parts_.push_back(&part);
  // The shape joins the compound at the rebuild; until then the body keeps its old shape, mass
  // frame and surface values.
  world_->QueueRebuild(*this);
}

void Rigidbody::RemovePart(Collider& part) {
  std::erase(parts_, &part);
  // The compound holds the parts' shapes: it empties now and refills at the
  // rebuild, so it never points at a shape that is gone.
  for (int i = compound_->getNumChildShapes() - 1; i >= 0; --i)
    compound_->removeChildShapeByIndex(i);
  world_->QueueRebuild(*this);
}

void Rigidbody::Rebuild() {
  btDiscreteDynamicsWorld& bullet = world_->bulletWorld();
  // Shape, flags and mass change while the body is out of the world, and adding it again makes the
  // broadphase judge its pairs afresh. The btRigidBody itself is kept, and its velocities with it.
  if (inBulletWorld_) bullet.removeRigidBody(body_.get());
  inBulletWorld_ = false;

  // Children in the object's frame first, with their share of one kilogram.
  for (int i = compound_->getNumChildShapes() - 1; i >= 0; --i)
    compound_->removeChildShapeByIndex(i);
  const btTransform toObject = objectPose().inverse();
  std::vector<btScalar> shares;
  shares.reserve(parts_.size());
  float volume = 0.0f;
  float friction = 0.0f;
  float bounciness = 0.0f;
  // The compound was just emptied, so child i and share i both belong to parts_[i]; the calls
  // below rely on this matching order.
  for (Collider* part : parts_) {
    compound_->addChildShape(toObject * ToBullet(part->shapePosition(), part->shapeRotation()),
                             part->shape_.get());
    part->placementKey_ = PlacementKey(part->transform(), &transform());
    shares.push_back(Volume(*part->shape_));
    volume += shares.back();
    friction += part->friction;
    bounciness += part->bounciness;
  }
  btTransform frame = btTransform::getIdentity();
  btVector3 inertia(kBareInertiaPerKilogram, kBareInertiaPerKilogram, kBareInertiaPerKilogram);
  if (!parts_.empty()) {
    const auto count = static_cast<float>(parts_.size());
    // Shares add up to 1, which makes the resulting inertia that of one kilogram. Volumes 6 and 2
    // give 0.75 and 0.25; a total of 0 would divide by zero, hence the equal split.
    for (btScalar& share : shares) share = volume > 0.0f ? share / volume : 1.0f / count;
    compound_->calculatePrincipalAxisTransform(shares.data(), frame, inertia);
    friction /= count;
    bounciness /= count;
  } else {
    friction = 0.6f;
  }
  // Only the origin is replaced; the axes and inertia stay as computed from the parts.
  if (centerOfMass) frame.setOrigin(ToBullet(*centerOfMass));
  // The body's origin is its centre of mass: children move into that frame.
  const btTransform fromFrame = frame.inverse();
  for (int i = 0; i < compound_->getNumChildShapes(); ++i) {
    // The false puts off the bounds update, which is done once after the loop.
    compound_->updateChildTransform(i, fromFrame * compound_->getChildTransform(i), false);
  }
  compound_->recalculateLocalAabb();
  principalPosition_ = FromBullet(frame.getOrigin());
  principalRotation_ = FromBullet(frame.getRotation());
  inertiaPerKilogram_ = FromBullet(inertia);

  body_->setCollisionShape(compound_.get());
  body_->setFriction(friction);
  body_->setRestitution(bounciness);
  // Bullet sets the static flag when the mass becomes 0, as in the kinematic case below, so both
  // bits are cleared before the state is chosen again.
  const int flags = body_->getCollisionFlags() &
                    ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
  if (isKinematic) {
    body_->setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
    body_->setMassProps(0.0f, btVector3(0, 0, 0));
  } else {
    body_->setCollisionFlags(flags);
    body_->setMassProps(mass, inertia * mass);
  }
  ApplyConstraints();
  // The pose is taken from the object's transform, not from where Bullet last had the body.
  body_->setCenterOfMassTransform(objectPose() * frame);
  placementKey_ = PlacementKey(transform());
  layer_ = gameObject().layer();
  const bool wasKinematic = kinematicInBullet_;
  kinematicInBullet_ = isKinematic;  // before the broadphase judges its pairs
  bullet.addRigidBody(body_.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
  inBulletWorld_ = true;
  // Has to follow addRigidBody, which may give a dynamic body the Bullet world's own gravity.
  ApplyGravity();
  if (isKinematic) {
    body_->forceActivationState(DISABLE_DEACTIVATION);
  } else {
    // A plain activate cannot leave DISABLE_DEACTIVATION, so the state is forced, or the body
    // could never sleep again. A body that was already dynamic is not forced, which preserves a
    // keep-awake state set by the vehicle package.
    if (wasKinematic) body_->forceActivationState(ACTIVE_TAG);
    body_->activate(true);
  }
}

void Rigidbody::ApplyGravity() {
  if (body_ == nullptr) return;
  if (useGravity && !isKinematic) {
    // While the flag is set, Bullet does not hand the body its world gravity, so the zero set in
    // the other branch lasts.
    body_->setFlags(body_->getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
    body_->setGravity(ToBullet(world_->gravity));
  } else {
    body_->setFlags(body_->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    body_->setGravity(btVector3(0, 0, 0));
  }
}

void Rigidbody::ApplyConstraints() {
  if (body_ == nullptr) return;
  auto free = [this](RigidbodyConstraints axis) {
    return HasConstraint(constraints, axis) ? 0.0f : 1.0f;
  };
  using RC = RigidbodyConstraints;
  // A factor of 0 cancels forces and impulses along that world axis: FreezePositionY alone gives
  // (1, 0, 1).
  body_->setLinearFactor(
      btVector3(free(RC::FreezePositionX), free(RC::FreezePositionY), free(RC::FreezePositionZ)));
  body_->setAngularFactor(
      btVector3(free(RC::FreezeRotationX), free(RC::FreezeRotationY), free(RC::FreezeRotationZ)));
}

// Puts the body where its object is without deriving a velocity from the jump. The body must be in
// Bullet's world; its bounds are refreshed at once so the broadphase finds it at the new place.
void Rigidbody::Teleport() {
  body_->setCenterOfMassTransform(objectPose() * principal());
  world_->bulletWorld().updateSingleAabb(body_.get());
  WakeUp();
}

void Rigidbody::ApplyPendingMove() {
  const btTransform current = body_->getWorldTransform() * principal().inverse();
  // Whichever half was not requested keeps the body's present value, so MovePosition alone does
  // not disturb the rotation.
  const Vec3 p = pendingPosition_.value_or(FromBullet(current.getOrigin()));
  const Quat q = pendingRotation_.value_or(FromBullet(current.getRotation()));
  pendingPosition_.reset();
  pendingRotation_.reset();
  const btTransform target = ToBullet(p, q) * principal();
  // A kinematic move of 0.1 m in a step of 0.02 s counts as 5 m/s. A dynamic body is simply
  // placed, and its velocity stays as it was.
  if (kinematicInBullet_) {
    // Bullet derives the velocity of the move, so what it meets is pushed.
    body_->setWorldTransform(target);
  } else {
    body_->setCenterOfMassTransform(target);
    WakeUp();
  }
  world_->bulletWorld().updateSingleAabb(body_.get());
}

void Rigidbody::WriteBackToObject() {
  // Bullet's pose is that of the centre of mass; written back unconverted, it would shift the
  // object by the principal offset.
  const btTransform pose = body_->getWorldTransform() * principal().inverse();
  transform().SetPositionAndRotation(FromBullet(pose.getOrigin()), FromBullet(pose.getRotation()));
}

}  // namespace platform
