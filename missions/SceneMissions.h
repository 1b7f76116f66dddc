#pragma once
// The missions of the gameplay scene as the spawner lists them. The spawner
// sits above the mission rules and implements this for them.

#include <vector>

#include "core/Provided.h"
#include "platform/core/Ref.h"

namespace game {

class MissionsManager;

class SceneMissions : public Provided<SceneMissions> {
 public:
  virtual const std::vector<platform::Ref<MissionsManager>>& AllMissions() const = 0;

 protected:
  ~SceneMissions() = default;
};

}  // namespace game
