/*
 * Closes the session's selected mission for either outcome: the result is recorded first, stamped
 * with the runtime clock, and the events follow. With no mission selected, just the global event
 * is raised.
 */
#include "missions/MissionOutcome.h"

#include "ads/GlobleEvents.h"
#include "core/GameManager.h"
#include "missions/MissionsManager.h"
#include "platform/core/Runtime.h"

namespace game {
namespace {

MissionsManager* RunningMission() {
  GameManager* session = GameManager::instance();
  return session != nullptr ? session->selectedMission_.get() : nullptr;
}

}  // namespace

void MissionSucceeded(const platform::Runtime& runtime) {
  if (MissionsManager* mission = RunningMission()) {
    mission->Ended(MissionOutcome::Success, runtime.clock().time);
    if (mission->events.onMissionComplete.IsSet()) mission->events.onMissionComplete.Invoke();
  }
  InvokeGlobal(&GlobleEventsData::onMissionComplete);
}

void MissionFailed(const platform::Runtime& runtime, bool raiseFailEvents) {
  MissionsManager* mission = RunningMission();
  // Stands before the raiseFailEvents check, so an arrest, which passes false, is still recorded
  // as a failure and still stops the mission's clock.
  if (mission != nullptr) mission->Ended(MissionOutcome::Failure, runtime.clock().time);
  if (!raiseFailEvents) return;
  if (mission != nullptr && mission->events.onMisisonFail.IsSet()) {
    mission->events.onMisisonFail.Invoke();
  }
  InvokeGlobal(&GlobleEventsData::onMisisonFail);
}

}  // namespace game
