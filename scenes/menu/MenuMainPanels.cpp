/*
 * Builds the bar with the cash, the gold and the player's name, the main menu with its two columns
 * of buttons, and the photo mode entry. BuildMainMenuPanels creates the three as separate children
 * of the canvas, so each can be shown or hidden without the others. Texts start with placeholder
 * values and buttons without calls; both are reached later through the MenuLayout.
 */
#include "platform/core/Runtime.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "scenes/menu/MenuLayout.h"
#include "scenes/ui/UiParts.h"

namespace game::scene {
namespace {

using platform::Button;
using platform::GameObject;
using platform::Runtime;
using platform::Transform;

constexpr platform::Vec2 kBigButton{460, 120};
constexpr platform::Vec2 kSmallButton{320, 90};

// The left column. Callers step y by 140 for a height of 120, which leaves gaps of 20: -120, 20,
// 160, 300.
Button& Big(Runtime& rt, Transform& at, const char* name, const char* caption, float y) {
  return AddButton(rt, at, name, caption, {kLeft, {80, y}, kBigButton}, {});
}

// The right column, stepped by 110 for a height of 90, so its gaps are 20 as well: -260, -150 and
// so on down to 290.
Button& Small(Runtime& rt, Transform& at, const char* name, const char* caption, float y) {
  return AddButton(rt, at, name, caption, {kRight, {-60, y}, kSmallButton}, {});
}

// The accounts and the player's name, over every screen.
void AddTopBar(Runtime& rt, Transform& canvas, MenuLayout& layout) {
  GameObject& bar = Backed(Element(rt, canvas, "TopBar", {kTop, {0, 0}, {1920, 90}}), kCard);
  Transform& at = bar.transform();
  Label(rt, at, "CashLabel", "现金", {kLeft, {40, 0}, {120, 80}}, 36);
  // The number is a text apart from its caption, so an update replaces the amount without
  // rebuilding the caption. The same holds for the gold.
  layout.cashText = &Label(rt, at, "CashText", "0", {kLeft, {160, 0}, {260, 80}}, 44);
  Label(rt, at, "GoldLabel", "金币", {kLeft, {460, 0}, {120, 80}}, 36);
  layout.goldText = &Label(rt, at, "GoldText", "0", {kLeft, {580, 0}, {200, 80}}, 44);
  layout.playerNameText = &Label(rt, at, "PlayerName", "", {kRight, {-40, 0}, {600, 80}}, 36);
}

}  // namespace

void BuildMainMenuPanels(Runtime& rt, Transform& canvas, MenuLayout& layout) {
  AddTopBar(rt, canvas, layout);
  GameObject& panel = Stretched(rt, canvas, "MainMenuPanel");
  Transform& at = panel.transform();
  Label(rt, at, "Title", "油门城市", {kTopLeft, {80, 120}, {700, 140}}, 96).color = kButton;
  layout.playButton = &Big(rt, at, "MenuPlayButton", "开始游戏", -120);
  layout.garageButton = &Big(rt, at, "MenuGarageButton", "车库", 20);
  layout.freeDrivingButton = &Big(rt, at, "MenuFreeDrivingButton", "自由驾驶", 160);
  layout.quitButton = &Big(rt, at, "MenuQuitButton", "退出", 300);
  layout.dailyBonusButton = &Small(rt, at, "MenuDailyBonusButton", "每日奖励", -260);
  layout.nameButton = &Small(rt, at, "MenuNameButton", "修改名字", -150);
  layout.doubleCashButton = &Small(rt, at, "MenuDoubleCashButton", "现金翻倍", -40);
  layout.rateUsButton = &Small(rt, at, "MenuRateUsButton", "评分", 70);
  layout.moreGamesButton = &Small(rt, at, "MenuMoreGamesButton", "更多游戏", 180);
  layout.privacyButton = &Small(rt, at, "MenuPrivacyButton", "隐私设置", 290);
  layout.mainMenuPanel = &panel;

  // The holder has the size of kSmallButton, so the button centred in it fills it exactly. Change
  // both sizes together.
  GameObject& photo = Element(rt, canvas, "PhotoModePanel", {kTopRight, {-60, 120}, {320, 90}});
  layout.photoModeButton = &AddButton(rt, photo.transform(), "PhotoModeButton", "拍照模式",
                                      {kCentre, {0, 0}, kSmallButton}, {});
  layout.photoModePanel = &photo;
}

}  // namespace game::scene
