#pragma once
// The seven-day login reward on the menu's daily reward panel. Each claim pays cash and moves
// the streak on a day; a claim is allowed again once a whole day has passed since the last one,
// and two or more days start the streak again. The streak lives only in the save store.

#include <cstdint>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/ui/Text.h"

namespace game {

class GUI_DailyBonus_Script : public platform::Component {
 public:
  struct Reward {
    int32_t gold = 0;  // the cash paid for the day, in spite of its name
  };

  platform::Ref<platform::Text> cashOrGoldText;  // the amount in the notification
  platform::Ref<platform::GameObject> rewardNotification;
  std::vector<Reward> rewards;                                // one per day, seven in use
  std::vector<platform::Ref<platform::GameObject>> selections;  // per day: can be claimed
  std::vector<platform::Ref<platform::GameObject>> claimed;     // per day: already claimed
  platform::Ref<platform::GameObject> thisPanel;
  bool rewardTime = false;  // a claim is allowed now
};

}  // namespace game
