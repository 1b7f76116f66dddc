#include "missions/CoinPicker.h"

#include <array>

#include "core/GameTags.h"
#include "platform/core/Runtime.h"
#include "platform/physics/Collider.h"
#include "ui/UiManager.h"

namespace game {
namespace {

using Notice = platform::Ref<platform::GameObject> UiManager::*;

struct Pickup {
  const char* tag;
  Notice notice;
};

constexpr std::array<Pickup, 5> kPickups{{{tags::kCoins2x, &UiManager::Coins2xImage},
                                          {tags::kCoins4x, &UiManager::Coins4xImage},
                                          {tags::kCoins6x, &UiManager::Coins6xImage},
                                          {tags::kCoins8x, &UiManager::Coins8xImage},
                                          {tags::kCoins10x, &UiManager::Coins10xImage}}};

void SetShown(const platform::Ref<platform::GameObject>& object, bool shown) {
  if (object) object->SetActive(shown);
}

}  // namespace

void CoinPicker::OnVolumeEntered(platform::Collider& other) {
  platform::GameObject& pickup = other.gameObject();
  const Pickup* taken = nullptr;
  for (const Pickup& p : kPickups) {
    if (pickup.CompareTag(p.tag)) taken = &p;
  }
  if (taken == nullptr) return;

  checkPoint = pickup;
  UiManager* ui = UiManager::instance();
  if (ui != nullptr) {
    SetShown(ui->*taken->notice, true);
    SetShown(ui->Coins2xPartical, true);
  }
  pickup.SetActive(false);
  InvokeLater("HideSparkle", kSparkleSeconds, [] {
    if (UiManager* screens = UiManager::instance()) SetShown(screens->Coins2xPartical, false);
  });
  InvokeLater("ResetPickup", kNoticeSeconds, [this] {
    runtime().clock().timeScale = 1.0f;
    if (UiManager* screens = UiManager::instance()) {
      for (const Pickup& p : kPickups) SetShown(screens->*p.notice, false);
    }
    SetShown(checkPoint, true);
  });
}

}  // namespace game
