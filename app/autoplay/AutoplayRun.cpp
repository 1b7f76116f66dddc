#include "app/autoplay/AutoplayRun.h"

#include <cmath>
#include <cstdio>
#include <memory>
#include <mutex>

#include "app/autoplay/Autopilot.h"
#include "app/autoplay/RoutePlanners.h"
#include "core/GameManager.h"
#include "core/GameTags.h"
#include "core/PlayerVehiclesRecord.h"
#include "core/SessionLookups.h"
#include "missions/MissionsManager.h"
#include "platform/core/Runtime.h"
#include "platform/device/Network.h"
#include "platform/input/Input.h"
#include "platform/log/Log.h"
#include "platform/nav/NavMesh.h"
#include "platform/physics/Rigidbody.h"
#include "platform/save/DataDirectory.h"
#include "platform/save/SqliteSaveStore.h"
#include "scenes/GameSetup.h"
#include "scenes/gameplay/GamePlayMissions.h"
#include "scenes/gameplay/GamePlayScene.h"
#include "ui/UiManager.h"

namespace game::autoplay {
namespace {

constexpr float kFrameSeconds = 0.02f;  // one fixed physics step a frame
constexpr char kAnalyticsPrefix[] = "Analytics event: ";
constexpr float kDrivableDistance = 0.3f;  // m from the navigation mesh a car may swerve to

PlayMode ModeOf(AiVehicleTypes type) {
  switch (type) {
    case AiVehicleTypes::RacingVehicles:
      return PlayMode::Race;
    case AiVehicleTypes::CopVehicles:
      return PlayMode::Chase;
    case AiVehicleTypes::None:
      break;
  }
  return PlayMode::Checkpoint;
}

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

// The lines of the run that the report needs: the analytics events and how
// many errors there were.
class RunLog : public platform::LogSink {
 public:
  void Write(const platform::LogEntry& entry) override {
    std::lock_guard<std::mutex> lock(mutex_);
    if (entry.level == platform::LogLevel::Error) ++errors_;
    if (entry.text.starts_with(kAnalyticsPrefix)) analytics_.push_back(entry.text);
  }
  std::vector<std::string> analytics() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return analytics_;
  }
  int errors() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return errors_;
  }

 private:
  mutable std::mutex mutex_;
  std::vector<std::string> analytics_;
  int errors_ = 0;
};

MissionsManager* RunningMission() {
  GameManager* session = GameManager::instance();
  return session != nullptr ? session->selectedMission_.get() : nullptr;
}

std::unique_ptr<RoutePlanner> PlannerFor(PlayMode mode, MissionsManager* mission, uint64_t seed) {
  if (mode == PlayMode::Free) return MakeFreeDrivingPlanner(seed);
  if (mission == nullptr) return nullptr;
  switch (mode) {
    case PlayMode::Race:
      return MakeRacePlanner(*mission);
    case PlayMode::Chase:
      return MakeChasePlanner();
    case PlayMode::Checkpoint:
      return MakeCheckpointPlanner(*mission);
    case PlayMode::Free:
      break;
  }
  return nullptr;
}

// The frames of one run, from the scene's opening to its outcome.
class Play {
 public:
  Play(platform::Runtime& runtime, const AutoplayOptions& options)
      : runtime_(runtime),
        options_(options),
        input_(*runtime.GetModule<platform::Input>()),
        limit_(options.maxSeconds.value_or(options.mode == PlayMode::Free ? kFreeDrivingSeconds
                                                                          : kMissionSeconds)) {
    if (options.mode == PlayMode::Free) pilot_.topSpeed = kFreeDrivingTopSpeed;
    pilot_.drivable = [&runtime](const platform::Vec3& p) {
      const auto* mesh = runtime.GetModule<platform::NavMesh>();
      platform::Vec3 onMesh;
      return mesh != nullptr && mesh->SamplePosition(p, onMesh, kDrivableDistance);
    };
  }

