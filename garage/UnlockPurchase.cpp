#include "garage/UnlockPurchase.h"

#include "core/GameManager.h"
#include "platform/log/Log.h"

namespace game {

bool BuyForCash(GameManager& session, int32_t price,
                const std::function<void(int32_t)>& setUnlocked) {
  if (session.UpdateCashAccount() < price) return false;
  setUnlocked(1);
  if (session.DebitCashAccount(price)) return true;
  // The cash changed between the check and the debit (a payout runs on the ad thread).
  setUnlocked(0);
  platform::log::Error("The purchase for " + std::to_string(price) +
                       " cash could not be debited; it is taken back");
  return false;
}

}  // namespace game
