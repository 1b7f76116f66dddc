#pragma once
// What platform/physics shares internally about Bullet: conversions between
// the engine's maths and Bullet's, the tags on Bullet objects, and the
// placement key that notices objects game code moved.

#include <cstdint>

#include <LinearMath/btQuaternion.h>
#include <LinearMath/btTransform.h>
#include <LinearMath/btVector3.h>

#include "platform/core/Math.h"
#include "platform/core/Transform.h"

namespace platform {

// A collision object's user index says what its user pointer is.
inline constexpr int kColliderTag = 1;  // a Collider with its own object (static or trigger)
inline constexpr int kBodyTag = 2;      // a Rigidbody

inline btVector3 ToBullet(const Vec3& v) {
  return btVector3(v.x, v.y, v.z);
}
inline btQuaternion ToBullet(const Quat& q) {
  return btQuaternion(q.x, q.y, q.z, q.w);
}
inline btTransform ToBullet(const Vec3& position, const Quat& rotation) {
  return btTransform(ToBullet(rotation), ToBullet(position));
}
inline Vec3 FromBullet(const btVector3& v) {
  return Vec3(v.x(), v.y(), v.z());
}
inline Quat FromBullet(const btQuaternion& q) {
  return Quat(q.w(), q.x(), q.y(), q.z());
}

// Changes whenever the local placement of `t` or of an ancestor below `stop`
// (exclusive; null for the whole chain) changes, or when the chain itself does.
// Versions only grow, and each level mixes in its address, so an unchanged key
// means an unchanged placement.
inline uint64_t PlacementKey(const Transform& t, const Transform* stop = nullptr) {
  uint64_t key = 0xcbf29ce484222325ULL;
  for (const Transform* level = &t; level != nullptr && level != stop; level = level->parent()) {
    key ^= reinterpret_cast<uintptr_t>(level) + level->version() * 0x9e3779b97f4a7c15ULL;
    key *= 0x100000001b3ULL;
  }
  return key;
}

}  // namespace platform
