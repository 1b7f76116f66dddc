/*
 * Checks a run's options, plays the run in a runtime of its own and turns the outcome into a
 * summary, a report and an exit status. ReadPlayableContent gathers what can be played,
 * CheckOptions holds the options against it, and RunAutoplay relies on that check because
 * SetUpSession uses its look-ups without testing them all. RunAutoplay sets up the save file, the
 * game, the sound, the network and the session before it loads the scene, then reads cash and lost
 * writes while the runtime still lives. The functions that format the result work from
 * AutoplayResult alone.
 */
#include "app/autoplay/AutoplayRun.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>

#include "app/autoplay/MissionPlay.h"
#include "app/autoplay/RunLog.h"
#include "core/GameManager.h"
#include "core/PlayerVehiclesRecord.h"
#include "missions/MissionsManager.h"
#include "platform/audio/Audio.h"
#include "platform/audio/WavAudioDevice.h"
#include "platform/core/Runtime.h"
#include "platform/device/Network.h"
#include "platform/save/DataDirectory.h"
#include "platform/save/SqliteSaveStore.h"
#include "scenes/GameSetup.h"
#include "scenes/gameplay/GamePlayMissions.h"
#include "scenes/gameplay/GamePlayScene.h"

namespace game::autoplay {
namespace {

// Gives "3 (Name), 7 (Other)" in scene order for the error text of CheckOptions; empty when no
// mission has the mode.
std::string JoinIds(const PlayableContent& content, PlayMode mode) {
  std::string list;
  for (const PlayableContent::Mission& mission : content.missions) {
    if (mission.mode != mode) continue;
    if (!list.empty()) list += ", ";
    list += std::to_string(mission.id) + " (" + mission.name + ")";
  }
  return list;
}

std::string JoinVehicles(const PlayableContent& content) {
  std::string list;
  for (const PlayableContent::Vehicle& vehicle : content.vehicles) {
    if (!list.empty()) list += ", ";
    list += std::to_string(vehicle.id) + " (" + vehicle.name + ")";
  }
  return list;
}

// An unset multiplier passes. Free driving is refused before the value is looked at, so even an
// offered value such as 4 fails there.
std::string CheckMultiplier(const AutoplayOptions& options) {
  if (!options.multiplier) return {};
  if (options.mode == PlayMode::Free) return "--multiplier needs a mission; free driving pays none";
  const std::vector<int32_t>& offered = CashMultipliers();
  if (std::find(offered.begin(), offered.end(), *options.multiplier) != offered.end()) return {};
  // The values are spelled out in this text, so a change to CashMultipliers needs the same change
  // here.
  return "--multiplier " + std::to_string(*options.multiplier) +
         " is not offered; valid: 2, 4, 6, 8, 10";
}

// The run's mix goes to the WAV file (drive checked it can be written).
void WriteSoundTo(platform::Runtime& runtime, const std::filesystem::path& file) {
  std::string failure;
  std::unique_ptr<platform::WavAudioDevice> device = platform::WavAudioDevice::Open(file, failure);
  if (!device) {
    // A file that cannot be opened does not end the run: it goes on with the audio device left as
    // it was.
    platform::log::Error("Cannot write the sound to " + file.string() + ": " + failure);
    return;
  }
  runtime.GetModule<platform::Audio>()->SetDevice(std::move(device));
}

}  // namespace

const std::vector<int32_t>& CashMultipliers() {
  static const std::vector<int32_t> multipliers{2, 4, 6, 8, 10};
  return multipliers;
}

const std::vector<std::string>& PlayModeNames() {
  // The order must match the enumerators of PlayMode: PlayModeName indexes this list by the enum
  // value and ParsePlayMode casts the index back. "checkpoint" at index 2 is PlayMode::Checkpoint.
  static const std::vector<std::string> names{"race", "chase", "checkpoint", "free"};
  return names;
}

std::string_view PlayModeName(PlayMode mode) {
  // The view points into the static list, so it stays valid after the call.
  return PlayModeNames()[static_cast<size_t>(mode)];
}

// Opponents of neither listed kind also leave the switch and count as a checkpoint run.
PlayMode ModeOfMission(AiVehicleTypes kind) {
  switch (kind) {
    case AiVehicleTypes::RacingVehicles:
      return PlayMode::Race;
    case AiVehicleTypes::CopVehicles:
      return PlayMode::Chase;
    case AiVehicleTypes::None:
      break;
  }
  return PlayMode::Checkpoint;
}

// The match is exact and case-sensitive: "race" gives PlayMode::Race, "Race" gives nullopt.
std::optional<PlayMode> ParsePlayMode(std::string_view name) {
  const std::vector<std::string>& names = PlayModeNames();
  for (size_t i = 0; i < names.size(); ++i) {
    if (names[i] == name) return static_cast<PlayMode>(i);
  }
  return std::nullopt;
}

// The pointer leads into `missions`, so it holds only while this content lives and the vector is
// unchanged. With duplicate ids the first one wins.
const PlayableContent::Mission* PlayableContent::FindMission(int32_t id) const {
  for (const Mission& mission : missions) {
    if (mission.id == id) return &mission;
  }
  return nullptr;
}

const PlayableContent::Vehicle* PlayableContent::FindVehicle(int32_t id) const {
  for (const Vehicle& vehicle : vehicles) {
    if (vehicle.id == id) return &vehicle;
  }
  return nullptr;
}

const PlayableContent::Mission* PlayableContent::FirstMission(PlayMode mode) const {
  for (const Mission& mission : missions) {
    if (mission.mode == mode) return &mission;
  }
  return nullptr;
}

// Needs content that passed CheckOptions with the same options: at least one vehicle, and outside
// free driving a mission to be found, since neither is tested here.
void SetUpSession(GameManager& session, const AutoplayOptions& options,
                  const PlayableContent& content) {
  const int32_t saved = PlayerVehiclesRecord().GetSelectedVehicleID();
  const PlayableContent::Vehicle* vehicle = content.FindVehicle(options.vehicle.value_or(saved));
  // Catches a saved id that the catalogue does not hold; an id given in the options was already
  // checked.
  if (vehicle == nullptr) vehicle = &content.vehicles.front();
  session.selectedPlayerVehicle->id = vehicle->id;
  session.selectedPlayerVehicle->vehicleName_ = vehicle->name;
  session.levelIsLoaded = options.mode != PlayMode::Free;
  // Free driving leaves the session's current mission as it was.
  if (options.mode == PlayMode::Free) return;
  const PlayableContent::Mission* mission =
      options.level ? content.FindMission(*options.level) : content.FirstMission(options.mode);
  session.UpdateCurrentLvl(mission->id);
}

// Ids and names are copied into `content`, which is declared before the runtime and so outlives
// it; no pointer into the scene or the catalogue leaves this function.
PlayableContent ReadPlayableContent() {
  PlayableContent content;
  platform::Runtime runtime;
  std::shared_ptr<GameDataManager> catalogue = SetUpGame(runtime, {});
  for (const PlayerVehiclesData& vehicle : catalogue->spawningData.playerVehicles) {
    content.vehicles.push_back({vehicle.vehicle_ID, vehicle.vehicleName});
  }
  std::vector<MissionsManager*> missions;
  {
    // The scope closes as soon as the missions are built; they are read after it, with the runtime
    // still alive.
    platform::Runtime::BuildScope scope(runtime);
    missions = scene::BuildMissions(runtime);
  }
  for (const MissionsManager* mission : missions) {
    content.missions.push_back(
        {mission->missionID, mission->missionName, ModeOfMission(mission->AiVehicleType)});
  }
  return content;
}

// Returns the first problem found, so later ones stay hidden until it is mended. The checks also
// establish what SetUpSession takes for granted.
std::string CheckOptions(const AutoplayOptions& options, const PlayableContent& content) {
  const std::string mode(PlayModeName(options.mode));
  if (options.level) {
    if (options.mode == PlayMode::Free) {
      return "--level does not apply to free driving; give --play race, chase or checkpoint";
    }
    const PlayableContent::Mission* mission = content.FindMission(*options.level);
    // An id that exists but belongs to another mode is refused too, or the run would play a
    // mission its mode does not fit.
    if (mission == nullptr || mission->mode != options.mode) {
      return "--level " + std::to_string(*options.level) + " is no " + mode +
             " mission; valid levels for --play " + mode + ": " + JoinIds(content, options.mode);
    }
  } else if (options.mode != PlayMode::Free && content.FirstMission(options.mode) == nullptr) {
    return "The gameplay scene has no " + mode + " mission";
  }
  // Needed even when no vehicle was asked for, because SetUpSession falls back on the first of the
  // list.
  if (content.vehicles.empty()) return "The catalogue has no player vehicle";
  if (options.vehicle && content.FindVehicle(*options.vehicle) == nullptr) {
    return "--vehicle " + std::to_string(*options.vehicle) +
           " is no player vehicle; valid vehicles: " + JoinVehicles(content);
  }
  // The comparison is negated so that NaN fails it along with 0 and negative numbers; isfinite
  // turns away infinity.
  if (options.maxSeconds && !(*options.maxSeconds > 0.0f && std::isfinite(*options.maxSeconds))) {
    return "--max-seconds must be a number of seconds above 0";
  }
  return CheckMultiplier(options);
}

AutoplayResult RunAutoplay(const AutoplayOptions& options, const PlayableContent& content) {
  AutoplayResult result;
  result.mode = options.mode;
  auto log = std::make_shared<RunLog>();
  // Added before the runtime exists and removed after it is gone, so lines logged during set-up
  // and teardown are counted too.
  platform::log::AddSink(log);
  {
    platform::RuntimeSettings settings;
    settings.randomSeed = options.seed;
    platform::Runtime runtime(settings);
    // The store goes in before SetUpGame, so the game is set up on the player's own save. The
    // runtime owns it, and the reference must not be used past the end of this block.
    const platform::SqliteSaveStore& saveFile = UseSaveFile(runtime, options.dataDirectory);
    SetUpGame(runtime, {options.dataDirectory, options.sdk});
    if (!options.audioOut.empty()) WriteSoundTo(runtime, options.audioOut);
    // Without an ad manager, ads stay out of a headless run, whatever the machine's network.
    if (auto* network = runtime.GetModule<platform::Network>()) {
      network->SetReachabilityOverride(options.installAds
                                           ? platform::Reachability::ReachableViaLocalAreaNetwork
                                           : platform::Reachability::NotReachable);
    }
    if (options.installAds) options.installAds(runtime);
    GameManager& session = *GameManager::instance();
    result.cashBefore = session.UpdateCashAccount();
    SetUpSession(session, options, content);
    // Read back from the session rather than the options, so a mission chosen by default is
    // reported as well.
    if (options.mode != PlayMode::Free) result.level = session.currentMissionID;
    result.vehicle = session.selectedPlayerVehicle->id;
    if (options.view != nullptr) options.view->Attach(runtime);
    runtime.scenes().LoadScene(kGamePlaySceneName);

    result.success = PlayOpenScene(runtime, options, result);
    // The view lets go here, while the runtime it was attached to still exists.
    if (options.view != nullptr) options.view->Detach();
    result.cashAfter = session.UpdateCashAccount();
    // Taken after the last cash reading, as late as the block allows, since the store goes with
    // the runtime.
    result.unsavedWrites = saveFile.unsavedWrites();
  }
  platform::log::RemoveSink(log.get());
  result.analyticsLines = log->analytics();
  result.errorLines = log->errors();
  // Free driving has no mission to win, so this replaces the scene's answer: one logged error
  // makes it a failure.
  if (options.mode == PlayMode::Free) result.success = result.errorLines == 0;
  return result;
}

nlohmann::json SummaryJson(const AutoplayResult& result) {
  nlohmann::json summary;
  summary["mode"] = std::string(PlayModeName(result.mode));
  summary["level"] = result.level ? nlohmann::json(*result.level) : nlohmann::json(nullptr);
  summary["outcome"] = result.success ? "success" : "failure";
  summary["rank"] = result.rank ? nlohmann::json(*result.rank) : nlohmann::json(nullptr);
  // Rounds to milliseconds: 83.45678 becomes 83457 / 1000 = 83.457.
  summary["seconds"] = std::round(result.seconds * 1000.0) / 1000.0;
  summary["cash_before"] = result.cashBefore;
  summary["cash_after"] = result.cashAfter;
  summary["earned"] = result.earned ? nlohmann::json(*result.earned) : nlohmann::json(nullptr);
  summary["multiplier"] =
      result.multiplier ? nlohmann::json(*result.multiplier) : nlohmann::json(nullptr);
  summary["frames"] = result.frames;
  summary["progress_saved"] = result.unsavedWrites == 0;
  summary["state_hash"] = result.stateHash;
  return summary;
}

std::string ReportText(const AutoplayResult& result) {
  std::string text;
  for (const std::string& line : result.analyticsLines) text += line + "\n";
  text += std::string("Outcome: ") + (result.success ? "success" : "failure") + "\n";
  if (result.mode == PlayMode::Race) {
    // Only races have this line; a race without a place at the finish prints "none".
    text += "Rank: " + (result.rank ? std::to_string(*result.rank) : std::string("none")) + "\n";
  }
  char seconds[64];
  // The size bound cuts an overlong text instead of overrunning the buffer, and the cast makes the
  // int64_t fit %lld on platforms where it is not a long long.
  std::snprintf(seconds, sizeof seconds, "Game time: %.2f s (%lld frames)\n", result.seconds,
                static_cast<long long>(result.frames));
  text += seconds;
  text += "Cash before: " + std::to_string(result.cashBefore) + "\n";
  text += "Cash after: " + std::to_string(result.cashAfter) + "\n";
  text += ProgressLine(result.unsavedWrites);
  return text;
}

// One lost write reads "no (1 write did not reach ...", three read "no (3 writes did not reach
// ...".
std::string ProgressLine(int64_t unsavedWrites) {
  if (unsavedWrites == 0) return "Progress saved: yes\n";
  return "Progress saved: no (" + std::to_string(unsavedWrites) +
         (unsavedWrites == 1 ? " write" : " writes") +
         " did not reach the save file; the log says why)\n";
}

int ExitStatus(const AutoplayResult& result, bool summaryWritten) {
  // Tested before success: a won mission with two lost writes exits with kExitNotSaved, not
  // kExitSuccess.
  if (result.unsavedWrites > 0) return kExitNotSaved;
  return result.success && summaryWritten ? kExitSuccess : kExitFailure;
}

const platform::SqliteSaveStore& UseSaveFile(platform::Runtime& runtime,
                                             const std::filesystem::path& dataDirectory) {
  std::unique_ptr<platform::SqliteSaveStore> store =
      platform::SqliteSaveStore::Open(dataDirectory / platform::kSaveFileName);
  // Taken before the move empties `store`. The move hands over ownership but leaves the object
  // where it is, so the reference stays good for as long as the runtime keeps this store.
  const platform::SqliteSaveStore& saveFile = *store;
  runtime.SetSaveStore(std::move(store));
  return saveFile;
}

}  // namespace game::autoplay
