#pragma once
// drive --play start: a scripted player through the start scene into the
// menu. On the first run on a data directory the privacy agreement waits for
// the player, however long, and the agree button (pressed with the pointer)
// stores the agreement; the company and game pictures then play for 9 s. On a
// later run the pictures play at once, for 10 s. Each step reports the
// stored keys it changed and whether the start screen's rules held.

#include <cstdint>
#include <filesystem>
#include <optional>

#include "app/autoplay/MenuRun.h"

namespace game::autoplay {

struct StartRunOptions {
  uint64_t seed = 1;
  std::filesystem::path dataDirectory;
  RunView* view = nullptr;  // null: headless
  // The simulated consent and ad services, with the start scene's ad manager on them; unset: no
  // ad manager, offline.
  std::optional<platform::sdk::SdkBehaviour> sdk;
};

// The report's steps, errors and saving as a menu run's; the cash stays as it was.
MenuRunResult RunStart(const StartRunOptions& options);

}  // namespace game::autoplay
