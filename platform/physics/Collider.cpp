#include "platform/physics/Collider.h"

#include <btBulletDynamicsCommon.h>

#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/log/Log.h"
#include "platform/physics/BulletBridge.h"
#include "platform/physics/PhysicsWorld.h"

namespace platform {

Collider::Collider() = default;

Collider::~Collider() {
  if (world_ != nullptr) world_->RemoveCollider(*this);
}

void Collider::OnActivated() {
  PhysicsWorld* world = runtime().GetModule<PhysicsWorld>();
  if (world == nullptr) {
    log::Error("The collider on \"" + name() + "\" finds no PhysicsWorld; it is ignored");
    return;
  }
  world->AddCollider(*this);
}

void Collider::OnDeactivated() {
  if (world_ != nullptr) world_->RemoveCollider(*this);
}

Vec3 Collider::shapePosition() const {
  return transform().TransformPoint(center);
}

Quat Collider::shapeRotation() const {
  return transform().rotation();
}

void Collider::CreateStandalone(Rigidbody* follower) {
  object_ = std::make_unique<btCollisionObject>();
  object_->setCollisionShape(shape_.get());
  int flags = follower != nullptr ? btCollisionObject::CF_KINEMATIC_OBJECT
                                  : btCollisionObject::CF_STATIC_OBJECT;
  if (isTrigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  // Contacts on a triangle mesh go through the world's edge correction.
  if (shape_->getShapeType() == TRIANGLE_MESH_SHAPE_PROXYTYPE) {
    flags |= btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
  }
  object_->setCollisionFlags(flags);
  object_->setFriction(friction);
  object_->setRestitution(bounciness);
  object_->setUserIndex(kColliderTag);
  object_->setUserPointer(this);
  object_->setWorldTransform(ToBullet(shapePosition(), shapeRotation()));
  // Static objects sleep, as Bullet's own static bodies do: no bounds update
  // and no narrowphase against sleeping bodies. A trigger that follows a body
  // is always awake.
  object_->forceActivationState(follower != nullptr ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
}

void Collider::UpdateStandalonePlacement() {
  object_->setWorldTransform(ToBullet(shapePosition(), shapeRotation()));
  world_->bulletWorld().updateSingleAabb(object_.get());
}

}  // namespace platform
