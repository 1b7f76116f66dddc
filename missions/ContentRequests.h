#pragma once
// What the mission rules ask of the content loader, which sits above them:
// scene changes and the release of police vehicles. The content loader
// implements it.

#include <string>

#include "core/Provided.h"
#include "platform/core/GameObject.h"

namespace game {

class ContentRequests : public Provided<ContentRequests> {
 public:
  // Releases all spawned content, then loads the scene.
  virtual void LoadScene_(const std::string& sceneName) = 0;
  // A scene change is under way; until its scene shows, others are refused.
  virtual bool LeavingScene() const = 0;
  // Releases one police vehicle and takes it off the session's list.
  virtual void UnloadSelectedPoliceVehicle(platform::GameObject* vehicle) = 0;
  virtual void UnloadAllPoliceVehicles() = 0;

 protected:
  ~ContentRequests() = default;
};

}  // namespace game
