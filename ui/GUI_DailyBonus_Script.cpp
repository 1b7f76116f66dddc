/*
 * Decides at start whether a daily claim is due, pays it on request and moves the streak on. The
 * start check sets rewardTime, and a claim needs it and clears it. Between runs the save store
 * holds the last claim's date and the streak's day, which is read through BonusDay so that it fits
 * the seven days.
 */
#include "ui/GUI_DailyBonus_Script.h"

#include <chrono>
#include <string>

#include "ads/GlobalEventsListner.h"
#include "ads/Online.h"
#include "core/GameManager.h"
#include "core/SaveKeys.h"
#include "platform/core/Runtime.h"
#include "platform/log/Log.h"
#include "platform/save/SaveStore.h"

namespace game {
namespace {

using platform::LocalClock;

}  // namespace

void GUI_DailyBonus_Script::OnFirstTick() {
  platform::SaveStore& store = runtime().save();
  if (store.GetInt(savekeys::kBonusComplete) == savekeys::kFlagSet) {
    platform::log::Info("Else =");
    return;
  }
  // With no claim on record the first one is allowed, and the markers and the panel are left as
  // they are.
  if (!store.HasKey(savekeys::kDailyBonus)) {
    rewardTime = true;
    return;
  }
  const std::optional<int64_t> days = DaysSinceLastClaim();
  if (!days) return;
  if (*days >= 1) {
    rewardTime = true;
    if (*days >= 2) store.SetInt(savekeys::kBonusDay, 0);  // the streak starts again
    if (thisPanel) thisPanel->SetActive(true);
  }
  // Read after the reset above, so a broken streak shows day 0. With day 3, entries 0 to 2 are
  // marked claimed and entry 3 is open if a claim is due.
  const int32_t day = BonusDay();
  if (rewardTime) SetActive(selections, day, true);
  for (int32_t i = 0; i < day; ++i) {
    SetActive(claimed, i, true);
    SetActive(selections, i, false);
  }
}

void GUI_DailyBonus_Script::ClaimButton() {
  if (!rewardTime) return;
  // Checked before the date is written, so a missing counter does not use up the claim.
  if (!goldCoinsManager) {
    platform::log::Error("The daily bonus has no cash counter; the claim waits");
    return;
  }
  platform::SaveStore& store = runtime().save();
  // Recorded before anything is paid, so no second press of the same day can pay again.
  store.SetString(savekeys::kDailyBonus, LocalClock::Format(LocalClock::Now()));
  rewardTime = false;
  const int32_t day = BonusDay();
  goldCoinsManager->IncreaseCoins(RewardOf(day));
  SetActive(selections, day, false);
  SetActive(claimed, day, true);
  if (day == kDays - 1) {
    store.SetInt(savekeys::kBonusComplete, 0);
    store.SetInt(savekeys::kBonusDay, 0);
  } else {
    store.SetInt(savekeys::kBonusDay, day + 1);
  }
  // Read again because the streak has moved: after day 2 this is 3, and after day 6 it is 0.
  const int32_t next = BonusDay();
  if (rewardNotification) rewardNotification->SetActive(true);
  if (cashOrGoldText) cashOrGoldText->text = std::to_string(RewardOf(next));
  if (GameManager* session = GameManager::instance()) session->CreditCashAccount(RewardOf(next));
}

void GUI_DailyBonus_Script::DoubleCashOnWatchAd() {
  GlobalEventsListner* ads = GlobalEventsListner::instance();
  if (ads == nullptr) return;
  // The video can end after the panel is gone; the reference then turns false and the callback
  // does nothing.
  const platform::Ref<GUI_DailyBonus_Script> self(this);
  ads->CallRewardedVideo([self] {
    if (!self) return;
    const int32_t amount = self->RewardOf(self->BonusDay());
    // Doubled in 64 bits, as twice a large int32_t would overflow.
    if (self->cashOrGoldText) self->cashOrGoldText->text = std::to_string(2 * int64_t{amount});
    if (GameManager* session = GameManager::instance()) session->CreditCashAccount(amount);
  });
}

void GUI_DailyBonus_Script::CloseNotification() {
  if (thisPanel) thisPanel->SetActive(false);
  if (rewardNotification) rewardNotification->SetActive(false);
  if (DeviceOnline(runtime()) && interstitialLoadingPanel) {
    interstitialLoadingPanel->SetActive(true);
  }
}

int32_t GUI_DailyBonus_Script::BonusDay() const {
  platform::SaveStore& store = runtime().save();
  const int32_t day = store.GetInt(savekeys::kBonusDay);
  if (day >= 0 && day < kDays) return day;
  platform::log::Error("Stored \"BonusDay\" " + std::to_string(day) +
                       " is no day of the week's bonus; the streak starts again at the first day");
  store.SetInt(savekeys::kBonusDay, 0);
  return 0;
}

std::optional<int64_t> GUI_DailyBonus_Script::DaysSinceLastClaim() const {
  platform::SaveStore& store = runtime().save();
  const std::string text = store.GetString(savekeys::kDailyBonus);
  const LocalClock::TimePoint now = LocalClock::Now();
  const std::optional<LocalClock::TimePoint> last = LocalClock::Parse(text);
  if (!last) {
    // Whatever it held, the last claim may have been today: none now, and the next one a day
    // from now, which writes a good date again.
    platform::log::Error("Stored \"DailyBonus\" \"" + text +
                         "\" is not a date and time; no daily bonus until a day from now");
    store.SetString(savekeys::kDailyBonus, LocalClock::Format(now));
    return std::nullopt;
  }
  // Part days are dropped: 47 hours count as 1 and keep the streak, 48 count as 2 and break it. A
  // clock set back gives 0 or less, so no claim.
  return std::chrono::duration_cast<std::chrono::days>(now - *last).count();
}

int32_t GUI_DailyBonus_Script::RewardOf(int32_t day) const {
  // A negative day turns into a huge index and fails the bounds check, so it pays 0.
  const auto index = static_cast<size_t>(day);
  return index < rewards.size() ? rewards[index].gold : 0;
}

void GUI_DailyBonus_Script::SetActive(
    const std::vector<platform::Ref<platform::GameObject>>& markers, int32_t day, bool active) {
  const auto index = static_cast<size_t>(day);
  if (index < markers.size() && markers[index]) markers[index]->SetActive(active);
}

}  // namespace game
