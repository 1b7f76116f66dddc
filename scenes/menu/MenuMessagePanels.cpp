/*
 * Builds the dialogs, the short notice and the loading panels, and holds BuildMenuLayout, the
 * entry point that puts the whole menu together. BuildMenuLayout creates the canvas and runs the
 * part builders one after another on a single MenuLayout, which each of them extends. The order of
 * these calls decides which screen covers which. The finished layout is returned by value; its
 * pointers refer to objects created through the runtime.
 */
#include "ads/LoadingDelay.h"
#include "platform/core/Runtime.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Panel.h"
#include "platform/ui/Text.h"
#include "scenes/menu/MenuLayout.h"
#include "scenes/ui/UiParts.h"

namespace game::scene {
namespace {

using platform::GameObject;
using platform::Runtime;
using platform::Transform;

constexpr int kNameCharacters = 12;
constexpr platform::Color kField{0.95f, 0.95f, 0.97f, 1.0f};
constexpr platform::Color kFieldText{0.1f, 0.1f, 0.12f, 1.0f};

void AddNamePanel(Runtime& rt, Transform& canvas, MenuLayout& layout) {
  GameObject& panel = Screen(rt, canvas, "EnterYourNamePanel");
  Transform& at = panel.transform();
  Label(rt, at, "Title", "请输入你的名字", {kCentre, {0, -200}, {900, 100}}, 64);
  GameObject& box = Element(rt, at, "NameField", {kCentre, {0, -40}, {700, 110}});
  box.AddComponent<platform::Image>().color = kField;
  auto& field = box.AddComponent<platform::InputField>();
  // Limits typed names to 12 characters, which have to fit the text's width of 660 at size 52.
  // Raise the limit only together with the box.
  field.characterLimit = kNameCharacters;
  platform::Text& text = Label(rt, box.transform(), "Text", "", {kCentre, {0, 0}, {660, 100}}, 52);
  text.color = kFieldText;
  platform::Text& hint =
      Label(rt, box.transform(), "Placeholder", "名字", {kCentre, {0, 0}, {660, 100}}, 52);
  hint.color = platform::Color{0.5f, 0.5f, 0.55f, 1.0f};
  // The field is added before its two texts exist, so it is linked to them here. Both have the
  // same rect, so the hint stands where the typed name will appear.
  field.textComponent = &text;
  field.placeholder = &hint;
  layout.nameField = &field;
  layout.saveNameButton =
      &AddButton(rt, at, "SaveNameButton", "确定", {kCentre, {0, 130}, {360, 110}}, {});
  layout.enterYourNamePanel = &panel;
}

void AddQuitPanel(Runtime& rt, Transform& canvas, MenuLayout& layout) {
  GameObject& panel = Screen(rt, canvas, "QuitPanel");
  Transform& at = panel.transform();
  Label(rt, at, "Title", "确定要退出游戏吗？", {kCentre, {0, -120}, {1000, 100}}, 64);
  // The centres are 440 apart and each button is 360 wide, which leaves 80 between the two
  // answers.
  layout.quitYesButton =
      &AddButton(rt, at, "QuitYesButton", "退出", {kCentre, {-220, 80}, {360, 110}}, {});
  layout.quitNoButton =
      &AddButton(rt, at, "QuitNoButton", "取消", {kCentre, {220, 80}, {360, 110}}, {});
  layout.quitPanel = &panel;
}

void AddStatementPanel(Runtime& rt, Transform& canvas, MenuLayout& layout) {
  GameObject& panel = Card(rt, canvas, "GenericStatementPanel", {kTop, {0, 140}, {1200, 110}});
  panel.GetComponent<platform::Panel>()->raycastTarget = false;  // a notice: presses go through
  layout.genericStatement =
      &Label(rt, panel.transform(), "Statement", " ", {kCentre, {0, 0}, {1180, 100}}, 44);
  layout.genericStatementPanel = &panel;
}

// The loading bar that opens the gameplay scene, and the panels that carry
// an interstitial's wait.
void AddLoadingPanels(Runtime& rt, Transform& canvas, MenuLayout& layout) {
  GameObject& panel = Screen(rt, canvas, "LoadingPanel");
  // Full opacity keeps the menu from showing through while the gameplay scene loads.
  panel.GetComponent<platform::Panel>()->color = platform::Color{0.05f, 0.06f, 0.09f, 1.0f};
  Transform& at = panel.transform();
  Label(rt, at, "Title", "加载中", {kCentre, {0, -120}, {800, 100}}, 64);
  GameObject& track = Backed(Element(rt, at, "Track", {kCentre, {0, 40}, {1000, 40}}), kCard);
  auto& fill = Stretched(rt, track.transform(), "FillBar").AddComponent<platform::Image>();
  fill.type = platform::Image::Type::Filled;
  fill.color = kButton;
  // The bar starts empty to match the "0" in the percent text. Both are stored in the layout so
  // that whatever drives the loading can advance them together.
  fill.SetFillAmount(0.0f);
  layout.loadingFillBar = &fill;
  layout.loadingPercentText = &Label(rt, at, "Percent", "0", {kCentre, {0, 130}, {300, 90}}, 56);
  layout.loadingPanel = &panel;
  // The two later panels close the medium banner with them.
  for (const char* name : {"LoadingForInterstitial", "LoadingForInterstitialHideMediumBanner",
                           "LoadingForInterstitialHideMediumBanner2"}) {
    GameObject& wait = Screen(rt, canvas, name);
    Label(rt, wait.transform(), "Text", "加载中…", {kCentre, {0, 0}, {800, 120}}, 64);
    auto& bar = Element(rt, wait.transform(), "SliderBar", {kCentre, {0, 120}, {900, 40}})
                    .AddComponent<platform::Image>();
    bar.type = platform::Image::Type::Filled;
    bar.SetFillAmount(0.0f);
    // Each waiting panel carries its own LoadingDelay with its own bar and text, so the panels
    // share no progress state.
    auto& delay = wait.AddComponent<game::LoadingDelay>();
    delay.IsInterStitial = true;
    // False for the first panel, when the list is still empty, and true for the second and third.
    // This depends on the order of the names above, on the push at the end of the loop, and on a
    // list that is empty at the start.
    delay.IsMediumRactangle = !layout.interstitialLoadingPanels.empty();
    delay.SliderBar = &bar;
    delay.loadingText =
        &Label(rt, wait.transform(), "LoadingText", "0", {kCentre, {0, 200}, {600, 100}}, 56);
    // The position in the list is how the panels are told apart: 0 is the plain wait, 1 and 2 are
    // the ones that also hide the banner.
    layout.interstitialLoadingPanels.push_back(&wait);
  }
}

}  // namespace

// The quit question is built second, so it lies over the name's entry if both are open.
void BuildDialogPanels(Runtime& rt, Transform& canvas, MenuLayout& layout) {
  AddNamePanel(rt, canvas, layout);
  AddQuitPanel(rt, canvas, layout);
}

// The notice comes first, so the loading panels cover it when they open.
void BuildMessagePanels(Runtime& rt, Transform& canvas, MenuLayout& layout) {
  AddStatementPanel(rt, canvas, layout);
  AddLoadingPanels(rt, canvas, layout);
}

// Start from a fresh layout, as here: the builders append to its lists, and two of them test
// whether a list is empty to recognise the first entry.
MenuLayout BuildMenuLayout(Runtime& runtime, const std::vector<MenuMode>& modes,
                           const std::vector<MenuSwatch>& swatches,
                           const std::vector<platform::Color>& rimColors,
                           const std::vector<int32_t>& dailyRewards) {
  MenuLayout layout;
  // Everything else hangs below this one object, and layout.canvas hands it to the caller as the
  // root of the whole menu.
  GameObject& root = runtime.CreateObject("MainMenuCanvas");
  root.AddComponent<platform::Canvas>();
  Transform& canvas = root.transform();
  BuildMainMenuPanels(runtime, canvas, layout);
  BuildLevelPanel(runtime, canvas, modes, layout);
  BuildGaragePanel(runtime, canvas, swatches, rimColors, layout);
  // Later ones lie on top: the daily bonus over the name's entry (both may
  // open at the first start), the messages and the loading bar over all.
  BuildDialogPanels(runtime, canvas, layout);
  BuildDailyBonusPanel(runtime, canvas, dailyRewards, layout);
  BuildMessagePanels(runtime, canvas, layout);
  layout.canvas = &root;
  return layout;
}

}  // namespace game::scene
