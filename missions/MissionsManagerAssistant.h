#pragma once
// Switches between the missions of the gameplay scene and starts a mission
// from free driving; holds the open-world start point. Scene callbacks call it.

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

namespace game {

class MissionsManagerAssistant : public platform::Component {
 public:
  static MissionsManagerAssistant* instance() { return instance_.get(); }

  platform::Ref<platform::GameObject> playerOpenWorldSpawnpoint;

  void ResetMissionsStuffForNext();
  void InactiveAllMissions();
  void ActiveAllMissions();
  void StartMission();

  void OnCreated() override;
  void OnDestroyed() override;

 private:
  static platform::Ref<MissionsManagerAssistant> instance_;
};

}  // namespace game
