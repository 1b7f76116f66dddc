#pragma once
// The autopilot's play of the gameplay scene now open: it drives the player's
// car through the player's controls until the running mission shows its
// outcome (or, in free driving, for its time), one fixed step a frame, shown
// in the options' view when there is one. A car left on its roof presses
// restart as a player would.

#include "app/autoplay/AutoplayRun.h"

namespace platform {
class Runtime;
}

namespace game::autoplay {

inline constexpr float kFrameSeconds = 0.02f;  // one fixed physics step a frame

// From now, with the options' mode, limit and view; true on success. The
// result takes the mission's rank and time and the frames run.
bool PlayOpenScene(platform::Runtime& runtime, const AutoplayOptions& options,
                   AutoplayResult& result);

}  // namespace game::autoplay
