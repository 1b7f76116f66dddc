/*
 * Builds the daily bonus screen: a row of day cards, the cash counter, the claim and close
 * buttons, and the card that reports a claimed amount. BuildDailyBonusPanel creates the panel, has
 * AddDays and AddNotification fill it, and records what was made in the shared MenuLayout. The
 * buttons are created with empty calls, so a press does nothing until the scene binds them through
 * those pointers.
 */
#include <string>

#include "platform/core/Runtime.h"
#include "platform/ui/Button.h"
#include "platform/ui/Panel.h"
#include "platform/ui/Text.h"
#include "scenes/menu/MenuLayout.h"
#include "scenes/ui/UiParts.h"

namespace game::scene {
namespace {

using platform::GameObject;
using platform::Runtime;
using platform::Transform;

constexpr platform::Vec2 kDay{220, 300};
constexpr platform::Color kSelection{0.95f, 0.6f, 0.1f, 0.45f};
constexpr platform::Color kClaimed{0.1f, 0.5f, 0.2f, 0.8f};

// A marker over the day's card, hidden until the bonus shows it.
GameObject& Marker(Runtime& rt, Transform& day, const char* name, platform::Color color,
                   const char* text) {
  GameObject& marker = Backed(Stretched(rt, day, name), color);
  // The marker stretches over the whole day card, so it must not take the presses meant for what
  // lies beneath it.
  marker.GetComponent<platform::Panel>()->raycastTarget = false;
  // A marker without text stays a plain tint and gets no label. The pointer is read unchecked, so
  // text must not be null.
  if (*text != '\0')
    Label(rt, marker.transform(), "Text", text, {kBottom, {0, -20}, {200, 50}}, 32);
  marker.SetActive(false);
  return marker;
}

void AddDays(Runtime& rt, Transform& at, const std::vector<int32_t>& rewards, MenuLayout& layout) {
  // One step is 220 + 20 = 240, so the first card sits at -720. Seven rewards run from -720 to 720
  // and are centred; another count leaves the row off centre unless this start changes too.
  float x = -3.0f * (kDay.x + 20.0f);
  int number = 1;
  for (int32_t reward : rewards) {
    GameObject& day =
        Backed(Element(rt, at, "Day " + std::to_string(number), {kCentre, {x, -40}, kDay}), kCard);
    Transform& card = day.transform();
    Label(rt, card, "Title", "第" + std::to_string(number) + "天", {kTop, {0, 20}, {200, 50}}, 36);
    Label(rt, card, "Reward", std::to_string(reward), {kCentre, {0, 0}, {200, 80}}, 56).color =
        kButton;
    // Both lists grow by one per reward, so index i in either belongs to rewards[i], whose card is
    // titled with day i + 1.
    layout.daySelections.push_back(&Marker(rt, card, "Selection", kSelection, ""));
    layout.dayClaimed.push_back(&Marker(rt, card, "Claimed", kClaimed, "已领取"));
    x += kDay.x + 20.0f;
    ++number;
  }
}

// Shown after a claim: the amount, a video that doubles it, and the way out.
void AddNotification(Runtime& rt, Transform& panel, MenuLayout& layout) {
  GameObject& note = Card(rt, panel, "RewardNotification", {kCentre, {0, 0}, {760, 480}});
  Transform& at = note.transform();
  Label(rt, at, "Title", "获得奖励", {kTop, {0, 30}, {700, 80}}, 56);
  layout.rewardAmountText = &Label(rt, at, "Amount", "0", {kCentre, {0, -40}, {600, 120}}, 96);
  layout.rewardAmountText->color = kButton;
  layout.doubleRewardButton = &AddButton(rt, at, "DoubleRewardButton", "看广告翻倍",
                                         {kBottom, {-190, -40}, {340, 100}}, {});
  layout.closeNotificationButton =
      &AddButton(rt, at, "CloseNotificationButton", "关闭", {kBottom, {190, -40}, {340, 100}}, {});
  layout.rewardNotification = &note;
}

}  // namespace

void BuildDailyBonusPanel(Runtime& rt, Transform& canvas, const std::vector<int32_t>& dailyRewards,
                          MenuLayout& layout) {
  GameObject& panel = Screen(rt, canvas, "DailyRewardPanel");
  // Opaque: on the first start it opens over the name's entry, which is
  // asked for once the bonus is closed.
  panel.GetComponent<platform::Panel>()->color = kBackdrop;
  Transform& at = panel.transform();
  Label(rt, at, "Title", "每日奖励", {kTop, {0, 150}, {800, 100}}, 72);
  AddDays(rt, at, dailyRewards, layout);
  layout.dailyCounterText = &Label(rt, at, "CashCounter", "0", {kCentre, {0, 200}, {400, 80}}, 56);
  layout.claimButton =
      &AddButton(rt, at, "ClaimButton", "领取", {kBottom, {-200, -140}, {360, 110}}, {});
  layout.closeDailyRewardButton =
      &AddButton(rt, at, "CloseDailyRewardButton", "关闭", {kBottom, {200, -140}, {360, 110}}, {});
  // Added last so that the notification lies over the day cards and the buttons. As a child of the
  // panel it also goes away when the panel is hidden.
  AddNotification(rt, at, layout);
  layout.dailyRewardPanel = &panel;
}

}  // namespace game::scene
