#pragma once
// The seven-day login reward on the menu's daily reward panel. Each claim pays cash and moves
// the streak on a day; a claim is allowed again once a whole day has passed since the last one,
// and two or more days start the streak again. The streak lives only in the save store.

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/device/LocalClock.h"
#include "platform/ui/Text.h"
#include "ui/CoinsCounter.h"

namespace game {

class GUI_DailyBonus_Script : public platform::Component {
 public:
  static constexpr int32_t kDays = 7;  // day indexes 0 to 6

  struct Reward {
    int32_t gold = 0;  // the cash paid for the day, in spite of its name
  };

  platform::Ref<platform::Text> cashOrGoldText;  // the amount in the notification
  platform::Ref<CoinsCounter> goldCoinsManager;  // the panel's cash counter
  platform::Ref<platform::GameObject> rewardNotification;
  std::vector<Reward> rewards;                                  // one per day, seven in use
  std::vector<platform::Ref<platform::GameObject>> selections;  // per day: can be claimed
  std::vector<platform::Ref<platform::GameObject>> claimed;     // per day: already claimed
  platform::Ref<platform::GameObject> thisPanel;
  bool rewardTime = false;  // a claim is allowed now
  // The menu's interstitial loading panel, opened when the notification closes while online.
  platform::Ref<platform::GameObject> interstitialLoadingPanel;

  // Pays the day to claim through the counter and the day now next through the session
  // manager, and moves the streak on. Nothing unless a claim is allowed.
  void ClaimButton();
  // After a rewarded video: the notification shows twice the next day's amount, and that
  // amount is credited once more.
  void DoubleCashOnWatchAd();
  void CloseNotification();

  // The day check: whether a claim is allowed, and the day markers.
  void OnFirstTick() override;

 private:
  // Stored "BonusDay"; a value outside 0-6 is logged and the streak starts again at day 0.
  int32_t BonusDay() const;
  // Whole days (24 hours, truncated toward zero) from the stored last claim to now; nothing
  // when its text does not read as a date and time (then it is logged and restarted at now).
  std::optional<int64_t> DaysSinceLastClaim() const;
  int32_t RewardOf(int32_t day) const;
  static void SetActive(const std::vector<platform::Ref<platform::GameObject>>& markers,
                        int32_t day, bool active);
};

}  // namespace game
