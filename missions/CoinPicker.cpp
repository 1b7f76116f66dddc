/*
 * Recognises a multiplier pickup by its tag, hides it and shows its notice with a sparkle. Two
 * timers then undo this: the sparkle goes after 2 seconds, and after 4 the notices go and the
 * pickup returns.
 */
#include "missions/CoinPicker.h"

#include <array>

#include "core/GameTags.h"
#include "missions/MissionScreens.h"
#include "platform/core/Runtime.h"
#include "platform/physics/Collider.h"

namespace game {
namespace {

using Notice = MissionScreens::PickupNotice;

struct Pickup {
  const char* tag;
  Notice notice;
};

// Used both to find a tag's notice and as the list of notices to hide again. Sparkle is left out
// because it has its own, shorter timer.
constexpr std::array<Pickup, 5> kPickups{{{tags::kCoins2x, Notice::Coins2x},
                                          {tags::kCoins4x, Notice::Coins4x},
                                          {tags::kCoins6x, Notice::Coins6x},
                                          {tags::kCoins8x, Notice::Coins8x},
                                          {tags::kCoins10x, Notice::Coins10x}}};

void Show(Notice notice, bool shown) {
  if (MissionScreens* screens = MissionScreens::current()) screens->ShowPickupNotice(notice, shown);
}

}  // namespace

void CoinPicker::OnVolumeEntered(platform::Collider& other) {
  platform::GameObject& pickup = other.gameObject();
  const Pickup* taken = nullptr;
  for (const Pickup& p : kPickups) {
    if (pickup.CompareTag(p.tag)) taken = &p;
  }
  // Volumes without one of the five tags leave here, before any state changes.
  if (taken == nullptr) return;

  checkPoint = pickup;
  Show(taken->notice, true);
  Show(Notice::Sparkle, true);
  pickup.SetActive(false);
  if (onPickedUp) onPickedUp();
  InvokeLater("HideSparkle", kSparkleSeconds, [] { Show(Notice::Sparkle, false); });
  InvokeLater("ResetPickup", kNoticeSeconds, [this] {
    runtime().clock().timeScale = 1.0f;
    // Clears all five, since the timer does not keep which notice was shown.
    for (const Pickup& p : kPickups) Show(p.notice, false);
    if (checkPoint) checkPoint->SetActive(true);
  });
}

}  // namespace game
