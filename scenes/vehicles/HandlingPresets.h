#pragma once
// The game's five handling presets, one per VdcBehaviour in its order, for
// the cars the player can take over: each drives noticeably differently in
// pull, braking, ride and assists.

#include <optional>
#include <vector>

#include "ai/VehicleConfiguration.h"

namespace game {

std::vector<std::optional<VehicleConfiguration>> HandlingPresets();

}  // namespace game
