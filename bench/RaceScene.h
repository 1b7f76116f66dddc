#pragma once
// The real gameplay scene opened for race 23 (the largest field: five
// racers) as the menu leaves the session, its data in a temporary
// directory, run until the racers are well under way.

#include <filesystem>

#include "platform/core/Runtime.h"

namespace bench {

struct RaceScene {
  static constexpr int kRace = 23;
  static constexpr float kFrameSeconds = 0.02f;  // one physics step a frame
  static constexpr int kWarmUpFrames = 400;      // spawning, the countdown, the racers under way

  RaceScene();
  ~RaceScene();
  RaceScene(const RaceScene&) = delete;
  RaceScene& operator=(const RaceScene&) = delete;

  // The analytics of the run go here, not into the working directory.
  const std::filesystem::path dataDirectory;
  platform::Runtime runtime;
};

}  // namespace bench
