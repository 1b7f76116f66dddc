#pragma once
// Base of the collider components. A collider with a Rigidbody on its object
// or an ancestor moves with that body (the nearest one); without one it is
// static. Solid colliders under a body become parts of the body's compound
// shape; triggers stay objects of their own that follow it.
//
// Fields are read when the collider joins the physics world (activation), at
// the object's lossy scale of that moment; to change them, deactivate and
// activate again. Which body a collider belongs to is decided when the world
// next brings itself up to date (the next fixed step or query), and is not
// revisited when objects are reparented.

#include <cstdint>
#include <memory>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

class btCollisionObject;
class btCollisionShape;

namespace platform {

class PhysicsWorld;
class Rigidbody;

class Collider : public Component {
 public:
  bool isTrigger = false;   // reports VolumeEntered / VolumeLeft instead of colliding
  Vec3 center{0.0f};        // shape centre in the object's local space
  float friction = 0.6f;    // a pair uses the mean of both sides
  float bounciness = 0.0f;  // 0 (none) to 1 (elastic); a pair uses the mean

  // Out of line: the Bullet types of the members are complete only there.
  Collider();
  ~Collider() override;

  // The body this collider moves with; null when static or out of the world.
  Rigidbody* attachedRigidbody() const { return attachment_ != Attachment::None ? body_ : nullptr; }

  void OnActivated() override;
  void OnDeactivated() override;

 protected:
  // The shape in the collider's own frame (centre excluded) at `scale`; null
  // (with an error line) when the data cannot make one.
  virtual std::unique_ptr<btCollisionShape> CreateShape(const Vec3& scale) const = 0;
  // Triangle meshes can only be static.
  virtual bool staticOnly() const { return false; }

 private:
  friend class PhysicsEvents;
  friend class PhysicsWorld;
  friend class Rigidbody;

  enum class Attachment : uint8_t {
    None,        // not in the Bullet world (no shape, or a mesh under a body)
    Standalone,  // its own collision object: static, or a trigger following body_
    Part         // a child of body_'s compound shape
  };

  // World placement of the shape: the object's, moved by `center`.
  Vec3 shapePosition() const;
  Quat shapeRotation() const;
  // Its own collision object for a static collider or a trigger (following
  // `follower` when set).
  void CreateStandalone(Rigidbody* follower);
  void UpdateStandalonePlacement();

  PhysicsWorld* world_ = nullptr;
  Rigidbody* body_ = nullptr;
  Attachment attachment_ = Attachment::None;
  std::unique_ptr<btCollisionShape> shape_;
  std::unique_ptr<btCollisionObject> object_;
  int32_t slot_ = -1;  // index in the world's collider list
  uint64_t placementKey_ = 0;
  int layer_ = 0;        // the layer the broadphase last saw
  bool queued_ = false;  // waiting for the world to decide its attachment
};

}  // namespace platform
