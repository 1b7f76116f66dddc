#pragma once
// The handling presets a vehicle can ask the vehicle package for: the
// package's own presets, so the value is the package's behaviour index and
// the names are the package's (platform::BehaviourPresetName).

#include <cstdint>

#include "platform/vehicle/VehicleBehaviour.h"

namespace game {

using VdcBehaviour = platform::BehaviourPreset;

inline constexpr int32_t kVdcBehaviourCount = platform::kBehaviourPresetCount;

}  // namespace game
