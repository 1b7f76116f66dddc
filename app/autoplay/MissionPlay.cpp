#include "app/autoplay/MissionPlay.h"

#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "ads/GlobalEventsListner.h"
#include "app/autoplay/Autopilot.h"
#include "app/autoplay/MenuPlayer.h"
#include "app/autoplay/RoutePlanners.h"
#include "app/autoplay/StateHash.h"
#include "core/GameManager.h"
#include "core/GameTags.h"
#include "core/SessionLookups.h"
#include "missions/MissionsManager.h"
#include "platform/core/Runtime.h"
#include "platform/input/Input.h"
#include "platform/log/Log.h"
#include "platform/nav/NavMesh.h"
#include "platform/physics/Rigidbody.h"
#include "platform/sdk/ads/MobileAds.h"
#include "ui/UiManager.h"

namespace game::autoplay {
namespace {

constexpr float kDrivableDistance = 0.3f;  // m from the navigation mesh a car may swerve to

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

// One frame of the player's controls, as the autopilot or a replay works them.
struct Controls {
  DriveCommand command;
  bool handbrake = false;
  bool restart = false;  // the restart button is pressed
};

ReplayControls Packed(const Controls& c) {
  return {ReplayControls::Quantise(c.command.steer), ReplayControls::Quantise(c.command.pedal),
          c.handbrake, c.command.boost, c.restart};
}

Controls Unpacked(const ReplayControls& c) {
  return {{c.steerValue(), c.pedalValue(), c.nitro}, c.handbrake, c.restart};
}

int64_t CheckpointsCollected() {
  const GameManager* session = GameManager::instance();
  return session != nullptr ? static_cast<int64_t>(session->collectedCheckpoints.size()) : 0;
}

std::string HashState(const RunState& state) {
  const platform::VehicleController* car = ControllerOf(PlayerVehicleObject());
  return StateHash(car != nullptr ? car->rigidbody.get() : nullptr, state);
}

// The frames of one run, from the scene's opening to its outcome.
class Play {
 public:
  Play(platform::Runtime& runtime, const AutoplayOptions& options)
      : runtime_(runtime),
        options_(options),
        input_(*runtime.GetModule<platform::Input>()),
        start_(runtime.clock().time),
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
    while (runtime_.clock().time - start_ < limit_) {
      Drive();
      if (!NextFrame()) {
        result.stopped = true;
        break;
      }
      RecordKeyboard();
      ++result.frames;
      const MissionsManager* mission = RunningMission();
      if (mission == nullptr || mission->result().outcome == MissionOutcome::Running) continue;
      const MissionResult shown = mission->result();
      result.rank = shown.rank;
      result.seconds = shown.seconds;
      result.stateHash = HashState(
          {static_cast<int32_t>(shown.outcome), shown.seconds, shown.rank, CheckpointsCollected()});
      const bool success = shown.outcome == MissionOutcome::Success;
      if (success) TakeReward(result);
      ShowOutcome();
      return success;
    }
    result.seconds = runtime_.clock().time - start_;
    result.stateHash = HashState({0, result.seconds, std::nullopt, CheckpointsCollected()});
    if (result.stopped) return false;
    if (options_.mode == PlayMode::Free) return true;
    platform::log::Info("Autoplay gave up after " + std::to_string(static_cast<int>(limit_)) +
                        " s of game time without an outcome");
    return false;
  }

 private:
  // The success screen's base reward, and the multiplier the options ask for, pressed with
  // the pointer as a player would; the run then waits as long as a video can take to pay.
  void TakeReward(AutoplayResult& result) {
    Autopilot::Apply(input_, {});
    MenuPlayer hands(runtime_, options_.view);
    const std::string button = MultiplierButton();
    if (!hands.WaitUntil([&] { return UiManager::instance() != nullptr && hands.Shown(button); },
                         kRewardScreenSeconds)) {
      platform::log::Error("Autoplay: the success screen showed no \"" + button + "\"");
      return;
    }
    result.earned = UiManager::instance()->earnedCash();
    if (!options_.multiplier) return;
    WaitForQuietSdk(hands);  // the player looks at the screen while the videos load
    const std::string problem = hands.Press(button);
    if (!problem.empty()) {
      platform::log::Error("Autoplay: " + problem);
      return;
    }
    result.multiplier = options_.multiplier;
    hands.Wait(kVideoSeconds);
    WaitForQuietSdk(hands);
  }

