#include "world/DemoCutScene.h"

#include "core/GameManager.h"
#include "core/SaveKeys.h"
#include "platform/core/Runtime.h"
#include "platform/log/Log.h"
#include "platform/save/SaveStore.h"

namespace game {

void DemoCutScene::OnFirstTick() {
  platform::SaveStore& save = runtime().save();
  if (save.GetInt(savekeys::kOn1stTimeStratGame) != 0) return;
  GameManager* session = GameManager::instance();
  if (!timeLineClipObject || !vdc_CamObject || session == nullptr) {
    // Not marked as shown: the next start tries again.
    platform::log::Error("The cut scene on \"" + name() +
                         "\" is missing its clip, its camera or the session");
    return;
  }
  vdc_CamObject->SetActive(false);
  timeLineClipObject->SetActive(true);
  session->levelIsLoaded = true;
  session->currentMissionID = kCutSceneMissionID;
  // Stored as it starts, so a run closed during the cut scene does not show it again.
  save.SetInt(savekeys::kOn1stTimeStratGame, savekeys::kFlagSet);
}

}  // namespace game
