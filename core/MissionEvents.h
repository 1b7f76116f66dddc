#pragma once
// The five callback lists of a mission, as scene data binds them. The global
// events object carries the same five and a few more.

#include "platform/events/SceneEvent.h"

namespace game {

struct MissionEvents {
  platform::SceneEvent<> onMisisonStart;
  platform::SceneEvent<> onMissionComplete;
  platform::SceneEvent<> onMisisonFail;
  platform::SceneEvent<> onBusted;
  platform::SceneEvent<> onEvadeCop;
};

}  // namespace game
