#pragma once
// How Rigidbody::AddForce and its kin read their vector.

#include <cstdint>

namespace platform {

enum class ForceMode : uint8_t {
  Force,          // N (N·m for torque), spread over the next step
  Acceleration,   // m/s² (rad/s² for torque) over the next step, whatever the mass
  Impulse,        // N·s (N·m·s for torque), at once
  VelocityChange  // m/s (rad/s for torque), at once, whatever the mass
};

}  // namespace platform
