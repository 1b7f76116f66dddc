#pragma once
// What a mission came to, as the screens showed it: read by the autopilot
// and the run summary instead of the screens themselves.

#include <cstdint>
#include <optional>

namespace game {

enum class MissionOutcome { Running, Success, Failure };

struct MissionResult {
  MissionOutcome outcome = MissionOutcome::Running;
  std::optional<int32_t> rank;  // a race's: the player's place at the finish
  double seconds = 0.0;         // game time on the runtime's clock when the outcome showed
};

}  // namespace game
