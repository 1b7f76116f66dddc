#pragma once
// What an Impact hook receives: the other side of a contact that began.
// Pointers are valid during the call; keep Refs to hold on to them.

#include <array>
#include <span>

#include "platform/core/Math.h"

namespace platform {

class Collider;
class GameObject;
class Rigidbody;

struct ContactPoint {
  Vec3 point{0.0f};         // world, midway between the two surfaces
  Vec3 normal{0.0f};        // unit, pointing from the other collider towards this one
  float separation = 0.0f;  // metres; negative while the shapes overlap
};

struct Collision {
  static constexpr int kMaxContacts = 4;  // a Bullet manifold holds at most four points

  Collider* collider = nullptr;      // the other collider
  Rigidbody* rigidbody = nullptr;    // its rigidbody; null for a static collider
  GameObject* gameObject = nullptr;  // the other collider's object
  // The other side's velocity minus this side's, at the contact, as it was
  // before the step that brought the contact (m/s).
  Vec3 relativeVelocity{0.0f};
  std::array<ContactPoint, kMaxContacts> contacts{};
  int contactCount = 0;

  std::span<const ContactPoint> contactPoints() const {
    return {contacts.data(), static_cast<size_t>(contactCount)};
  }
};

}  // namespace platform
