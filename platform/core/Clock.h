#pragma once
// Frame and game time. Δt values are 32-bit floats as game rules expect;
// accumulated times are doubles so long sessions do not lose steps.

#include <algorithm>
#include <cstdint>

namespace platform {

struct Clock {
  float deltaTime = 0.0f;                // scaled; the fixed step inside PhysicsTick
  float unscaledDeltaTime = 0.0f;        // real time of this frame
  float fixedDeltaTime = 0.02f;          // physics step, usually 1/50 s
  float maximumDeltaTime = 1.0f / 3.0f;  // at most this much game time per frame
  float timeScale = 1.0f;                // 1 normal, 0.001 while paused, 0 frozen
  double time = 0.0;                     // scaled time at the start of this frame
  double fixedTime = 0.0;                // start of the latest fixed step
  double realtimeSinceStartup = 0.0;
  int64_t frameCount = 0;
  int64_t fixedStepCount = 0;  // fixed steps run so far
  bool inFixedStep = false;

  // The fixed step in game time, for counters that advance one fixed step a
  // rendered frame yet must crawl while the game is paused.
  float scaledFixedDeltaTime() const { return fixedDeltaTime * std::max(0.0f, timeScale); }

  // How far time has gone past the latest fixed step, in steps (0 to 1):
  // drawing puts moving objects this share of the way from their placement
  // of the previous fixed step to that of the latest.
  float FixedStepFraction() const {
    if (fixedDeltaTime <= 0.0f) return 1.0f;
    return std::clamp(static_cast<float>((time - fixedTime) / fixedDeltaTime), 0.0f, 1.0f);
  }
};

}  // namespace platform
