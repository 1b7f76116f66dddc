/*
 * Builds the screen where a mode and then a level are chosen. For each mode BuildLevelPanel makes
 * a tab button and a grid, and AddLevel fills the grid with one button per level, while AddDetails
 * puts that level's details card on the panel. The resulting LevelCard and ModeTab records go into
 * the MenuLayout in the order of the modes and levels passed in, so their indices match. Titles on
 * the buttons, prices, descriptions and bar values are left for a later refresh to fill through
 * those records.
 */
#include <string>

#include "platform/core/Runtime.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Panel.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "scenes/menu/MenuLayout.h"
#include "scenes/menu/MenuPictures.h"
#include "scenes/ui/UiParts.h"

namespace game::scene {
namespace {

using platform::GameObject;
using platform::Runtime;
using platform::Transform;

constexpr platform::Vec2 kGridSize{1000, 640};
constexpr platform::Color kSelectedMark{1.0f, 1.0f, 1.0f, 1.0f};
constexpr platform::Color kBarBack{0.25f, 0.27f, 0.3f, 1.0f};

// A bar of the details card, filled to its value by the level's card.
platform::Image& ValueBar(Runtime& rt, Transform& at, const char* name, float y) {
  Label(rt, at, std::string(name) + "Label", name, {kTopLeft, {30, y}, {140, 50}}, 30);
  // The bar is 26 high beside a label 50 high, so an offset of (50 - 26) / 2 = 12 centres it: a
  // label at 270 gets its bar at 282.
  GameObject& back = Backed(
      Element(rt, at, std::string(name) + "Bar", {kTopLeft, {180, y + 12}, {300, 26}}), kBarBack);
  auto& fill = Stretched(rt, back.transform(), "Fill").AddComponent<platform::Image>();
  fill.type = platform::Image::Type::Filled;
  fill.color = kButton;
  fill.raycastTarget = false;
  return fill;
}

// The details of a level, at the right of the grid; the level's card opens it.
void AddDetails(Runtime& rt, Transform& panel, const MenuMode& mode, const MenuLevel& level,
                LevelCard& card) {
  // The details card hangs on the panel, not on the level's grid, so switching grids does not hide
  // it. The cards of all levels share one rect, so only one should be visible at a time.
  GameObject& details =
      Card(rt, panel, "LevelDetails " + std::to_string(level.id), {kRight, {-60, -20}, {520, 560}});
  Transform& at = details.transform();
  card.picture = &Picture(rt, at, "Picture", {kTop, {0, 20}, {480, 150}}, ModePicture(mode.kind));
  Label(rt, at, "Title", level.title, {kTop, {0, 190}, {480, 60}}, 40);
  // Three bars land at 270, 330 and 390, and the last label ends at 440, just above the
  // description at 450. A fourth name would start at 450 and run into it.
  float y = 270.0f;
  for (const char* name : kLevelValueNames) {
    // Pushed in the order of kLevelValueNames, which is also the order of MenuLevel::values, so
    // valueBars[i] shows values[i].
    card.valueBars.push_back(&ValueBar(rt, at, name, y));
    y += 60.0f;
  }
  card.descriptionText = &Label(rt, at, "Description", "", {kTop, {0, 450}, {480, 100}}, 28);
  card.detailsPanel = &details;
}

LevelCard AddLevel(Runtime& rt, Transform& grid, Transform& panel, const MenuMode& mode,
                   const MenuLevel& level) {
  LevelCard card;
  card.button = &AddButton(rt, grid, "Level " + std::to_string(level.id), "",
                           {kTopLeft, {0, 0}, {300, 180}}, {});
  Transform& at = card.button->transform();
  // The caption is the level's title, which the levels' refresh sets.
  card.titleText = card.button->gameObject().GetComponentInChildren<platform::Text>(true);
  // The caption is looked up before the price label exists, so the search cannot return the price
  // instead. The result is used unchecked, so AddButton has to give the button a Text.
  card.titleText->gameObject().GetComponent<platform::RectTransform>()->anchoredPosition = {0, -25};
  card.priceText = &Label(rt, at, "Price", "", {kBottom, {0, -10}, {280, 50}}, 30);
  // The lock sits in a corner so the price to unlock stays readable.
  card.lockImage =
      &Picture(rt, at, "Lock", {kTopRight, {-8, 8}, {56, 56}}, LevelLock()).gameObject();
  // A strip as wide as the button, 300, and 10 high along its bottom edge. It takes no presses, so
  // that edge still works as part of the button.
  GameObject& mark =
      Backed(Element(rt, at, "Selected", {kBottom, {0, 0}, {300, 10}}), kSelectedMark);
  mark.GetComponent<platform::Panel>()->raycastTarget = false;
  mark.SetActive(false);
  card.selectedMark = &mark;
  AddDetails(rt, panel, mode, level, card);
  return card;
}

}  // namespace

void BuildLevelPanel(Runtime& rt, Transform& canvas, const std::vector<MenuMode>& modes,
                     MenuLayout& layout) {
  GameObject& panel = Screen(rt, canvas, "ModesPanel");
  // Opaque, so the main menu and the showroom do not show through the levels.
  panel.GetComponent<platform::Panel>()->color = kBackdrop;
  Transform& at = panel.transform();
  Label(rt, at, "Title", "选择模式", {kTop, {0, 100}, {800, 90}}, 64);
  // Tabs are 320 wide and 345 apart, which leaves gaps of 25. With four modes they stand at -690,
  // -345, 0 and 345 and the free driving button follows at 690, so the row is centred; more modes
  // push it to the right.
  float x = -690.0f;
  for (const MenuMode& mode : modes) {
    ModeTab tab;
    tab.button = &AddButton(rt, at, "Mode " + std::to_string(mode.id), mode.name,
                            {kTop, {x, 210}, {320, 90}}, {});
    GameObject& grid =
        Element(rt, at, "LevelGrid " + std::to_string(mode.id), {kTopLeft, {80, 330}, kGridSize});
    for (const MenuLevel& level : mode.levels) {
      tab.levels.push_back(AddLevel(rt, grid.transform(), at, mode, level));
    }
    // The list is empty only on the first pass because the tab is pushed after this test. Pushing
    // it earlier, or passing in a layout that already holds modes, would leave every grid hidden.
    grid.SetActive(layout.modes.empty());  // the first mode shows at first
    tab.levelGrid = &grid;
    // The tab is moved from here, so its button, grid and levels must be set before this line.
    layout.modes.push_back(std::move(tab));
    x += 345.0f;
  }
  // After the loop x is the next free slot, so the free driving button closes the row of tabs
  // whatever the number of modes.
  layout.modesFreeDrivingButton =
      &AddButton(rt, at, "ModesFreeDrivingButton", "自由驾驶", {kTop, {x, 210}, {320, 90}}, {});
  const platform::Vec2 action{360, 110};
  // Play, unlock and watch an ad share one rect in the corner, so they would cover each other if
  // more than one were shown.
  layout.levelPlayButton =
      &AddButton(rt, at, "LevelPlayButton", "开始", {kBottomRight, {-60, -60}, action}, {});
  layout.unlockLevelButton =
      &AddButton(rt, at, "UnlockLevelButton", "解锁", {kBottomRight, {-60, -60}, action}, {});
  layout.watchAdUnlockLevelButton = &AddButton(rt, at, "WatchAdUnlockLevelButton", "看广告解锁",
                                               {kBottomRight, {-60, -60}, action}, {});
  for (platform::Button* button :
       {layout.levelPlayButton, layout.unlockLevelButton, layout.watchAdUnlockLevelButton}) {
    button->gameObject().SetActive(false);  // a level's press shows the one that applies
  }
  layout.modesGarageButton =
      &AddButton(rt, at, "ModesGarageButton", "车库", {kBottomLeft, {440, -60}, action}, {});
  layout.modesBackButton =
      &AddButton(rt, at, "ModesBackButton", "返回", {kBottomLeft, {60, -60}, action}, {});
  layout.modesPanel = &panel;
}

}  // namespace game::scene
