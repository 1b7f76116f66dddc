#pragma once
// One headless run of the game played by the autopilot: the real "GamePlay"
// scene on the player's save file, the session set as the menu sets it, the
// player's car driven through the player's controls. Frames follow one
// another as fast as the machine allows, one fixed physics step each, so game
// time runs exactly as on a device and the same seed plays the same run.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/autoplay/Replay.h"
#include "core/CatalogueEnums.h"
#include "platform/sdk/behaviour/SdkBehaviour.h"

namespace platform {
class Runtime;
class SqliteSaveStore;
}  // namespace platform

namespace game {
class GameManager;
}

namespace game::autoplay {

enum class PlayMode { Race, Chase, Checkpoint, Free };

// "race", "chase", "checkpoint", "free", in that order.
const std::vector<std::string>& PlayModeNames();
std::string_view PlayModeName(PlayMode mode);
std::optional<PlayMode> ParsePlayMode(std::string_view name);
// What the autopilot plays for a mission of that kind of opponents (none: a checkpoint run).
PlayMode ModeOfMission(AiVehicleTypes kind);

// What can be played: the missions of the gameplay scene and the player
// vehicles of the catalogue, in their scene and catalogue order.
struct PlayableContent {
  struct Mission {
    int32_t id = 0;
    std::string name;
    PlayMode mode = PlayMode::Race;
  };
  struct Vehicle {
    int32_t id = 0;
    std::string name;
  };
  std::vector<Mission> missions;
  std::vector<Vehicle> vehicles;

  const Mission* FindMission(int32_t id) const;
  const Vehicle* FindVehicle(int32_t id) const;
  const Mission* FirstMission(PlayMode mode) const;
};

// Read from the scene's own data and the catalogue, in a runtime of their
// own with an in-memory store, so nothing of the player's is touched.
PlayableContent ReadPlayableContent();

// Shows the frames of a run (the game window); a headless run has none.
class RunView {
 public:
  virtual ~RunView() = default;
  // Once the game is set up in the runtime, before the scene opens.
  virtual void Attach(platform::Runtime& runtime) = 0;
  // Runs and shows one frame of dt seconds; false ends the run there.
  virtual bool Frame(platform::Runtime& runtime, float dt) = 0;
  // After the outcome: true while the view wants more frames of the scene
  // as it stands (the panels that show the outcome).
  virtual bool KeepShowing() const = 0;
  // Before the runtime goes.
  virtual void Detach() = 0;
};

struct AutoplayOptions {
  PlayMode mode = PlayMode::Race;
  std::optional<int32_t> level;    // default: the first mission of the mode
  std::optional<int32_t> vehicle;  // default: the saved choice when it exists, else the first
  uint64_t seed = 1;
  std::filesystem::path dataDirectory;  // save.db and analytics.jsonl
  std::optional<float> maxSeconds;      // game time; default kFreeDrivingSeconds / kMissionSeconds
  RunView* view = nullptr;              // null: headless, as fast as the machine allows
  // After a won mission, press the button of this cash multiplier (2, 4, 6, 8 or 10) and wait
  // for its rewarded video.
  std::optional<int32_t> multiplier;
  // Puts the game's ad manager into the run's runtime before the scene opens, on a reachable
  // network. Unset: no ad manager, and ads stay out whatever the machine's network.
  std::function<void(platform::Runtime&)> installAds;
  // How the simulated consent and ad services behave (see SimulatedAds for the ad manager).
  platform::sdk::SdkBehaviour sdk;
  // Played instead of the autopilot, one a frame from the scene's opening (a replay's frames).
  const std::vector<ReplayControls>* replay = nullptr;
  ReplayHands replayHands = ReplayHands::Autopilot;  // whose controls `replay` holds
  // Takes every frame's controls, quantised as a replay stores them; the car gets those.
  std::vector<ReplayControls>* record = nullptr;
  // The player drives with the keyboard of the view's window; the autopilot keeps off.
  bool playerDrives = false;
  // Where the run's sound goes as a WAV file, in game time; empty: the window's sound card,
  // or nowhere when headless.
  std::filesystem::path audioOut;
};

// The multipliers the success screen offers, in its order.
const std::vector<int32_t>& CashMultipliers();

inline constexpr float kFreeDrivingSeconds = 120.0f;
inline constexpr float kMissionSeconds = 600.0f;

// Empty when the options can be played; otherwise what is wrong, with the
// valid values.
std::string CheckOptions(const AutoplayOptions& options, const PlayableContent& content);

struct AutoplayResult {
  PlayMode mode = PlayMode::Race;
  std::optional<int32_t> level;  // none in free driving
  int32_t vehicle = 0;           // the player vehicle driven
  bool success = false;
  std::optional<int32_t> rank;  // the player's place at the finish, races only
  double seconds = 0.0;         // game time
  int32_t cashBefore = 0;
  int32_t cashAfter = 0;
  std::optional<int32_t> earned;      // the won mission's base reward
  std::optional<int32_t> multiplier;  // the multiplier pressed after the win
  int64_t frames = 0;
  std::vector<std::string> analyticsLines;  // "Analytics event: ..." as logged
  int errorLines = 0;
  // Writes of the run that did not reach the save file (read-only, full disk, no usable file):
  // the progress of a run with any is not saved, whatever its outcome.
  int64_t unsavedWrites = 0;
  bool stopped = false;   // the view ended the run before its outcome
  std::string stateHash;  // the car and the mission at the outcome (see StateHash)
};

// Sets the session as the menu leaves it before it opens "GamePlay": the
// options' vehicle (else the saved choice, else the first) and, but in free
// driving, the options' mission (else the first of the mode).
void SetUpSession(GameManager& session, const AutoplayOptions& options,
                  const PlayableContent& content);

// Plays the run the options describe (checked with CheckOptions first).
AutoplayResult RunAutoplay(const AutoplayOptions& options, const PlayableContent& content);

// mode, level, outcome ("success" / "failure"), rank, seconds, cash_before,
// cash_after, earned, multiplier, frames, progress_saved, state_hash; level, rank, earned and
// multiplier null where they do not apply.
nlohmann::json SummaryJson(const AutoplayResult& result);
// The analytics lines, then the outcome, rank, game time, frames, cash and whether the
// progress was saved.
std::string ReportText(const AutoplayResult& result);
// "Progress saved: yes", or "Progress saved: no (...)" naming how many writes were lost; drive
// prints it after a run and after the stored accounts.
std::string ProgressLine(int64_t unsavedWrites);
// Opens the save file of the data directory as the runtime's store; the reference reads the
// count of writes that did not reach the file, for ProgressLine.
const platform::SqliteSaveStore& UseSaveFile(platform::Runtime& runtime,
                                             const std::filesystem::path& dataDirectory);

// drive's exit status.
inline constexpr int kExitSuccess = 0;
inline constexpr int kExitFailure = 1;         // the mission failed, or the summary was not written
inline constexpr int kExitBadArguments = 2;    // nothing was played
inline constexpr int kExitNotSaved = 3;        // progress of the run did not reach the save file
inline constexpr int kExitDirectoryInUse = 4;  // another running game holds the data directory
// The status of a played run: not saved comes first, since the outcome itself is still
// printed; then failure.
int ExitStatus(const AutoplayResult& result, bool summaryWritten);

}  // namespace game::autoplay
