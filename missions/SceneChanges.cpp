/*
 * Requests the scene changes of play through the current ContentRequests. The gameplay reloads
 * first write the mode of play into the session, and the restarts also empty its collected
 * checkpoints; leaving for the main menu changes no session state here.
 */
#include "missions/SceneChanges.h"

#include <string>

#include "core/GameManager.h"
#include "missions/ContentRequests.h"
#include "platform/log/Log.h"

namespace game {
namespace {

void LoadScene(const char* sceneName) {
  ContentRequests* content = ContentRequests::current();
  if (content == nullptr) {
    platform::log::Error(std::string("No content loader to load the scene \"") + sceneName + "\"");
    return;
  }
  content->LoadScene_(sceneName);
}

void ReloadGamePlay(bool mission, bool fromNoCheckpoints) {
  // A change under way keeps the mode of play it was asked with; the loader
  // refuses this request.
  const ContentRequests* content = ContentRequests::current();
  GameManager* session = GameManager::instance();
  // Without a loader the session is still updated, and LoadScene then logs the error and loads
  // nothing.
  if (session != nullptr && (content == nullptr || !content->LeavingScene())) {
    session->levelIsLoaded = mission;
    if (fromNoCheckpoints) session->collectedCheckpoints.clear();
  }
  LoadScene(kGamePlayScene);
}

}  // namespace

void ReloadForMission() {
  ReloadGamePlay(true, false);
}

void RestartMission() {
  ReloadGamePlay(true, true);
}

void RestartFreeDriving() {
  ReloadGamePlay(false, true);
}

void LeaveForMainMenu() {
  LoadScene(kMainMenuScene);
}

}  // namespace game
