/*
 * Sets the game up on a save file, lets a scripted player loose in it and turns what it did into a
 * result, a JSON summary or a text report. The run itself knows nothing of the menu: it takes one
 * function that opens the first scene and one that plays the steps, and the menu run supplies
 * both. The save file sits inside a recorder, which the runtime owns, while a log sink gathers
 * error lines from before the runtime exists until after it is gone.
 */
#include "app/autoplay/MenuRun.h"

#include <cmath>
#include <cstdio>
#include <memory>

#include "app/autoplay/AutoplayRun.h"
#include "app/autoplay/MenuPlayer.h"
#include "app/autoplay/MenuScript.h"
#include "app/autoplay/RunLog.h"
#include "app/autoplay/SimulatedAds.h"
#include "core/GameManager.h"
#include "platform/core/Runtime.h"
#include "platform/core/SceneManager.h"
#include "platform/device/Network.h"
#include "platform/log/Log.h"
#include "platform/save/DataDirectory.h"
#include "platform/save/SqliteSaveStore.h"
#include "scenes/GameSetup.h"
#include "scenes/menu/MainMenuScene.h"
#include "scenes/start/StartScene.h"

namespace game::autoplay {
namespace {

// The start time is rounded to hundredths, so 12.3456 becomes 12.35.
nlohmann::json StepJson(const MenuStepReport& step) {
  nlohmann::json changes = nlohmann::json::array();
  for (const RecordingSaveStore::Change& change : step.changes) {
    changes.push_back({{"key", change.key}, {"before", change.before}, {"after", change.after}});
  }
  return {{"name", step.name},
          {"seconds", std::round(step.seconds * 100.0) / 100.0},
          {"ok", step.ok},
          {"notes", step.notes},
          {"changes", changes}};
}

// An empty key shows as "" so that the line still reads.
std::string KeyText(const std::string& key) {
  return key.empty() ? "\"\"" : key;
}

std::string ChangesText(const MenuStepReport& step) {
  if (step.changes.empty()) return "no stored key changed";
  std::string text;
  for (const RecordingSaveStore::Change& change : step.changes) {
    if (!text.empty()) text += ", ";
    text += KeyText(change.key) + " " + (change.before.empty() ? "(none)" : change.before) +
            " -> " + change.after;
  }
  return text;
}

}  // namespace

// A run with no steps counts as a failure, and so does one the view ended, even if each step it
// reached was ok. One error line in the log or one unsaved write is enough to fail it too.
bool MenuRunResult::success() const {
  if (stopped || steps.empty() || !errorLines.empty() || unsavedWrites != 0) return false;
  for (const MenuStepReport& step : steps) {
    if (!step.ok) return false;
  }
  return true;
}

MenuRunResult RunScriptedScenes(uint64_t seed, const std::filesystem::path& dataDirectory,
                                const std::optional<platform::sdk::SdkBehaviour>& sdk,
                                RunView* view, const ScriptedScenes& scenes) {
  MenuRunResult result;
  auto errors = std::make_shared<RunLog>();
  platform::log::AddSink(errors);
  {
    // The inner block ends the runtime before the sink is removed, so errors logged while it shuts
    // down still reach the result.
    platform::RuntimeSettings settings;
    settings.randomSeed = seed;
    platform::Runtime runtime(settings);
    std::unique_ptr<platform::SqliteSaveStore> file =
        platform::SqliteSaveStore::Open(dataDirectory / platform::kSaveFileName);
    // This reference and the one to the recorder are taken before ownership moves on: the file
    // goes into the recorder and the recorder into the runtime. Both are for use inside this block
    // only.
    const platform::SqliteSaveStore& saveFile = *file;
    auto recorder = std::make_unique<RecordingSaveStore>(std::move(file));
    RecordingSaveStore& store = *recorder;
    runtime.SetSaveStore(std::move(recorder));
    const std::shared_ptr<GameDataManager> catalogue =
        SetUpGame(runtime, {dataDirectory, sdk.value_or(platform::sdk::SdkBehaviour{})});
    if (sdk) {
      AddSimulatedAdSdk(runtime, *sdk);
    } else if (auto* network = runtime.GetModule<platform::Network>()) {
      network->SetReachabilityOverride(platform::Reachability::NotReachable);
    }
    result.cashBefore = GameManager::instance()->UpdateCashAccount();
    // The view is attached before the first scene opens and detached while the runtime still
    // exists.
    if (view != nullptr) view->Attach(runtime);
    scenes.open(runtime, *catalogue);
    MenuPlayer player(runtime, view);
    result.steps = scenes.play(runtime, store, player);
    result.stopped = player.stopped();
    if (view != nullptr) view->Detach();
    result.cashAfter = GameManager::instance()->UpdateCashAccount();
    // Read here because the save file goes away with the runtime at the end of the block.
    result.unsavedWrites = saveFile.unsavedWrites();
  }
  platform::log::RemoveSink(errors.get());
  result.errorLines = errors->errorLines();
  return result;
}

MenuRunResult RunMenu(const MenuRunOptions& options) {
  ScriptedScenes scenes;
  // The player arrives from the start scene, which left its ad manager and consent flow.
  scenes.open = [](platform::Runtime& runtime, const GameDataManager& catalogue) {
    AddAdsObject(runtime, &catalogue);
    runtime.scenes().LoadScene(kMainMenuSceneName);
  };
  // The seed is captured by value, and the script lives only for this one call; Play hands its
  // reports back by value, so nothing points into it afterwards.
  scenes.play = [seed = options.seed](platform::Runtime& runtime, RecordingSaveStore& store,
                                      MenuPlayer& player) {
    return MenuScript(runtime, store, player, seed).Play();
  };
  return RunScriptedScenes(options.seed, options.dataDirectory, options.sdk, options.view, scenes);
}

nlohmann::json MenuSummaryJson(const MenuRunResult& result, uint64_t seed, std::string_view mode) {
  nlohmann::json steps = nlohmann::json::array();
  for (const MenuStepReport& step : result.steps) steps.push_back(StepJson(step));
  return {{"mode", std::string(mode)},
          {"seed", seed},
          {"outcome", result.success() ? "success" : "failure"},
          {"steps", steps},
          {"cash_before", result.cashBefore},
          {"cash_after", result.cashAfter},
          {"errors", result.errorLines},
          {"progress_saved", result.unsavedWrites == 0}};
}

std::string MenuReportText(const MenuRunResult& result) {
  std::string text;
  for (const MenuStepReport& step : result.steps) {
    char at[32];
    std::snprintf(at, sizeof at, " (at %.2f s)", step.seconds);
    // One line per step, such as "Step: name (at 12.35 s): coins 100 -> 350", with the step's
    // notes indented below it. A key that had no value before shows "(none)" on the left.
    text +=
        "Step: " + step.name + at + (step.ok ? "" : " (FAILED)") + ": " + ChangesText(step) + "\n";
    for (const std::string& note : step.notes) text += "  " + note + "\n";
  }
  for (const std::string& line : result.errorLines) text += "Error line: " + line + "\n";
  text += std::string("Outcome: ") + (result.success() ? "success" : "failure") + "\n";
  text += "Cash before: " + std::to_string(result.cashBefore) + "\n";
  text += "Cash after: " + std::to_string(result.cashAfter) + "\n";
  text += ProgressLine(result.unsavedWrites);
  return text;
}

}  // namespace game::autoplay