  // Runs frames until the running mission shows its outcome or the time is
  // up; true on success. The result takes the mission's place and time.
  bool Run(AutoplayResult& result) {
    while (runtime_.clock().time < limit_) {
      Drive();
      if (!NextFrame()) {
        result.stopped = true;
        break;
      }
      ++result.frames;
      const MissionsManager* mission = RunningMission();
      if (mission == nullptr || mission->result().outcome == MissionOutcome::Running) continue;
      const MissionResult shown = mission->result();
      result.rank = shown.rank;
      result.seconds = shown.seconds;
      ShowOutcome();
      return shown.outcome == MissionOutcome::Success;
    }
    result.seconds = runtime_.clock().time;
    if (result.stopped) return false;
    if (options_.mode == PlayMode::Free) return true;
    platform::log::Info("Autoplay gave up after " + std::to_string(static_cast<int>(limit_)) +
                        " s of game time without an outcome");
    return false;
  }

 private:
  // The view's frames after the outcome, hands off the controls.
  void ShowOutcome() {
    if (options_.view == nullptr) return;
    Autopilot::Apply(input_, {});
    while (options_.view->KeepShowing() && options_.view->Frame(runtime_, kFrameSeconds)) {
    }
  }

  bool NextFrame() {
    if (options_.view != nullptr) return options_.view->Frame(runtime_, kFrameSeconds);
    runtime_.Frame(kFrameSeconds);
    return true;
  }

  static constexpr float kFreeDrivingTopSpeed = 90.0f;    // km/h among the town's traffic
  static constexpr float kVehiclesRefreshSeconds = 1.0f;  // s between two looks for vehicles
  static constexpr float kVehicleMass = 400.0f;           // kg: lighter bodies are knocked aside
  static constexpr float kUprightCosine = 0.3f;      // of the car's up from the vertical at most
  static constexpr float kOverturnedSeconds = 3.0f;  // s on its side before it restarts

  void Drive() {
    // A planner for the mission now running (a restart brings a new one).
    GameManager* session = GameManager::instance();
    MissionsManager* mission = RunningMission();
    if (session != nullptr && (!planner_ || plannedFor_.get() != mission) &&
        (options_.mode == PlayMode::Free || mission != nullptr)) {
      planner_ = PlannerFor(options_.mode, mission, options_.seed);
      plannedFor_ = mission;
    }
    platform::VehicleController* car = ControllerOf(PlayerVehicleObject());
    if (car == nullptr || !planner_) return;
    if (OnItsRoof(*car)) return;
    GatherObstacles(*car);
    planner_->Update(runtime_, *car, pilot_);
    Autopilot::Apply(input_, pilot_.Drive(*car, runtime_.clock().deltaTime));
  }

  // A car left on its side or roof cannot drive on: after a while it presses
  // restart on the pause panel, as a player would. The scene reloads, and
  // the run starts over in it.
  bool OnItsRoof(const platform::VehicleController& car) {
    const bool upright = car.transform().up().y > kUprightCosine;
    overturnedFor_ = upright ? 0.0f : overturnedFor_ + runtime_.clock().deltaTime;
    if (overturnedFor_ < kOverturnedSeconds) return false;
    UiManager* ui = UiManager::instance();
    if (ui == nullptr) return false;
    platform::log::Info("Autoplay: the car lies on its side or roof; it restarts the run");
    Autopilot::Apply(input_, {});
    if (options_.mode == PlayMode::Free) {
      ui->RestartGamePlayScene();
    } else {
      ui->OnRestartLevelButton();
    }
    overturnedFor_ = 0.0f;
    pilot_.SetRoute({});
    vehiclesTimer_ = 0.0f;
    return true;
  }

  // Every other vehicle's body: its list is refreshed now and then, its
  // motion read every frame.
  void GatherObstacles(const platform::VehicleController& car) {
    vehiclesTimer_ -= runtime_.clock().deltaTime;
    if (vehiclesTimer_ <= 0.0f) {
      vehiclesTimer_ = kVehiclesRefreshSeconds;
      vehicles_.clear();
      const platform::Rigidbody* own = car.rigidbody.get();
      // In a chase the route keeps clear of the police; one in the way is rammed.
      const bool chase = options_.mode == PlayMode::Chase;
      for (platform::Rigidbody* body : runtime_.FindObjectsOfType<platform::Rigidbody>()) {
        if (body == own || body->mass < kVehicleMass) continue;
        if (chase && body->gameObject().CompareTag(tags::kCop)) continue;
        vehicles_.emplace_back(body);
      }
    }
    pilot_.obstacles.clear();
    for (const platform::Ref<platform::Rigidbody>& ref : vehicles_) {
      const platform::Rigidbody* body = ref.get();
      if (body == nullptr || !body->gameObject().activeInHierarchy()) continue;
      pilot_.obstacles.push_back({body->transform().position(), body->velocity()});
    }
  }

