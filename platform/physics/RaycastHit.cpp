/*
 * Looks up the hit's body through its collider; without a collider it gives null.
 */
#include "platform/physics/RaycastHit.h"

#include "platform/physics/Collider.h"

namespace platform {

Rigidbody* RaycastHit::rigidbody() const {
  return collider != nullptr ? collider->attachedRigidbody() : nullptr;
}

}  // namespace platform
