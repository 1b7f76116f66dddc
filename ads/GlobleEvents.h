#pragma once
// The game-wide mission event lists that mission code invokes and that scene
// data binds to ad and presentation actions.

#include "core/MissionEvents.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/events/SceneEvent.h"

namespace game {

struct GlobleEventsData : MissionEvents {
  platform::SceneEvent<> onEnable;
  platform::SceneEvent<> onStartRaceMissions;
  platform::SceneEvent<> onCompleteRaceMissions;
  platform::SceneEvent<> onStartCopMissions;
};

class GlobleEvents : public platform::Component {
 public:
  // Registered at its first tick; null before.
  static GlobleEvents* instance() { return instance_.get(); }

  GlobleEventsData globleEventsData;

  void OnFirstTick() override;
  void OnActivated() override;
  void OnDestroyed() override;

 private:
  static platform::Ref<GlobleEvents> instance_;
};

// Invokes `list` of the registered global events object when there is one and
// the list is set.
void InvokeGlobal(platform::SceneEvent<> GlobleEventsData::*list);

}  // namespace game