  platform::Runtime& runtime_;
  const AutoplayOptions& options_;
  platform::Input& input_;
  const float limit_;
  Autopilot pilot_;
  std::unique_ptr<RoutePlanner> planner_;
  std::vector<platform::Ref<platform::Rigidbody>> vehicles_;
  float vehiclesTimer_ = 0.0f;
  float overturnedFor_ = 0.0f;
  platform::Ref<MissionsManager> plannedFor_;  // the mission planner_ plans for
};

}  // namespace

const std::vector<std::string>& PlayModeNames() {
  static const std::vector<std::string> names{"race", "chase", "checkpoint", "free"};
  return names;
}

std::string_view PlayModeName(PlayMode mode) {
  return PlayModeNames()[static_cast<size_t>(mode)];
}

std::optional<PlayMode> ParsePlayMode(std::string_view name) {
  const std::vector<std::string>& names = PlayModeNames();
  for (size_t i = 0; i < names.size(); ++i) {
    if (names[i] == name) return static_cast<PlayMode>(i);
  }
  return std::nullopt;
}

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

void SetUpSession(GameManager& session, const AutoplayOptions& options,
                  const PlayableContent& content) {
  const int32_t saved = PlayerVehiclesRecord().GetSelectedVehicleID();
  const PlayableContent::Vehicle* vehicle = content.FindVehicle(options.vehicle.value_or(saved));
  if (vehicle == nullptr) vehicle = &content.vehicles.front();
  session.selectedPlayerVehicle->id = vehicle->id;
  session.selectedPlayerVehicle->vehicleName_ = vehicle->name;
  session.levelIsLoaded = options.mode != PlayMode::Free;
  if (options.mode == PlayMode::Free) return;
  const PlayableContent::Mission* mission =
      options.level ? content.FindMission(*options.level) : content.FirstMission(options.mode);
  session.UpdateCurrentLvl(mission->id);
}

PlayableContent ReadPlayableContent() {
  PlayableContent content;
  platform::Runtime runtime;
  std::shared_ptr<GameDataManager> catalogue = SetUpGame(runtime, {});
  for (const PlayerVehiclesData& vehicle : catalogue->spawningData.playerVehicles) {
    content.vehicles.push_back({vehicle.vehicle_ID, vehicle.vehicleName});
  }
  std::vector<MissionsManager*> missions;
  {
    platform::Runtime::BuildScope scope(runtime);
    missions = scene::BuildMissions(runtime);
  }
  for (const MissionsManager* mission : missions) {
    content.missions.push_back(
        {mission->missionID, mission->missionName, ModeOf(mission->AiVehicleType)});
  }
  return content;
}

std::string CheckOptions(const AutoplayOptions& options, const PlayableContent& content) {
  const std::string mode(PlayModeName(options.mode));
  if (options.level) {
    if (options.mode == PlayMode::Free) {
      return "--level does not apply to free driving; give --play race, chase or checkpoint";
    }
    const PlayableContent::Mission* mission = content.FindMission(*options.level);
    if (mission == nullptr || mission->mode != options.mode) {
      return "--level " + std::to_string(*options.level) + " is no " + mode +
             " mission; valid levels for --play " + mode + ": " + JoinIds(content, options.mode);
    }
  } else if (options.mode != PlayMode::Free && content.FirstMission(options.mode) == nullptr) {
    return "The gameplay scene has no " + mode + " mission";
  }
  if (content.vehicles.empty()) return "The catalogue has no player vehicle";
  if (options.vehicle && content.FindVehicle(*options.vehicle) == nullptr) {
    return "--vehicle " + std::to_string(*options.vehicle) +
           " is no player vehicle; valid vehicles: " + JoinVehicles(content);
  }
  if (options.maxSeconds && !(*options.maxSeconds > 0.0f && std::isfinite(*options.maxSeconds))) {
    return "--max-seconds must be a number of seconds above 0";
  }
  return {};
}

