// The pointer reaches the topmost active, interactable control under it:
// clicks need a press and a release over the same button, graphics that catch
// the pointer block what lies below, sliders follow a drag, input fields take
// typed text while selected.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Runtime.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Panel.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "tests/platform/ui/UiFixture.h"

namespace {

using platform::Button;
using platform::GameObject;
using platform::Image;
using platform::InputField;
using platform::Key;
using platform::Panel;
using platform::Rect;
using platform::Slider;
using platform::Text;
using platform::Vec2;

// Sends presses, moves, releases and typed text through the fixture and checks which control
// reacts. Button tests collect the names of clicked buttons in clicks, so one comparison shows
// both who was reached and in what order. The slider fixture records every reported value, and the
// field fixture every finished edit, which also exposes callbacks that fire too often. Selection
// ties the parts together: a press sets it, and typed text goes to the field that holds it.
struct Buttons : testing_support::UiFixture {
  Button& MakeButton(const std::string& name, Rect at, GameObject* parent = nullptr) {
    auto& button = Element(name, at, parent).AddComponent<Button>();
    // The listener keeps its own copy of the name, because the parameter is a reference that may
    // not outlive this call.
    button.onClick.AddListener([this, name] { clicks.push_back(name); });
    return button;
  }
  std::vector<std::string> clicks;
};

TEST_F(Buttons, AClickReachesOnlyTheButtonUnderThePointer) {
  MakeButton("Left", {100, 100, 200, 80});
  MakeButton("Right", {300, 100, 200, 80});

  Click({150, 120});
  // Rectangles include their left and top edges but not their right and bottom ones. Left ends
  // before x 300, and y 179 is still inside while 180 is already out.
  Click({300, 179});  // the shared edge belongs to the right one
  Click({99, 120});
  Click({350, 180});
  EXPECT_EQ(clicks, (std::vector<std::string>{"Left", "Right"}));
}

TEST_F(Buttons, PressAndReleaseMustBeOverTheSameButton) {
  MakeButton("A", {0, 0, 100, 100});
  MakeButton("B", {200, 0, 100, 100});

  Press({50, 50});
  Release({250, 50});
  EXPECT_TRUE(clicks.empty()) << "released over another button";

  Press({250, 50});
  // The pointer leaves B and returns at a slightly different point. What counts is the button
  // under the press and under the release, not the path between.
  MoveTo({600, 600});
  MoveTo({260, 40});
  Release({260, 40});
  EXPECT_EQ(clicks, std::vector<std::string>{"B"}) << "leaving and coming back still clicks";

  Press({700, 700});
  Release({50, 50});
  EXPECT_EQ(clicks, std::vector<std::string>{"B"}) << "a press on nothing clicks nothing";

  // Both changes arrive before a single frame runs. Looking only at the final state of the pointer
  // would miss this click.
  input.SetPointer({50, 50}, true);
  input.SetPointer({50, 50}, false);
  h.RunFrames(1);
  EXPECT_EQ(clicks, (std::vector<std::string>{"B", "A"})) << "press and release in one frame";
}

TEST_F(Buttons, TheTopmostButtonTakesTheClick) {
  Button& parent = MakeButton("Parent", {0, 0, 400, 400});
  // A child lies above its parent, and among siblings the later one lies above. Later sibling
  // overlaps the earlier from x 600 to 700, so x 650 goes to it and x 550 to the earlier one.
  MakeButton("Child", {50, 50, 100, 100}, &parent.gameObject());
  MakeButton("Earlier sibling", {500, 0, 200, 200});
  MakeButton("Later sibling", {600, 0, 200, 200});

  Click({60, 60});
  Click({300, 300});
  Click({650, 50});
  Click({550, 50});
  EXPECT_EQ(clicks,
            (std::vector<std::string>{"Child", "Parent", "Later sibling", "Earlier sibling"}));
}

TEST_F(Buttons, InactiveDisabledAndNonInteractableButtonsTakeNoClick) {
  Button& inactive = MakeButton("Inactive", {0, 0, 100, 100});
  Button& disabled = MakeButton("Disabled", {200, 0, 100, 100});
  Button& locked = MakeButton("Locked", {400, 0, 100, 100});
  inactive.gameObject().SetActive(false);
  disabled.SetEnabled(false);
  locked.interactable = false;

  for (float x : {50.0f, 250.0f, 450.0f}) Click({x, 50});
  // Calling Click directly bypasses the pointer, so these lines check that the button itself
  // refuses while inactive, disabled or locked.
  inactive.Click();
  disabled.Click();
  locked.Click();
  EXPECT_TRUE(clicks.empty());

  // The same point now works, which shows that the earlier clicks were refused and did not simply
  // miss.
  locked.interactable = true;
  Click({450, 50});
  EXPECT_EQ(clicks, std::vector<std::string>{"Locked"});
}

TEST_F(Buttons, ABlockingGraphicOnTopStopsTheClick) {
  MakeButton("Under", {0, 0, 400, 400});
  // The covers split the button between them: the panel takes the left half, the see-through one
  // the top right and the caption the bottom right. Each click below therefore tests a single
  // cover.
  auto& cover = Element("Cover", {0, 0, 200, 400}).AddComponent<Panel>();
  auto& seeThrough = Element("See-through", {200, 0, 200, 200}).AddComponent<Panel>();
  seeThrough.raycastTarget = false;
  Element("Caption", {200, 200, 200, 200}).AddComponent<Text>().text = "比赛";

  Click({100, 100});
  EXPECT_TRUE(clicks.empty()) << "a panel that catches the pointer blocks";
  Click({300, 100});
  Click({300, 300});
  EXPECT_EQ(clicks, (std::vector<std::string>{"Under", "Under"}))
      << "a panel not marked raycastTarget and a label let the pointer through";

  cover.gameObject().SetActive(false);
  Click({100, 100});
  EXPECT_EQ(clicks.size(), 3u) << "an inactive panel blocks nothing";
}

TEST_F(Buttons, AGraphicInsideAButtonHandsTheClickToIt) {
  Button& button = MakeButton("Button", {0, 0, 300, 100});
  // The point (20, 20) lies on the icon, which catches the pointer but has no click of its own, so
  // the button above it in the hierarchy gets it.
  Element("Icon", {10, 10, 50, 50}, &button.gameObject()).AddComponent<Image>();
  Click({20, 20});
  EXPECT_EQ(clicks, std::vector<std::string>{"Button"});

  // A locked button with a face swallows the click; without one the
  // pointer passes to what lies below.
  MakeButton("Below", {0, 200, 300, 100});
  // Both locked buttons are created after Below and so lie on top of it. The one with an image
  // stops the click at x 50; at x 250 nothing catches it, which accounts for the single "Below".
  Button& lockedFace = MakeButton("Locked with a face", {0, 200, 100, 100});
  lockedFace.interactable = false;
  lockedFace.gameObject().AddComponent<Image>();
  Button& lockedBare = MakeButton("Locked without a face", {200, 200, 100, 100});
  lockedBare.interactable = false;
  Click({50, 250});
  Click({250, 250});
  EXPECT_EQ(clicks, (std::vector<std::string>{"Button", "Below"}));
}

TEST_F(Buttons, PressingSelectsTheControlAndPressingNothingClearsIt) {
  Button& a = MakeButton("A", {0, 0, 100, 100});
  Button& b = MakeButton("B", {200, 0, 100, 100});
  // The backdrop catches the pointer but cannot be selected, so pressing it leaves nothing
  // selected.
  Element("Backdrop", {0, 500, 1920, 580}).AddComponent<Panel>();

  Press({50, 50});
  EXPECT_EQ(ui.currentSelectedGameObject(), &a.gameObject()) << "selected on the press";
  Release({50, 50});
  Click({250, 50});
  EXPECT_EQ(ui.currentSelectedGameObject(), &b.gameObject());
  Click({50, 600});
  EXPECT_EQ(ui.currentSelectedGameObject(), nullptr);

  ui.SetSelectedGameObject(&a.gameObject());
  EXPECT_EQ(ui.currentSelectedGameObject(), &a.gameObject());
  // No frame runs between the destruction and the check: the selection has to read as null
  // straight away, not only after the next update. The reference a must not be used from here on.
  h.runtime.Destroy(&a.gameObject());
  EXPECT_EQ(ui.currentSelectedGameObject(), nullptr) << "a destroyed selection reads as none";
}

TEST_F(Buttons, TheClickCallbackSeesThePressedControlSelected) {
  Button& swatch = MakeButton("Red swatch", {0, 0, 100, 100});
  std::string seen;
  // The selection is made on the press and the click comes on the release, so a callback can rely
  // on finding its own control selected.
  swatch.onClick.AddListener([&] {
    GameObject* selected = ui.currentSelectedGameObject();
    seen = selected != nullptr ? selected->name() : "none";
  });
  Click({10, 10});
  EXPECT_EQ(seen, "Red swatch");
}

// The slider is bound in the initialiser list because a reference member cannot be set later; the
// fixture's base is already built by then. The maximum is set before the listener is added, so
// values holds only what the tests cause.
struct SliderDrag : testing_support::UiFixture {
  SliderDrag() : slider(Element("Volume", {100, 500, 400, 40}).AddComponent<Slider>()) {
    slider.SetMaxValue(10.0f);
    slider.onValueChanged.AddListener([this](float v) { values.push_back(v); });
  }
  Slider& slider;
  std::vector<float> values;
};

TEST_F(SliderDrag, TheValueFollowsThePointerAlongTheSliderAndStaysInRange) {
  // The slider runs from x 100 to 500, so x 200 is a quarter of the way: 0.25 x 10 = 2.5. At x 400
  // it is 7.5, and x 900 lies past the end and is held at 10.
  Press({200, 520});
  EXPECT_FLOAT_EQ(slider.value(), 2.5f) << "a press jumps to the pointer";
  MoveTo({400, 0});
  EXPECT_FLOAT_EQ(slider.value(), 7.5f) << "the drag follows the pointer off the slider";
  MoveTo({900, 520});
  EXPECT_FLOAT_EQ(slider.value(), 10.0f);
  Release({900, 520});
  Hover({100, 520});
  EXPECT_FLOAT_EQ(slider.value(), 10.0f) << "moving after the release changes nothing";
  // Exactly three reports: neither the release at the same point nor the later hover adds another.
  EXPECT_EQ(values, (std::vector<float>{2.5f, 7.5f, 10.0f}));
}

TEST_F(SliderDrag, WholeNumbersAndDirectionsShapeTheDraggedValue) {
  slider.SetWholeNumbers(true);
  slider.direction = Slider::Direction::RightToLeft;
  // 77.5 % of 10 is 7.75, which whole numbers round to 8. Measured from the left it would have
  // been 2.25 and rounded to 2.
  Press({190, 520});  // 22.5 % from the left, 77.5 % from the right
  EXPECT_FLOAT_EQ(slider.value(), 8.0f);
  Release({190, 520});

  slider.interactable = false;
  // Unlocked, this press would be 12.5 % from the right and change the value to 1.
  Press({450, 520});
  Release({450, 520});
  EXPECT_FLOAT_EQ(slider.value(), 8.0f) << "a locked slider does not move";
}

// Builds a name field with two child labels, one for the typed text and one for the hint. The
// field holds pointers to both and fills or hides them itself; ended collects the text of each
// finished edit.
struct Field : testing_support::UiFixture {
  Field() {
    GameObject& o = Element("Name", {100, 100, 600, 80});
    shown = &Element("Shown", {0, 0, 600, 80}, &o).AddComponent<Text>();
    hint = &Element("Hint", {0, 0, 600, 80}, &o).AddComponent<Text>();
    hint->text = "输入你的名字";
    field = &o.AddComponent<InputField>();
    field->characterLimit = 5;
    field->textComponent = shown;
    field->placeholder = hint;
    field->onEndEdit.AddListener([this](const std::string& text) { ended.push_back(text); });
  }
  InputField* field = nullptr;
  Text* shown = nullptr;
  Text* hint = nullptr;
  std::vector<std::string> ended;
};

TEST_F(Field, TypedTextGoesToTheSelectedFieldUpToItsLimitInCharacters) {
  // Text that arrives while no field is selected is dropped, not kept: it does not turn up after
  // the click below either.
  ui.TextInput("ignored");
  h.RunFrames(1);
  EXPECT_EQ(field->text(), "") << "not selected yet";

  Click({200, 120});
  ASSERT_TRUE(field->isFocused());
  ui.TextInput("王小明");
  // Three characters are there already and the limit is five, so "a" and "b" fit and "c" is cut
  // off. The Chinese ones take three bytes each in UTF-8, so a limit in bytes would have stopped
  // within the second.
  ui.TextInput("abc");
  h.RunFrames(1);
  EXPECT_EQ(field->text(), "王小明ab") << "five characters, not five bytes";
  EXPECT_EQ(shown->text, "王小明ab");
  EXPECT_FALSE(hint->enabled());

  // Everything up to the next frame is applied in the order it was sent: the backspaces remove "b"
  // and "a" before the new character is added.
  ui.Backspace();
  ui.Backspace();
  // A newline, a delete character and a byte that never occurs in valid UTF-8. The newline as text
  // does not end the edit, as the empty ended shows; the Return key further down does.
  ui.TextInput("\n\x7f\xff");
  ui.TextInput("宝");
  h.RunFrames(1);
  EXPECT_EQ(field->text(), "王小明宝") << "backspaces remove whole characters; control "
                                          "characters and broken bytes are dropped";
  EXPECT_TRUE(ended.empty());

  input.SetKey(Key::Return, true);
  h.RunFrames(1);
  EXPECT_EQ(ended, std::vector<std::string>{"王小明宝"});
  EXPECT_FALSE(field->isFocused());
  ui.TextInput("x");
  h.RunFrames(1);
  EXPECT_EQ(field->text(), "王小明宝") << "the edit has ended";
}

TEST_F(Field, SelectingSomethingElseEndsTheEditOnce) {
  Click({200, 120});
  ui.TextInput("Li");
  h.RunFrames(1);
  // The first click on empty space takes the selection away and ends the edit. The second finds
  // nothing being edited and must not report again.
  Click({1500, 900});
  Click({1600, 900});
  EXPECT_EQ(ended, std::vector<std::string>{"Li"});

  // The field is no longer selected here, so the placeholder depends on the text being empty and
  // not on the focus.
  field->SetText("");
  EXPECT_TRUE(hint->enabled()) << "the placeholder shows while the text is empty";
  // Eight characters set from code are cut to the first five.
  field->SetText("Player01");
  EXPECT_EQ(field->text(), "Playe") << "code is held to the limit too";
}

}  // namespace
