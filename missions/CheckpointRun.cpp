/*
 * Carries a timed collection of checkpoints from start to outcome. Start opens the panel and sets
 * the scene's timer going; each Collect adds to the session's list and, while a mission is on, has
 * the session check its status, which leads back through CompleteRunning to Complete. A success
 * closes the mission state at once but shows its panel later, and the clock runs on until Ended.
 */
#include "missions/CheckpointRun.h"

#include "core/CatalogueEnums.h"
#include "core/GameManager.h"
#include "missions/MissionScreens.h"
#include "missions/MissionsManager.h"
#include "world/CustomTimer.h"

namespace game {

void CheckpointRun::Start() {
  if (MissionScreens* screens = MissionScreens::current()) {
    screens->EnableDisableCheckpointsPanel(true);
    screens->UpdateCheckpointsStatus(mission_);
  }
  CustomTimer* timer = CustomTimer::instance();
  if (timer == nullptr) return;
  timer->timerType = TimerType::countDown;
  timer->ActiveTimer(mission_.timeInSeconds);
  clock_ = timer;
}

void CheckpointRun::Ended() {
  // Races and chases are ended through here too; their clock_ is empty, so a timer this run did
  // not start is left alone. A second call finds it empty as well.
  if (CustomTimer* timer = clock_.get()) timer->DactiveTimer();
  clock_.reset();
}

void CheckpointRun::Collect(platform::GameObject& checkpoint) {
  GameManager* session = GameManager::instance();
  // Hidden before the session is looked at, so the checkpoint goes even when there is no list to
  // put it in.
  checkpoint.SetActive(false);
  if (session == nullptr) return;
  session->collectedCheckpoints.push_back(checkpoint);
  MissionScreens* screens = MissionScreens::current();
  if (session->selectedMission_ && screens != nullptr) {
    screens->UpdateCheckpointsStatus(*session->selectedMission_);
  }
  // Comes after the push_back, so the checkpoint just taken counts: with 5 required, the fifth
  // completes the run.
  if (session->onMissionState) session->CheckMissionStatus();
}

bool CheckpointRun::CompleteRunning(GameManager& session) {
  MissionsManager* mission = session.selectedMission_.get();
  return mission != nullptr && mission->checkpointRun().Complete(session);
}

bool CheckpointRun::Complete(GameManager& session) {
  // A limit of exactly 1 second is still refused. With 5 required, 4 collected returns false and 5
  // passes; with 0 required an empty list passes.
  if (mission_.AiVehicleType != AiVehicleTypes::None ||
      mission_.timeInSeconds <= kMinimumTimeLimit ||
      static_cast<int64_t>(session.collectedCheckpoints.size()) < mission_.requiredCheckpoints) {
    return false;
  }
  if (MissionScreens* screens = MissionScreens::current()) {
    screens->ActiveSuccesPanel(kSuccessPanelDelay);
    screens->EnableDisableCheckpointsPanel(false);
  }
  // Cleared now, not when the panel opens 2 seconds later: in between the clock may still run out,
  // and TimeIsUp then returns early instead of failing a won run.
  session.onMissionState = false;
  session.InvokeLater("ResetCheckpointsList", kResetCheckpointsDelay,
                      [&session] { session.StartTask(session.ResetCheckpointsList()); });
  return true;
}

void CheckpointRun::TimeIsUp() {
  GameManager* session = GameManager::instance();
  if (session == nullptr || !session->onMissionState || !session->selectedMission_) return;
  if (platform::GameObject* left = session->selectedMission_->checkpointRun().checkpoints.get()) {
    left->SetActive(false);
  }
  if (MissionScreens* screens = MissionScreens::current()) screens->ActiveFailPanel(kTimeUpText);
}

void CheckpointRun::ClearCollected() {
  if (GameManager* session = GameManager::instance()) session->collectedCheckpoints.clear();
}

}  // namespace game
