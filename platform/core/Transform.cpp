/*
 * Stores position, rotation and scale relative to the parent and derives world values by walking
 * up the parent chain on request. World setters convert into the parent's space and end in the
 * local setters, which first save the old pose through KeepPrevious. The interpolated getters
 * blend that saved pose with the current one, so movement made in fixed steps can be shown between
 * steps. Changes to the parent or to the order among roots go through the Runtime, which can reach
 * the scenes' root lists.
 */
#include "platform/core/Transform.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"

namespace platform {
namespace {

// Applies scale first, then rotation, then translation; TransformPoint uses the same order, and
// the two must agree.
Mat4 Compose(const Vec3& position, const Quat& rotation, const Vec3& scale) {
  return glm::translate(Mat4(1.0f), position) * glm::mat4_cast(rotation) *
         glm::scale(Mat4(1.0f), scale);
}

// An axis divided by zero gives 0 instead of infinity or NaN, so a flattened parent still yields
// finite local coordinates.
Vec3 SafeDivide(const Vec3& a, const Vec3& b) {
  auto div = [](float x, float y) { return y == 0.0f ? 0.0f : x / y; };
  return Vec3(div(a.x, b.x), div(a.y, b.y), div(a.z, b.z));
}

}  // namespace

void Transform::SetLocalPosition(const Vec3& p) {
  // Must come before the assignment, or the saved pose would already hold the new value. The same
  // holds in the other two setters.
  KeepPrevious();
  localPosition_ = p;
  Touch();
}

void Transform::SetLocalRotation(const Quat& q) {
  KeepPrevious();
  localRotation_ = glm::normalize(q);
  Touch();
}

void Transform::SetLocalScale(const Vec3& s) {
  KeepPrevious();
  localScale_ = s;
  Touch();
}

Vec3 Transform::position() const {
  return parent_ != nullptr ? parent_->TransformPoint(localPosition_) : localPosition_;
}

Quat Transform::rotation() const {
  return parent_ != nullptr ? parent_->rotation() * localRotation_ : localRotation_;
}

// Multiplies scales axis by axis and ignores rotations, so it is only approximate when a rotated
// child sits under an unevenly scaled parent.
Vec3 Transform::lossyScale() const {
  return parent_ != nullptr ? parent_->lossyScale() * localScale_ : localScale_;
}

void Transform::SetPosition(const Vec3& p) {
  SetLocalPosition(parent_ != nullptr ? parent_->InverseTransformPoint(p) : p);
}

void Transform::SetRotation(const Quat& q) {
  // Since world rotation is parent * local, the parent's inverse goes on the left.
  SetLocalRotation(parent_ != nullptr ? Inverse(parent_->rotation()) * q : q);
}

void Transform::SetPositionAndRotation(const Vec3& p, const Quat& q) {
  SetPosition(p);
  SetRotation(q);
}

Vec3 Transform::TransformPoint(const Vec3& local) const {
  // With scale 2, no rotation and position x = 5, local x = 1 becomes 1 * 2 + 5 = 7 in the
  // parent's space.
  Vec3 inParent = platform::Rotate(localRotation_, local * localScale_) + localPosition_;
  return parent_ != nullptr ? parent_->TransformPoint(inParent) : inParent;
}

Vec3 Transform::InverseTransformPoint(const Vec3& world) const {
  // Undoes TransformPoint in reverse, outermost ancestor first. In the same example x = 7 gives (7
  // - 5) / 2 = 1.
  Vec3 inParent = parent_ != nullptr ? parent_->InverseTransformPoint(world) : world;
  return SafeDivide(platform::Rotate(Inverse(localRotation_), inParent - localPosition_),
                    localScale_);
}

// Only rotation is undone; position and scale play no part, so the vector keeps its length.
Vec3 Transform::InverseTransformDirection(const Vec3& world) const {
  return platform::Rotate(Inverse(rotation()), world);
}

Mat4 Transform::localToWorldMatrix() const {
  const Mat4 local = Compose(localPosition_, localRotation_, localScale_);
  return parent_ != nullptr ? parent_->localToWorldMatrix() * local : local;
}

// Saves the whole local pose at the first change in a fixed step; later changes in that step keep
// it, so blending starts from where the step began. A change outside fixed steps discards the
// saved pose, so the object shows at its new place at once instead of sliding there.
void Transform::KeepPrevious() {
  const Clock& clock = owner_->runtime().clock();
  if (!clock.inFixedStep) {
    previousStep_ = -1;
    return;
  }
  if (previousStep_ == clock.fixedStepCount) return;
  previousStep_ = clock.fixedStepCount;
  previousPosition_ = localPosition_;
  previousRotation_ = localRotation_;
  previousScale_ = localScale_;
}

bool Transform::movedInLatestFixedStep() const {
  // A pose saved in an earlier step no longer counts: an object that did not move in the latest
  // step is at rest. -1 means nothing is saved.
  return previousStep_ >= 0 && previousStep_ == owner_->runtime().clock().fixedStepCount;
}

void Transform::InterpolatedLocal(float t, Vec3& position, Quat& rotation, Vec3& scale) const {
  if (!movedInLatestFixedStep()) {
    position = localPosition_;
    rotation = localRotation_;
    scale = localScale_;
    return;
  }
  // t runs from 0, the pose before the step, to 1, the current pose: x going from 2 to 4 reads 2.5
  // at t = 0.25.
  position = Lerp(previousPosition_, localPosition_, t);
  rotation = Slerp(previousRotation_, localRotation_, t);
  scale = Lerp(previousScale_, localScale_, t);
}

Mat4 Transform::InterpolatedLocalToWorldMatrix(float t) const {
  Vec3 position;
  Quat rotation;
  Vec3 scale;
  InterpolatedLocal(t, position, rotation, scale);
  const Mat4 local = Compose(position, rotation, scale);
  // Ancestors are blended too, so a child that did not move itself still follows a moving parent
  // smoothly.
  return parent_ != nullptr ? parent_->InterpolatedLocalToWorldMatrix(t) * local : local;
}

Vec3 Transform::InterpolatedPosition(float t) const {
  // Column 3 of a glm matrix holds the translation.
  return Vec3(InterpolatedLocalToWorldMatrix(t)[3]);
}

Quat Transform::InterpolatedRotation(float t) const {
  Vec3 position;
  Quat rotation;
  Vec3 scale;
  InterpolatedLocal(t, position, rotation, scale);
  return parent_ != nullptr ? parent_->InterpolatedRotation(t) * rotation : rotation;
}

void Transform::LookAt(const Vec3& worldTarget, const Vec3& worldUp) {
  Vec3 direction = worldTarget - position();
  // A target closer than about 1e-6 units gives no usable direction, so the rotation stays as it
  // is.
  if (SqrMagnitude(direction) < 1e-12f) return;
  SetRotation(LookRotation(direction, worldUp));
}

Transform* Transform::root() {
  Transform* t = this;
  while (t->parent_ != nullptr) t = t->parent_;
  return t;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
  owner_->runtime().Reparent(*owner_, newParent, worldPositionStays);
}

Transform* Transform::GetChild(int index) const {
  if (index < 0 || index >= childCount()) return nullptr;
  return children_[static_cast<size_t>(index)];
}

int Transform::GetSiblingIndex() const {
  if (parent_ == nullptr) return owner_->runtime().RootSiblingIndex(*owner_);
  const auto& siblings = parent_->children_;
  return static_cast<int>(std::find(siblings.begin(), siblings.end(), this) - siblings.begin());
}

void Transform::SetSiblingIndex(int index) {
  if (parent_ == nullptr) {
    owner_->runtime().SetRootSiblingIndex(*owner_, index);
    return;
  }
  auto& siblings = parent_->children_;
  // Removed before clamping, so the index counts positions among the other siblings. For A, B, C,
  // moving A to 1 gives B, A, C; an index of 99 clamps to 2 and puts it last.
  std::erase(siblings, this);
  size_t at = static_cast<size_t>(std::clamp(index, 0, static_cast<int>(siblings.size())));
  siblings.insert(siblings.begin() + static_cast<std::ptrdiff_t>(at), this);
}

// Walks one child name per path part, as in "Arm/Hand", and takes the first match in sibling order
// without backtracking: if two children are named "Arm" and only the second has "Hand", the result
// is null. An empty path also gives null, not this transform.
Transform* Transform::Find(std::string_view path) const {
  const Transform* current = this;
  while (!path.empty() && current != nullptr) {
    size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    const Transform* next = nullptr;
    for (Transform* child : current->children_) {
      if (child->owner_->name() == part) {
        next = child;
        break;
      }
    }
    current = next;
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  return const_cast<Transform*>(current == this ? nullptr : current);
}

bool Transform::IsChildOf(const Transform& ancestor) const {
  // The walk starts at this transform, so it counts as a child of itself.
  for (const Transform* t = this; t != nullptr; t = t->parent_) {
    if (t == &ancestor) return true;
  }
  return false;
}

}  // namespace platform
