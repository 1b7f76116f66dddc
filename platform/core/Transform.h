#pragma once
// Placement of a scene object: local position, rotation and scale relative to
// its parent, and the hierarchy with its child order. World values are
// computed from the parent chain on demand.

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"

namespace platform {

class GameObject;

class Transform {
 public:
  GameObject& gameObject() const { return *owner_; }

  Vec3 localPosition() const { return localPosition_; }
  Quat localRotation() const { return localRotation_; }
  Vec3 localScale() const { return localScale_; }
  Vec3 localEulerAngles() const { return EulerAngles(localRotation_); }
  void SetLocalPosition(const Vec3& p);
  void SetLocalRotation(const Quat& q);
  void SetLocalScale(const Vec3& s);
  void SetLocalEulerAngles(const Vec3& degrees) { SetLocalRotation(Euler(degrees)); }

  Vec3 position() const;
  Quat rotation() const;
  Vec3 eulerAngles() const { return EulerAngles(rotation()); }
  Vec3 lossyScale() const;
  void SetPosition(const Vec3& p);
  void SetRotation(const Quat& q);
  void SetEulerAngles(const Vec3& degrees) { SetRotation(Euler(degrees)); }
  void SetPositionAndRotation(const Vec3& p, const Quat& q);

  Vec3 forward() const { return platform::Rotate(rotation(), kVec3Forward); }
  Vec3 right() const { return platform::Rotate(rotation(), kVec3Right); }
  Vec3 up() const { return platform::Rotate(rotation(), kVec3Up); }

  Vec3 TransformPoint(const Vec3& local) const;
  Vec3 InverseTransformPoint(const Vec3& world) const;
  Vec3 TransformDirection(const Vec3& local) const { return platform::Rotate(rotation(), local); }
  Vec3 InverseTransformDirection(const Vec3& world) const;
  Mat4 localToWorldMatrix() const;

  void Translate(const Vec3& worldDelta) { SetPosition(position() + worldDelta); }
  // Rotates by Euler angles in the object's own frame.
  void Rotate(const Vec3& localEulerDegrees) {
    SetLocalRotation(localRotation_ * Euler(localEulerDegrees));
  }
  void LookAt(const Vec3& worldTarget, const Vec3& worldUp = kVec3Up);

  Transform* parent() const { return parent_; }
  Transform* root();
  // Keeps the world placement unless worldPositionStays is false.
  void SetParent(Transform* newParent, bool worldPositionStays = true);
  int childCount() const { return static_cast<int>(children_.size()); }
  Transform* GetChild(int index) const;  // null when out of range
  const std::vector<Transform*>& children() const { return children_; }
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  // A child by name, or a path of names "Body/Wheels/FrontLeft".
  Transform* Find(std::string_view path) const;
  bool IsChildOf(const Transform& ancestor) const;

  // Increases with every change of this object's local placement; physics
  // uses it to notice placements that game code moved.
  uint64_t version() const { return version_; }

  // Drawing between fixed steps. The first change inside a fixed step keeps
  // the local placement from before it; a change outside fixed steps (a
  // teleport, a camera) drops it, so the object is drawn where it is. Only
  // objects that moved pay for this.
  bool movedInLatestFixedStep() const;
  // t of the way (0 to 1, Clock::FixedStepFraction) from the placement of the
  // previous fixed step to that of the latest, through the parent chain.
  Mat4 InterpolatedLocalToWorldMatrix(float t) const;
  Vec3 InterpolatedPosition(float t) const;
  Quat InterpolatedRotation(float t) const;

 private:
  friend class GameObject;
  friend class Runtime;

  explicit Transform(GameObject* owner) : owner_(owner) {}
  void Touch() { ++version_; }
  // Called before every change of the local placement.
  void KeepPrevious();
  void InterpolatedLocal(float t, Vec3& position, Quat& rotation, Vec3& scale) const;

  GameObject* owner_;
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  Vec3 localPosition_{0.0f};
  Quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  Vec3 localScale_{1.0f};
  uint64_t version_ = 0;
  int64_t previousStep_ = -1;  // the fixed step whose first change kept the previous placement
  Vec3 previousPosition_{0.0f};
  Quat previousRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  Vec3 previousScale_{1.0f};
};

}  // namespace platform
