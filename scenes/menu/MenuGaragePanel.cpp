/*
 * Builds the garage screen and the photo mode controls. BuildGaragePanel puts two navigation
 * layers on one panel: AddSelection makes the one for browsing and buying vehicles,
 * AddCustomization the one for body and rim colours, which starts hidden. AddPalette turns the
 * swatches and rim colours into buttons and appends them to the MenuLayout in input order. The
 * photo mode controls go on the canvas itself, beside the panel. The layout's pointers are the way
 * other code reaches these objects to bind, show or hide them.
 */
#include <string>

#include "platform/core/Runtime.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Panel.h"
#include "platform/ui/Text.h"
#include "scenes/menu/MenuLayout.h"
#include "scenes/ui/UiParts.h"

namespace game::scene {
namespace {

using platform::Button;
using platform::GameObject;
using platform::Runtime;
using platform::Transform;

constexpr platform::Vec2 kAction{340, 100};
constexpr platform::Vec2 kSwatch{110, 110};
constexpr platform::Color kLock{0.0f, 0.0f, 0.0f, 0.55f};

// A button whose own image shows its colour: the garage paints with the
// colour of the swatch pressed.
Button& ColourButton(Runtime& rt, Transform& grid, std::string name, platform::Color color) {
  // Only the size differs from a default here: each swatch gets the same corner and a zero offset,
  // so the buttons share one spot until their parent lays them out.
  GameObject& object = Element(rt, grid, std::move(name), {kTopLeft, {0, 0}, kSwatch});
  object.AddComponent<platform::Image>().color = color;
  return object.AddComponent<Button>();
}

void AddSelection(Runtime& rt, Transform& panel, MenuLayout& layout) {
  GameObject& nav = Stretched(rt, panel, "VehicleSelectionNavigation");
  Transform& at = nav.transform();
  layout.previousVehicleButton =
      &AddButton(rt, at, "PreviousVehicleButton", "<", {kLeft, {60, 0}, {140, 160}}, {});
  layout.nextVehicleButton =
      &AddButton(rt, at, "NextVehicleButton", ">", {kRight, {-60, 0}, {140, 160}}, {});
  // The buy button and the select button below share one rect, so showing one should go with
  // hiding the other. Both are left active here.
  layout.buyVehicleButton =
      &AddButton(rt, at, "BuyVehicleButton", "购买", {kBottom, {0, -60}, kAction}, {});
  layout.garagePlayButton =
      &AddButton(rt, at, "GaragePlayButton", "选择", {kBottom, {0, -60}, kAction}, {});
  layout.adRewardCashButton =
      &AddButton(rt, at, "AdRewardCashButton", "看广告 +1200", {kBottom, {-380, -60}, kAction}, {});
  // The caption and the number sit on one card, so hiding requiredCashContainer removes both,
  // while a price change touches requiredCashText alone.
  GameObject& price = Card(rt, at, "RequiredCashContainer", {kBottom, {0, -180}, {340, 70}});
  Label(rt, price.transform(), "Label", "价格", {kLeft, {10, 0}, {120, 60}}, 32);
  layout.requiredCashText =
      &Label(rt, price.transform(), "RequiredCash", "0", {kRight, {-10, 0}, {200, 60}}, 40);
  layout.requiredCashContainer = &price;
  layout.vehicleSelectionNavigation = &nav;
}

void AddPalette(Runtime& rt, Transform& at, const std::vector<MenuSwatch>& swatches,
                const std::vector<platform::Color>& rimColors, MenuLayout& layout) {
  // The body grid and the rims grid take the same rect and are meant to be swapped by the two
  // tabs. The rims grid is hidden below, so the body colours show first.
  GameObject& body = Element(rt, at, "BodyColorUI", {kRight, {-60, -10}, {500, 380}});
  for (const MenuSwatch& swatch : swatches) {
    SwatchButton entry;
    // Entries keep the order of the swatches passed in, so layout.swatches[i] stands for
    // swatches[i]. The object's name carries the skinID, which need not equal that index.
    entry.button = &ColourButton(rt, body.transform(), "Swatch " + std::to_string(swatch.skinID),
                                 swatch.color);
    Label(rt, entry.button->transform(), "Price", "$" + std::to_string(swatch.price),
          {kBottom, {0, 0}, {110, 36}}, 24);
    GameObject& lock = Backed(Stretched(rt, entry.button->transform(), "Lock"), kLock);
    // The lock covers the whole swatch but lets presses through, so a locked colour can still be
    // pressed. It is added after the price and is only partly opaque, so colour and price stay
    // visible beneath it.
    lock.GetComponent<platform::Panel>()->raycastTarget = false;
    entry.lockImage = &lock;
    layout.swatches.push_back(entry);
  }
  GameObject& rims = Element(rt, at, "RimsColorUI", {kRight, {-60, -10}, {500, 380}});
  int number = 1;
  for (const platform::Color& color : rimColors) {
    // Names count from 1 while the list counts from 0: "Rim 1" is rimButtons[0].
    layout.rimButtons.push_back(
        &ColourButton(rt, rims.transform(), "Rim " + std::to_string(number++), color));
  }
  rims.SetActive(false);
  layout.bodyColorUI = &body;
  layout.rimsColorUI = &rims;
}

void AddCustomization(Runtime& rt, Transform& panel, const std::vector<MenuSwatch>& swatches,
                      const std::vector<platform::Color>& rimColors, MenuLayout& layout) {
  GameObject& nav = Stretched(rt, panel, "VehicleCustomizationNavigation");
  Transform& at = nav.transform();
  layout.bodyColorTab =
      &AddButton(rt, at, "BodyColorTab", "车身颜色", {kRight, {-310, -250}, {250, 80}}, {});
  layout.rimsColorTab =
      &AddButton(rt, at, "RimsColorTab", "轮毂颜色", {kRight, {-60, -250}, {250, 80}}, {});
  AddPalette(rt, at, swatches, rimColors, layout);
  layout.buySkinButton =
      &AddButton(rt, at, "BuySkinButton", "购买颜色", {kRight, {-60, 230}, {250, 90}}, {});
  // Hidden apart from its parent, so showing the customization layer does not by itself bring up
  // the buy button. The stock button next to it has no such state of its own.
  layout.buySkinButton->gameObject().SetActive(false);
  layout.stockSkinButton =
      &AddButton(rt, at, "StockSkinButton", "原厂涂装", {kRight, {-310, 230}, {250, 90}}, {});
  layout.customizationBackButton =
      &AddButton(rt, at, "CustomizationDoneButton", "完成", {kBottom, {0, -60}, kAction}, {});
  // The garage opens on vehicle selection. Hiding this layer also takes the tabs, both palettes
  // and the skin buttons with it.
  nav.SetActive(false);
  layout.vehicleCustomizationNavigation = &nav;
}

void AddPhotoModeControls(Runtime& rt, Transform& canvas, MenuLayout& layout) {
  // A child of the canvas rather than of the garage panel, so the controls can be shown while the
  // whole garage is hidden.
  GameObject& controls = Stretched(rt, canvas, "PhotoModeControls");
  Transform& at = controls.transform();
  Label(rt, at, "Hint", "滚轮或双指缩放", {kBottom, {0, -180}, {800, 60}}, 34);
  layout.exitPhotoModeButton =
      &AddButton(rt, at, "ExitPhotoModeButton", "退出拍照", {kBottom, {0, -60}, kAction}, {});
  controls.SetActive(false);
  layout.photoModeControls = &controls;
}

}  // namespace

void BuildGaragePanel(Runtime& rt, Transform& canvas, const std::vector<MenuSwatch>& swatches,
                      const std::vector<platform::Color>& rimColors, MenuLayout& layout) {
  GameObject& panel = Stretched(rt, canvas, "VehicleSelectionPanel");
  Transform& at = panel.transform();
  Label(rt, at, "Title", "车库", {kTop, {0, 110}, {600, 90}}, 64);
  AddSelection(rt, at, layout);
  AddCustomization(rt, at, swatches, rimColors, layout);
  layout.customizationButton =
      &AddButton(rt, at, "CustomizationButton", "改装", {kBottomRight, {-60, -60}, kAction}, {});
  layout.garageBackButton =
      &AddButton(rt, at, "GarageBackButton", "返回", {kBottomLeft, {60, -60}, kAction}, {});
  // The field named insufficientCashText points to this card, not to the label on it, so toggling
  // it shows or hides the background and the words together. It comes after both navigation layers
  // and so lies over them.
  GameObject& notice = Card(rt, at, "InsufficientCashText", {kCentre, {0, -200}, {600, 100}});
  Label(rt, notice.transform(), "Text", "现金不足", {kCentre, {0, 0}, {600, 100}}, 48);
  layout.insufficientCashText = &notice;
  panel.SetActive(false);
  layout.vehicleSelectionPanel = &panel;
  AddPhotoModeControls(rt, canvas, layout);
}

}  // namespace game::scene