  // The simulated SDK loads and plays in real time, which a headless run outpaces: frames
  // until it has nothing left to do or say.
  void WaitForQuietSdk(MenuPlayer& hands) {
    auto* ads = runtime_.GetModule<platform::sdk::MobileAds>();
    if (ads == nullptr) return;
    hands.WaitUntil(
        [ads] {
          if (ads->idle() && ads->mainThread().empty()) return true;
          // Real time for the SDK's thread to get on.
          std::this_thread::sleep_for(MenuPlayer::kSdkPoll);
          return false;
        },
        kSdkQuietSeconds);
  }

  // The button of the options' multiplier; the double's when none is asked for, which
  // shows with the others.
  std::string MultiplierButton() const {
    const int32_t k = options_.multiplier.value_or(2);
    return k == 2 ? "DoubleCashButton" : "Cash" + std::to_string(k) + "XButton";
  }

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

  static constexpr float kRewardScreenSeconds = 10.0f;  // s for the multipliers to show
  // s for a video to come and pay: the one retry, and the video itself.
  static constexpr float kVideoSeconds = GlobalEventsListner::kRetrySeconds + 4.0f;
  static constexpr float kSdkQuietSeconds = 3600.0f;      // s of game time at most for the SDK
  static constexpr float kFreeDrivingTopSpeed = 90.0f;    // km/h among the town's traffic
  static constexpr float kVehiclesRefreshSeconds = 1.0f;  // s between two looks for vehicles
  static constexpr float kVehicleMass = 400.0f;           // kg: lighter bodies are knocked aside
  static constexpr float kUprightCosine = 0.3f;      // of the car's up from the vertical at most
  static constexpr float kOverturnedSeconds = 3.0f;  // s on its side before it restarts

  // This frame's controls: the replay's, else the autopilot's (none: they stay as they are),
  // as a replay stores them when the run records.
  void Drive() {
    if (options_.playerDrives) return;  // the window hands the player's keys to the car
    if (options_.replay && options_.replayHands == ReplayHands::Keyboard) {
      HoldKeys(NextReplayed());
      return;
    }
    std::optional<Controls> next = options_.replay ? Unpacked(NextReplayed()) : Piloted();
    if (next && options_.record) next = Unpacked(Packed(*next));
    if (next) Work(*next);
    if (options_.record) options_.record->push_back(Packed(next.value_or(held_)));
    if (next) held_ = {next->command, next->handbrake, false};
  }

  // Into the player's controls, as the hands on them would.
  void Work(const Controls& controls) {
    Autopilot::Apply(input_, controls.command);
    input_.SetVirtualAction(platform::InputAction::Handbrake, controls.handbrake);
    if (controls.restart) PressRestart();
  }

  ReplayControls NextReplayed() {
    const std::vector<ReplayControls>& frames = *options_.replay;
    const size_t frame = replayed_++;
    return frame < frames.size() ? frames[frame] : ReplayControls{};
  }

  // A player's keyboard as recorded: the first key bound to each action, held or let go, so
  // the axes ease exactly as they did.
  void HoldKeys(const ReplayControls& c) {
    using platform::InputAction;
    const std::pair<InputAction, bool> held[] = {
        {InputAction::SteerLeft, c.steer < 0}, {InputAction::SteerRight, c.steer > 0},
        {InputAction::Brake, c.pedal < 0},     {InputAction::Throttle, c.pedal > 0},
        {InputAction::Handbrake, c.handbrake}, {InputAction::Nitro, c.nitro},
        {InputAction::Pause, c.pause}};
    for (const auto& [action, down] : held) {
      const auto& keys = input_.bindings().Of(action, platform::InputDevice::Keyboard);
      if (!keys.empty()) input_.SetKey(keys.front().key, down);
    }
  }

