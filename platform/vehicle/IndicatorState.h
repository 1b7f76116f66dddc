#pragma once
// Which turn indicators of a vehicle are blinking.

#include <cstdint>

namespace platform {

enum class IndicatorState : uint8_t {
  Off,
  Right,
  Left,
  Hazard  // both sides
};

}  // namespace platform
