/*
 * Writes the session's cash and gold into two optional text fields. It refreshes on activation; a
 * change made while shown appears only after another UpdateData call.
 */
#include "core/UpdateCashGold.h"

#include <string>

#include "core/GameManager.h"

namespace game {

void UpdateCashGold::UpdateData() {
  GameManager* session = GameManager::instance();
  if (session == nullptr) return;  // no session while the runtime shuts down
  if (platform::Text* text = cashText.get()) {
    text->text = std::to_string(session->UpdateCashAccount());
  }
  if (platform::Text* text = goldText.get()) {
    text->text = std::to_string(session->UpdateGoldAccount());
  }
}

void UpdateCashGold::OnActivated() {
  UpdateData();
}

}  // namespace game
