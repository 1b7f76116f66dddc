#pragma once
// drive --play menu: a scripted player goes through the real scenes as a
// player would, pressing the menu's buttons with the pointer: the daily
// bonus, the name, the garage (browse, buy a car when the cash allows, try
// and buy a colour, paint the rims, photo mode), a level unlocked for cash
// and won by the autopilot, the way home with the reward, the second car
// bought with it, and a drive in the car as the garage left it. Each step
// reports the stored keys it changed and whether it did what the game's
// rules say.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/autoplay/RecordingSaveStore.h"
#include "platform/sdk/behaviour/SdkBehaviour.h"

namespace platform {
class Runtime;
}

namespace game {
struct GameDataManager;
}

namespace game::autoplay {

class RunView;

struct MenuRunOptions {
  uint64_t seed = 1;
  std::filesystem::path dataDirectory;
  RunView* view = nullptr;  // null: headless
  // The simulated consent and ad services, with the game's ad manager on them; unset: no ad
  // manager, offline.
  std::optional<platform::sdk::SdkBehaviour> sdk;
};

struct MenuStepReport {
  std::string name;
  double seconds = 0.0;  // game time when it began
  bool ok = true;
  std::vector<std::string> notes;  // what happened; a failed check starts with "FAILED: "
  std::vector<RecordingSaveStore::Change> changes;  // stored keys the step changed
};

struct MenuRunResult {
  std::vector<MenuStepReport> steps;
  int32_t cashBefore = 0;
  int32_t cashAfter = 0;
  std::vector<std::string> errorLines;  // the log's error lines during the run
  int64_t unsavedWrites = 0;
  bool stopped = false;  // the view ended the run

  bool success() const;
};

MenuRunResult RunMenu(const MenuRunOptions& options);

class MenuPlayer;

// What a scripted run does once the game is set up on the save file: opens its first scene and
// plays its steps.
struct ScriptedScenes {
  std::function<void(platform::Runtime&, const GameDataManager&)> open;
  std::function<std::vector<MenuStepReport>(platform::Runtime&, RecordingSaveStore&, MenuPlayer&)>
      play;
};

// One scripted run on the data directory's save file, every write recorded: the game set up with
// the simulated services of `sdk` (the ad SDK among them; none and offline when unset, whatever
// the machine's network), the scenes played, the cash, the log's error lines and the unsaved
// writes reported.
MenuRunResult RunScriptedScenes(uint64_t seed, const std::filesystem::path& dataDirectory,
                                const std::optional<platform::sdk::SdkBehaviour>& sdk,
                                RunView* view, const ScriptedScenes& scenes);

// {"mode": `mode`, "seed", "outcome", "steps": [{"name", "ok", "notes", "changes":
// [{"key", "before", "after"}]}], "cash_before", "cash_after", "errors", "progress_saved"}
nlohmann::json MenuSummaryJson(const MenuRunResult& result, uint64_t seed,
                               std::string_view mode = "menu");
// A line per step with its changed keys and notes, the outcome and whether progress was saved.
std::string MenuReportText(const MenuRunResult& result);

}  // namespace game::autoplay
