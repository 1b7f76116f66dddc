/*
 * Switches the scene's mission objects on and off around the one the session has selected, and
 * passes resets and mission starts on. The instance created last is the one others reach through
 * instance().
 */
#include "missions/MissionsManagerAssistant.h"

#include "core/GameManager.h"
#include "missions/MissionsManager.h"
#include "missions/SceneChanges.h"
#include "missions/SceneMissions.h"

namespace game {

platform::Ref<MissionsManagerAssistant> MissionsManagerAssistant::instance_;

void MissionsManagerAssistant::OnCreated() {
  instance_ = this;
}

void MissionsManagerAssistant::OnDestroyed() {
  // A newer assistant may have taken the place already; the older one must not clear it when it
  // goes.
  if (instance_.get() == this) instance_.reset();
}

void MissionsManagerAssistant::ResetMissionsStuffForNext() {
  GameManager* session = GameManager::instance();
  if (session != nullptr && session->selectedMission_)
    session->selectedMission_->ResetMissionsStuff();
}

void MissionsManagerAssistant::InactiveAllMissions() {
  GameManager* session = GameManager::instance();
  const SceneMissions* missions = SceneMissions::current();
  // With no mission selected there is no id to spare, so nothing is switched off.
  if (session == nullptr || !session->selectedMission_ || missions == nullptr) return;
  const int32_t running = session->selectedMission_->missionID;
  for (const auto& mission : missions->AllMissions()) {
    // Compares ids, not objects: with 3 running, each mission numbered otherwise goes inactive.
    // The running one is left as it is, not activated.
    if (mission && mission->missionID != running) mission->gameObject().SetActive(false);
  }
}

void MissionsManagerAssistant::ActiveAllMissions() {
  const SceneMissions* missions = SceneMissions::current();
  if (missions == nullptr) return;
  for (const auto& mission : missions->AllMissions()) {
    if (mission) mission->gameObject().SetActive(true);
  }
}

void MissionsManagerAssistant::StartMission() {
  ReloadForMission();
}

}  // namespace game
