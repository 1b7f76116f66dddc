#pragma once
// Money and counters stop at the 32-bit limits instead of wrapping: signed overflow is
// undefined, and a wrapped account would turn a large credit into a debt.

#include <algorithm>
#include <cstdint>
#include <limits>

namespace game {

inline int32_t SaturateToInt32(int64_t value) {
  return static_cast<int32_t>(std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(),
                                                  std::numeric_limits<int32_t>::max()));
}

inline int32_t SaturatingAdd(int32_t a, int32_t b) {
  return SaturateToInt32(int64_t{a} + int64_t{b});
}

inline int32_t SaturatingSub(int32_t a, int32_t b) {
  return SaturateToInt32(int64_t{a} - int64_t{b});
}

}  // namespace game