AutoplayResult RunAutoplay(const AutoplayOptions& options, const PlayableContent& content) {
  AutoplayResult result;
  result.mode = options.mode;
  auto log = std::make_shared<RunLog>();
  platform::log::AddSink(log);
  {
    platform::RuntimeSettings settings;
    settings.randomSeed = options.seed;
    platform::Runtime runtime(settings);
    const platform::SqliteSaveStore& saveFile = UseSaveFile(runtime, options.dataDirectory);
    SetUpGame(runtime, {options.dataDirectory});
    // Ads stay out of a headless run, whatever the machine's network.
    if (auto* network = runtime.GetModule<platform::Network>()) {
      network->SetReachabilityOverride(platform::Reachability::NotReachable);
    }
    GameManager& session = *GameManager::instance();
    result.cashBefore = session.UpdateCashAccount();
    SetUpSession(session, options, content);
    if (options.mode != PlayMode::Free) result.level = session.currentMissionID;
    if (options.view != nullptr) options.view->Attach(runtime);
    runtime.scenes().LoadScene(kGamePlaySceneName);

    Play play(runtime, options);
    result.success = play.Run(result);
    if (options.view != nullptr) options.view->Detach();
    result.cashAfter = session.UpdateCashAccount();
    result.unsavedWrites = saveFile.unsavedWrites();
  }
  platform::log::RemoveSink(log.get());
  result.analyticsLines = log->analytics();
  result.errorLines = log->errors();
  if (options.mode == PlayMode::Free) result.success = result.errorLines == 0;
  return result;
}

nlohmann::json SummaryJson(const AutoplayResult& result) {
  nlohmann::json summary;
  summary["mode"] = std::string(PlayModeName(result.mode));
  summary["level"] = result.level ? nlohmann::json(*result.level) : nlohmann::json(nullptr);
  summary["outcome"] = result.success ? "success" : "failure";
  summary["rank"] = result.rank ? nlohmann::json(*result.rank) : nlohmann::json(nullptr);
  summary["seconds"] = std::round(result.seconds * 1000.0) / 1000.0;
  summary["cash_before"] = result.cashBefore;
  summary["cash_after"] = result.cashAfter;
  summary["frames"] = result.frames;
  summary["progress_saved"] = result.unsavedWrites == 0;
  return summary;
}

std::string ReportText(const AutoplayResult& result) {
  std::string text;
  for (const std::string& line : result.analyticsLines) text += line + "\n";
  text += std::string("Outcome: ") + (result.success ? "success" : "failure") + "\n";
  if (result.mode == PlayMode::Race) {
    text += "Rank: " + (result.rank ? std::to_string(*result.rank) : std::string("none")) + "\n";
  }
  char seconds[64];
  std::snprintf(seconds, sizeof seconds, "Game time: %.2f s (%lld frames)\n", result.seconds,
                static_cast<long long>(result.frames));
  text += seconds;
  text += "Cash before: " + std::to_string(result.cashBefore) + "\n";
  text += "Cash after: " + std::to_string(result.cashAfter) + "\n";
  text += ProgressLine(result.unsavedWrites);
  return text;
}

std::string ProgressLine(int64_t unsavedWrites) {
  if (unsavedWrites == 0) return "Progress saved: yes\n";
  return "Progress saved: no (" + std::to_string(unsavedWrites) +
         (unsavedWrites == 1 ? " write" : " writes") +
         " did not reach the save file; the log says why)\n";
}

int ExitStatus(const AutoplayResult& result, bool summaryWritten) {
  if (result.unsavedWrites > 0) return kExitNotSaved;
  return result.success && summaryWritten ? kExitSuccess : kExitFailure;
}

const platform::SqliteSaveStore& UseSaveFile(platform::Runtime& runtime,
                                             const std::filesystem::path& dataDirectory) {
  std::unique_ptr<platform::SqliteSaveStore> store =
      platform::SqliteSaveStore::Open(dataDirectory / platform::kSaveFileName);
  const platform::SqliteSaveStore& saveFile = *store;
  runtime.SetSaveStore(std::move(store));
  return saveFile;
}

}  // namespace game::autoplay
