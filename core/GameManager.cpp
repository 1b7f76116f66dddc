/*
 * Keeps one session object across scenes and mirrors stored values in its fields. The save store
 * is the authority: a credit or debit starts from the stored balance, writes the result and copies
 * back what the store then holds. The object registers itself and seeds the accounts in OnCreated,
 * and takes over the stored name and cash in OnFirstTick. Mission completion is passed on to a
 * hook.
 */
#include "core/GameManager.h"

#include <exception>
#include <optional>
#include <string>

#include "core/BlankText.h"
#include "core/MissionHooks.h"
#include "core/SaturatingMath.h"
#include "core/SaveKeys.h"
#include "core/UpdateCashGold.h"
#include "platform/core/Runtime.h"
#include "platform/log/Log.h"
#include "platform/save/SaveStore.h"
#include "platform/tasks/Waits.h"

namespace game {
namespace {

// Adds to the stored balance and not to the session's copy, which may be out of date. A stored
// 2147483000 credited with 1000 stops at 2147483647.
int32_t Credit(platform::SaveStore& save, const char* key, int32_t amount) {
  save.SetInt(key, SaturatingAdd(save.GetInt(key), amount));
  return save.GetInt(key);
}

// True, with `balance` set to the stored result, when the account covered the amount.
bool Debit(platform::SaveStore& save, const char* key, int32_t amount, int32_t& balance) {
  const int32_t stored = save.GetInt(key);
  // An amount equal to the balance is covered: with 500 stored, a debit of 500 leaves 0, while 501
  // is refused and balance is not written.
  if (stored < amount) return false;
  save.SetInt(key, SaturatingSub(stored, amount));
  balance = save.GetInt(key);
  return true;
}

void SeedAccount(platform::SaveStore& save, const char* key, int32_t startingValue) {
  const std::optional<int32_t> stored = save.TryGetInt(key);
  if (!stored) {
    // What the player has there may be worth more than a fresh start; the store said why.
    platform::log::Error(std::string("\"") + key + "\" is kept as stored instead of starting at " +
                         std::to_string(startingValue));
    return;
  }
  // This runs at every creation, so a player who left with 0 cash starts again with 500, while one
  // who left with 1 keeps 1.
  if (*stored <= 0) save.SetInt(key, startingValue);
}

}  // namespace

platform::Ref<GameManager> GameManager::instance_;

GameManager* GameManager::instance() {
  if (!instance_) {
    platform::Runtime* runtime = platform::Runtime::CurrentOrNull();
    if (runtime != nullptr && runtime->isPlaying()) {
      runtime->CreateObject("GameManager").AddComponent<GameManager>();
    }
  }
  // The new component sets instance_ in its own OnCreated, so the reference is read again here.
  return instance_.get();
}

int32_t GameManager::UpdateCurrentLvl(int32_t lvlNum) {
  platform::SaveStore& save = runtime().save();
  save.SetInt(savekeys::kCurrentMissionID, lvlNum);
  currentMissionID = save.GetInt(savekeys::kCurrentMissionID);
  return currentMissionID;
}

int32_t GameManager::UpdateCashAccount() {
  cash = runtime().save().GetInt(savekeys::kCash);
  return cash;
}

int32_t GameManager::UpdateGoldAccount() {
  gold = runtime().save().GetInt(savekeys::kGold);
  return gold;
}

int32_t GameManager::CreditCashAccount(int32_t _cash) {
  cash = Credit(runtime().save(), savekeys::kCash, _cash);
  TryToRefreshRecord();
  return cash;
}

bool GameManager::DebitCashAccount(int32_t _cash) {
  // Debit writes the cash field only on success, so a refusal leaves both the field and the
  // displays as they were.
  if (!Debit(runtime().save(), savekeys::kCash, _cash, cash)) return false;
  TryToRefreshRecord();
  return true;
}

int32_t GameManager::CreditGoldAccount(int32_t _gold) {
  gold = Credit(runtime().save(), savekeys::kGold, _gold);
  return gold;
}

bool GameManager::DebitGoldAccount(int32_t _gold) {
  return Debit(runtime().save(), savekeys::kGold, _gold, gold);
}

void GameManager::TryToRefreshRecord() {
  for (UpdateCashGold* display : runtime().FindObjectsOfType<UpdateCashGold>()) {
    // A disabled display on an active object is not showing either.
    if (!display->isActiveAndEnabled()) continue;
    // The account is already stored when the displays are refreshed. An exception let out here
    // would skip the remaining displays and make a finished credit or debit look failed to its
    // caller.
    try {
      display->UpdateData();
    } catch (const std::exception& e) {
      platform::log::Error("The cash display on \"" + display->name() +
                           "\" could not be refreshed: " + e.what());
    } catch (...) {
      platform::log::Error("The cash display on \"" + display->name() +
                           "\" could not be refreshed");
    }
  }
}

int32_t GameManager::UpdateHighestScore(int32_t _score) {
  platform::SaveStore& save = runtime().save();
  highScore = save.GetInt(savekeys::kScore);
  // From a stored 0, a score of 120 gives 120, then 100 leaves 120, and 150 gives 270. After that,
  // 200 changes nothing, because scores are compared with the total and not with the best single
  // score.
  if (highScore >= 1 && highScore >= _score) return highScore;
  highScore = Credit(save, savekeys::kScore, _score);
  platform::log::Info("Score is " + std::to_string(highScore));
  return highScore;
}

std::string GameManager::ShownPlayerName() const {
  return IsBlank(playerName) ? kDefaultPlayerName : playerName;
}

bool GameManager::CheckMissionStatus() {
  // The hook is a function pointer so that this code need not depend on the missions. While it is
  // unset, no mission completes here.
  if (!onMissionState || MissionHooks::completeCheckpointRun == nullptr) return false;
  return MissionHooks::completeCheckpointRun(*this);
}

platform::ResumableTask<> GameManager::ResetCheckpointsList() {
  // The size is read again after each frame, so a checkpoint collected during the walk is
  // reactivated too before the list is emptied. One that no longer exists is skipped but still
  // takes its frame.
  for (size_t i = 0; i < collectedCheckpoints.size(); ++i) {
    if (platform::GameObject* checkpoint = collectedCheckpoints[i].get())
      checkpoint->SetActive(true);
    co_await platform::NextFrame{};
  }
  collectedCheckpoints.clear();
  CancelInvoke("ResetCheckpointsList");
}

void GameManager::OnCreated() {
  if (!instance_) {
    instance_ = this;
    runtime().DontDestroyOnLoad(gameObject());
  } else {
    // The first session manager survives; a scene's own copy only seeds the accounts.
    runtime().Destroy(&gameObject());
  }
  platform::SaveStore& save = runtime().save();
  SeedAccount(save, savekeys::kCash, kStartingCash);
  SeedAccount(save, savekeys::kGold, kStartingGold);
}

// A blank stored name leaves playerName as it was. Only cash is read here; the gold field follows
// the store once a gold method has run.
void GameManager::OnFirstTick() {
  std::string storedName = runtime().save().GetString(savekeys::kPlayerName);
  if (!IsBlank(storedName)) playerName = std::move(storedName);
  UpdateCashAccount();
}

void GameManager::OnDestroyed() {
  // A surplus copy is destroyed as well, and it must not unregister the manager that survives.
  if (instance_ == this) instance_.reset();
}

}  // namespace game
