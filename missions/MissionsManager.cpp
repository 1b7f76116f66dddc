/*
 * Passes the work of a race or a chase on to the mission's parts and does itself what the kinds
 * share: countdown, top speeds, reset and outcome. The countdown is a task spread over many frames
 * that holds the player's controls, then frees the player and one kind of opponent. OnLateTick
 * moves the chase or the ranking forward each frame. The outcome comes in through Ended, and
 * result() adds the race's finishing place to it.
 */
#include "missions/MissionsManager.h"

#include "core/GameManager.h"
#include "core/MissionHooks.h"
#include "core/SessionLookups.h"
#include "missions/MissionScreens.h"
#include "platform/core/Runtime.h"
#include "platform/tasks/Waits.h"
#include "world/MapScript.h"

namespace game {

namespace {

constexpr float kStartCountdownImageSeconds = 1.0f;

void SetAcceptsInput(platform::GameObject* vehicle, bool accepts) {
  if (platform::VehicleController* controller = ControllerOf(vehicle)) {
    controller->acceptsInput = accepts;
  }
}

void SetTopSpeed(platform::GameObject* vehicle, float kmh) {
  platform::VehicleController* controller = ControllerOf(vehicle);
  if (controller == nullptr) return;
  controller->maximumSpeed = kmh;
  // Follows the new maximum, so the gears are set up with that value and not the previous one.
  controller->InitGears();
}

}  // namespace

// Each mission stores the same static function, so it does not matter which is created last;
// CompleteRunning finds the mission through the session.
void MissionsManager::OnCreated() {
  // The session manager sits below the missions; it completes checkpoint runs through this.
  MissionHooks::completeCheckpointRun = &CheckpointRun::CompleteRunning;
}

void MissionsManager::OnFirstTick() {
  chase_.ResetOutcome();
}

void MissionsManager::StartRaceMission() {
  race_.Start();
}

void MissionsManager::StartCalculatePlayerPosition() {
  race_.StartCalculatePlayerPosition();
}

void MissionsManager::FinishCalculeteRacePositions() {
  race_.StopRanking();
}

void MissionsManager::StartRaceMissionCounter() {
  StartTask(StartCounter(Opponents::Racers));
}

void MissionsManager::StartCopMissionCounter() {
  StartTask(StartCounter(Opponents::Police));
}

// Without screens there is nothing to wait for, and player and opponents are released at once.
platform::ResumableTask<> MissionsManager::StartCounter(Opponents released) {
  SetAcceptsInput(PlayerVehicleObject(), false);
  if (MissionScreens* screens = MissionScreens::current()) {
    // A copy: the images stay referenced even if the screens go meanwhile.
    const std::vector<platform::Ref<platform::Image>> images = screens->CountdownImages();
    for (const auto& image : images) {
      if (image) image->gameObject().SetActive(true);
      // An empty entry still takes its second, so three images always make a three-second
      // countdown.
      co_await platform::WaitSeconds(kStartCountdownImageSeconds);
      if (image) image->gameObject().SetActive(false);
    }
  }
  // The player vehicle is looked up again rather than kept from before the waits, because it may
  // have changed or gone in those seconds.
  SetAcceptsInput(PlayerVehicleObject(), true);
  GameManager* session = GameManager::instance();
  if (session == nullptr) co_return;
  // The lists are read now, so the vehicles released are those present when the countdown ends.
  if (released == Opponents::Racers) {
    for (const auto& racer : session->racingVehicles)
      SetAcceptsInput(racer->racingVehicle.get(), true);
  } else {
    for (const auto& cop : session->copVehicles) SetAcceptsInput(cop->copVehicle.get(), true);
  }
}

void MissionsManager::StartCopMission() {
  chase_.Start();
}

void MissionsManager::StartCalculateCopCarsDistance() {
  chase_.StartCalculateCopCarsDistance();
}

void MissionsManager::SetAiVehiclesSpecs() {
  GameManager* session = GameManager::instance();
  if (session == nullptr) return;
  platform::Random& random = runtime().random();
  auto randomTopSpeed = [&] {
    // Both ends are included: a base of 150 gives 150 to 159 km/h, drawn anew for each vehicle.
    return static_cast<float>(random.RangeInclusive(aiVehiclesSpeed, aiVehiclesSpeed + 9));
  };
  for (const auto& racer : session->racingVehicles)
    SetTopSpeed(racer->racingVehicle.get(), randomTopSpeed());
  for (const auto& cop : session->copVehicles) SetTopSpeed(cop->copVehicle.get(), randomTopSpeed());
}

void MissionsManager::SetPlayerVehicleSpecs() {
  SetTopSpeed(PlayerVehicleObject(), static_cast<float>(playerVehicleSpeed));
}

void MissionsManager::StartNavigation_OnMap() {
  race_.StartNavigation();
}

// Clears the running state and the panels but leaves result_ alone, so a recorded outcome outlives
// the reset.
void MissionsManager::ResetMissionsStuff() {
  isCopMission = false;
  isRaceMission = false;
  if (MapScript* map = MapScript::instance()) map->StopNavigation();
  chase_.ResetOutcome();
  if (MissionScreens* screens = MissionScreens::current()) {
    screens->EnableDisableCheckpointsPanel(false);
    screens->EnableDisableCopStatusPanel(false);
    screens->EnableDisableRaceStatusPanel(false);
  }
}

void MissionsManager::AssignMissionID() {
  if (GameManager* session = GameManager::instance()) session->currentMissionID = missionID;
  if (MissionScreens* screens = MissionScreens::current()) {
    screens->AssignMissionNameInMissionPanel(missionName);
  }
}

void MissionsManager::Ended(MissionOutcome outcome, double seconds) {
  // Comes before the early return, so the clock is stopped even when an outcome is already
  // recorded.
  checkpointRun_.Ended();
  if (result_.outcome != MissionOutcome::Running) return;
  result_.outcome = outcome;
  result_.seconds = seconds;
}

MissionResult MissionsManager::result() const {
  MissionResult current = result_;
  // The rank is read from the race on each call and is not stored by Ended, so result_ itself
  // never holds it.
  current.rank = race_.rankAtFinish();
  return current;
}

// The chase and the ranking never run in the same frame.
void MissionsManager::OnLateTick() {
  if (isCopMission) {
    chase_.Tick();
  } else if (race_.calculateRaceResult()) {
    race_.Tick();
  }
  // Outside the branches, so the race closes its frame even while a chase runs or no ranking is
  // on.
  race_.EndOfFrame();
}

}  // namespace game
