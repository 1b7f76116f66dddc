#pragma once
// A body moved by the physics world. Its shape is the compound of every
// enabled solid collider on its object and on descendants that have no body
// of their own; triggers there follow it. Fields are set by scene data before
// activation; afterwards use the setters (drag and angularDrag are read at
// every step).
//
// A body that leaves the world (its object deactivated, the component
// disabled or destroyed) comes back at the object's placement of that moment,
// at rest.

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/physics/ForceMode.h"
#include "platform/physics/RigidbodyConstraints.h"

class btCompoundShape;
class btRigidBody;
class btTransform;

namespace platform {

class Collider;
class PhysicsWorld;

class Rigidbody : public Component {
 public:
  float mass = 1.0f;          // kg, positive
  float drag = 0.0f;          // 1/s: each step v *= max(0, 1 - drag * dt)
  float angularDrag = 0.05f;  // 1/s: each step ω *= max(0, 1 - angularDrag * dt)
  bool useGravity = true;
  bool isKinematic = false;  // moved only by MovePosition/MoveRotation or its object
  RigidbodyConstraints constraints = RigidbodyConstraints::None;
  // In the object's local space; when empty, the volume-weighted centre of
  // the colliders.
  std::optional<Vec3> centerOfMass;

  // Out of line: the Bullet types of the members are complete only there.
  Rigidbody();
  ~Rigidbody() override;

  void OnActivated() override;
  void OnDeactivated() override;

  // --- state (zero or the object's placement while out of the world) -------
  Vec3 velocity() const;  // m/s
  void SetVelocity(const Vec3& v);
  Vec3 angularVelocity() const;  // rad/s
  void SetAngularVelocity(const Vec3& w);
  Vec3 position() const;  // of the object, as the body has it
  Quat rotation() const;
  Vec3 worldCenterOfMass() const;
  // Velocity of the body at a world point (m/s).
  Vec3 GetPointVelocity(const Vec3& worldPoint) const;

  // --- forces (dynamic bodies; they wake the body) -------------------------
  void AddForce(const Vec3& force, ForceMode mode = ForceMode::Force);
  void AddRelativeForce(const Vec3& localForce, ForceMode mode = ForceMode::Force);
  void AddForceAtPosition(const Vec3& force, const Vec3& worldPoint,
                          ForceMode mode = ForceMode::Force);
  void AddTorque(const Vec3& torque, ForceMode mode = ForceMode::Force);

  // Moves the body at the next step: a kinematic body travels there (pushing
  // what it meets), a dynamic one is put there.
  void MovePosition(const Vec3& position);
  void MoveRotation(const Quat& rotation);

  void Sleep();
  void WakeUp();
  bool IsSleeping() const;

  // --- fields after activation ---------------------------------------------
  void SetMass(float kilograms);
  void SetDrag(float perSecond);
  void SetAngularDrag(float perSecond);
  void SetIsKinematic(bool kinematic);
  void SetUseGravity(bool on);
  void SetConstraints(RigidbodyConstraints c);
  void SetCenterOfMass(std::optional<Vec3> local);

  // For the vehicle package; null while out of the world.
  btRigidBody* bulletBody() const { return body_.get(); }

 private:
  friend class PhysicsEvents;
  friend class PhysicsWorld;
  friend class Collider;

  // The body frame (centre of mass, principal axes) in the object's frame.
  btTransform principal() const;
  btTransform objectPose() const;  // the object's world placement
  void AddPart(Collider& part);
  void RemovePart(Collider& part);
  // Compound, mass, inertia and flags from the parts and fields, placed at
  // the object; leaves the body in the Bullet world.
  void Rebuild();
  void ApplyGravity();
  void ApplyConstraints();
  // Puts the body where its object is, keeping its velocity.
  void Teleport();
  void ApplyPendingMove();
  void WriteBackToObject();
  // The body ready for a push: in the world, dynamic, its mass applied.
  btRigidBody* PushableBody();

  PhysicsWorld* world_ = nullptr;
  std::unique_ptr<btCompoundShape> compound_;
  std::unique_ptr<btRigidBody> body_;
  std::vector<Collider*> parts_;  // in compound child order
  Vec3 principalPosition_{0.0f};
  Quat principalRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  Vec3 inertiaPerKilogram_{0.0f};
  // Before the latest step, for the relative velocity of impacts.
  Vec3 stepStartVelocity_{0.0f};
  Vec3 stepStartAngularVelocity_{0.0f};
  Vec3 stepStartCenter_{0.0f};
  std::optional<Vec3> pendingPosition_;
  std::optional<Quat> pendingRotation_;
  int32_t slot_ = -1;  // index in the world's body list
  uint64_t placementKey_ = 0;
  int layer_ = 0;  // the layer the broadphase last saw
  bool inBulletWorld_ = false;
  bool kinematicInBullet_ = false;
  bool queued_ = false;        // waiting for a rebuild
  bool awakeAtStart_ = false;  // was simulated in the latest step
  bool moved_ = false;         // MovePosition/MoveRotation applied in the latest step
};

}  // namespace platform
