#pragma once
// A run's end state in one number, for comparing a replay with the run it recorded: the
// player's car (position, rotation, velocities) and the mission (outcome, game time, rank and
// checkpoints collected), each quantised finely enough that only another run changes it.

#include <cstdint>
#include <optional>
#include <string>

namespace platform {
class Rigidbody;
}

namespace game::autoplay {

struct RunState {
  int32_t outcome = 0;  // MissionOutcome, or 0 in free driving
  double seconds = 0.0;
  std::optional<int32_t> rank;
  int64_t checkpoints = 0;
};

// Sixteen hexadecimal digits; a missing car hashes as a car at rest at the origin.
std::string StateHash(const platform::Rigidbody* car, const RunState& state);

}  // namespace game::autoplay
