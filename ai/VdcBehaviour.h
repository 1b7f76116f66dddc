#pragma once
// The handling presets a vehicle can ask the vehicle package for. The value
// is the package's own behaviour index, so the order is the package's.

#include <cstdint>
#include <string_view>

namespace game {

enum class VdcBehaviour : int32_t { Simulator = 0, Racing = 1, Drift = 2, SemiArcade = 3, Fun = 4 };

inline constexpr int32_t kVdcBehaviourCount = 5;

// "Simulator", "Racing", "Drift", "SemiArcade", "Fun"; empty for any other value.
std::string_view VdcBehaviourName(int32_t value);

}  // namespace game
