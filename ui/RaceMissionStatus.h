#pragma once
// One row of the race status table.

#include "platform/core/Ref.h"
#include "platform/ui/Text.h"

namespace game {

struct RaceMissionStatus {
  platform::Ref<platform::Text> playerRankText;
  platform::Ref<platform::Text> playerNameText;
  platform::Ref<platform::Text> raceTimeText;  // never written
};

}  // namespace game
