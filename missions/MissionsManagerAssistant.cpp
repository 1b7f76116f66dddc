#include "missions/MissionsManagerAssistant.h"

#include "content/DataLoader.h"
#include "content/DataSpawner.h"
#include "core/GameManager.h"
#include "missions/MissionsManager.h"

namespace game {

platform::Ref<MissionsManagerAssistant> MissionsManagerAssistant::instance_;

void MissionsManagerAssistant::OnCreated() {
  instance_ = this;
}

void MissionsManagerAssistant::OnDestroyed() {
  if (instance_.get() == this) instance_.reset();
}

void MissionsManagerAssistant::ResetMissionsStuffForNext() {
  GameManager* session = GameManager::instance();
  if (session != nullptr && session->selectedMission_)
    session->selectedMission_->ResetMissionsStuff();
}

void MissionsManagerAssistant::InactiveAllMissions() {
  GameManager* session = GameManager::instance();
  DataSpawner* spawner = DataSpawner::instance();
  if (session == nullptr || !session->selectedMission_ || spawner == nullptr) return;
  const int32_t running = session->selectedMission_->missionID;
  for (const auto& mission : spawner->allMissionsObjets) {
    if (mission && mission->missionID != running) mission->gameObject().SetActive(false);
  }
}

void MissionsManagerAssistant::ActiveAllMissions() {
  DataSpawner* spawner = DataSpawner::instance();
  if (spawner == nullptr) return;
  for (const auto& mission : spawner->allMissionsObjets) {
    if (mission) mission->gameObject().SetActive(true);
  }
}

void MissionsManagerAssistant::StartMission() {
  if (GameManager* session = GameManager::instance()) session->levelIsLoaded = true;
  if (DataLoader* loader = DataLoader::instance()) loader->LoadScene_("GamePlay");
}

}  // namespace game