  // After the player's frame: the actions its keyboard held, which the frame drove with.
  void RecordKeyboard() {
    if (!options_.playerDrives || options_.record == nullptr) return;
    using platform::InputAction;
    auto held = [this](InputAction action) {
      for (const platform::InputBinding& b :
           input_.bindings().Of(action, platform::InputDevice::Keyboard)) {
        if (input_.GetKey(b.key)) return 1;
      }
      return 0;
    };
    const auto axis = [&](InputAction negative, InputAction positive) {
      return static_cast<int8_t>((held(positive) - held(negative)) * 127);
    };
    options_.record->push_back({axis(InputAction::SteerLeft, InputAction::SteerRight),
                                axis(InputAction::Brake, InputAction::Throttle),
                                held(InputAction::Handbrake) != 0, held(InputAction::Nitro) != 0,
                                false, held(InputAction::Pause) != 0});
  }

  // The autopilot's controls for this frame; none while it has no car or no plan.
  std::optional<Controls> Piloted() {
    // A planner for the mission now running (a restart brings a new one).
    GameManager* session = GameManager::instance();
    MissionsManager* mission = RunningMission();
    if (session != nullptr && (!planner_ || plannedFor_.get() != mission) &&
        (options_.mode == PlayMode::Free || mission != nullptr)) {
      planner_ = PlannerFor(options_.mode, mission, options_.seed);
      plannedFor_ = mission;
    }
    platform::VehicleController* car = ControllerOf(PlayerVehicleObject());
    if (car == nullptr || !planner_) return std::nullopt;
    if (OnItsRoof(*car)) return Controls{{}, false, true};
    GatherObstacles(*car);
    planner_->Update(runtime_, *car, pilot_);
    return Controls{pilot_.Drive(*car, runtime_.clock().deltaTime)};
  }

  // A car left on its side or roof cannot drive on: after a while the
  // autopilot presses restart on the pause panel, as a player would (true
  // then). The scene reloads, and the run starts over in it.
  bool OnItsRoof(const platform::VehicleController& car) {
    const bool upright = car.transform().up().y > kUprightCosine;
    overturnedFor_ = upright ? 0.0f : overturnedFor_ + runtime_.clock().deltaTime;
    if (overturnedFor_ < kOverturnedSeconds) return false;
    if (UiManager::instance() == nullptr) return false;
    platform::log::Info("Autoplay: the car lies on its side or roof; it restarts the run");
    overturnedFor_ = 0.0f;
    pilot_.SetRoute({});
    vehiclesTimer_ = 0.0f;
    return true;
  }

  // The pause panel's restart button: the level again, or free driving anew.
  void PressRestart() {
    UiManager* ui = UiManager::instance();
    if (ui == nullptr) return;
    if (options_.mode == PlayMode::Free) {
      ui->RestartGamePlayScene();
    } else {
      ui->OnRestartLevelButton();
    }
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
  const double start_;  // game time when play began
  const float limit_;
  Autopilot pilot_;
  std::unique_ptr<RoutePlanner> planner_;
  std::vector<platform::Ref<platform::Rigidbody>> vehicles_;
  float vehiclesTimer_ = 0.0f;
  float overturnedFor_ = 0.0f;
  platform::Ref<MissionsManager> plannedFor_;  // the mission planner_ plans for
  Controls held_;                              // the controls as the last frame left them
  size_t replayed_ = 0;                        // the replay's frames played
};

}  // namespace

bool PlayOpenScene(platform::Runtime& runtime, const AutoplayOptions& options,
                   AutoplayResult& result) {
  Play play(runtime, options);
  return play.Run(result);
}

}  // namespace game::autoplay
