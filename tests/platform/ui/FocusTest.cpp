// The keyboard and controllers move a focus between controls and press the
// focused one; the mouse highlights, a press shows pressed, a locked control
// shows disabled; on-screen driving buttons feed the input; layout groups
// place their children before the pointer looks for them.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/Button.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/Panel.h"
#include "platform/ui/Slider.h"
#include "platform/ui/TouchDrivingControls.h"
#include "tests/platform/ui/UiFixture.h"

namespace {

using platform::Button;
using platform::GameObject;
using platform::GamepadAxis;
using platform::GamepadButton;
using platform::InputAction;
using platform::Key;
using platform::Rect;
using platform::SelectionState;
using platform::Vec2;

// Feeds keys, gamepad, mouse and fingers to a UI fixture frame by frame and checks which control
// holds the focus, how it shows itself and what gets pressed. Tap and Pad each make one whole
// press, and the grid's listeners append the names of clicked buttons to clicks, which the tests
// compare at the end. A second fixture lays driving buttons on the canvas and reads back the axes
// and actions that fingers on them produce. The closing test lets a layout group move its rows,
// then clicks where a row has ended up.
struct Focus : testing_support::UiFixture {
  // A 3 x 3 grid of buttons named by row and column, 100 apart.
  void Grid() {
    for (int row = 0; row < 3; ++row) {
      for (int col = 0; col < 3; ++col) {
        const std::string name = std::to_string(row) + std::to_string(col);
        // The column sets x and the row sets y, so "12" sits at (300, 200). A size of 80 leaves
        // gaps of 20 between neighbours.
        auto& b =
            Element(name, {100.0f * col + 100, 100.0f * row + 100, 80, 80}).AddComponent<Button>();
        // The name is captured by value, since the loop's local is gone by the time a click runs
        // the listener.
        b.onClick.AddListener([this, name] { clicks.push_back(name); });
      }
    }
  }
  // One frame sees the key down and the next sees it up. Without the second frame, two taps of the
  // same key would look like one long hold.
  void Tap(Key key) {
    input.SetKey(key, true);
    h.RunFrames(1);
    input.SetKey(key, false);
    h.RunFrames(1);
  }
  // Speaks for gamepad 1 alone, so a test connects that number before calling it.
  void Pad(GamepadButton button) {
    input.SetGamepadButton(1, button, true);
    h.RunFrames(1);
    input.SetGamepadButton(1, button, false);
    h.RunFrames(1);
  }
  // Gives an empty string when nothing is selected, so a comparison with a name fails cleanly
  // instead of reading through a null pointer.
  std::string Selected() const {
    const GameObject* o = ui.currentSelectedGameObject();
    return o != nullptr ? o->name() : "";
  }
  std::vector<std::string> clicks;
};

TEST_F(Focus, ArrowsMoveToTheNearestControlThatWayAndReturnPressesIt) {
  Grid();
  Tap(Key::Down);
  EXPECT_EQ(Selected(), "00") << "with nothing selected the first control takes the focus";
  struct Step {
    Key key;
    std::string selected;
  };
  // Each step starts where the one before it ended, beginning at "00", so the order of the entries
  // matters.
  const Step steps[] = {{Key::Right, "01"}, {Key::Down, "11"}, {Key::Down, "21"},
                        {Key::Down, "21"},  // nothing further down: the focus stays
                        {Key::Left, "20"},  {Key::Up, "10"}};
  for (const Step& s : steps) {
    Tap(s.key);
    EXPECT_EQ(Selected(), s.selected);
  }
  Tap(Key::Return);
  EXPECT_EQ(clicks, std::vector<std::string>{"10"});
}

TEST_F(Focus, AControllerMovesWithItsPadOrOnePushOfTheStick) {
  Grid();
  input.ConnectGamepad(1, "pad");
  // The first push only gives "00" the focus; the second one moves to "01".
  Pad(GamepadButton::DpadRight);
  Pad(GamepadButton::DpadRight);
  EXPECT_EQ(Selected(), "01");
  // A positive LeftY means down here: the focus goes from "01" to "11", one row in five frames.
  input.SetGamepadAxis(1, GamepadAxis::LeftY, 1.0f);
  h.RunFrames(5);
  EXPECT_EQ(Selected(), "11") << "a held stick moves once";
  // The stick has to be seen at rest for a frame before another push counts as a new move.
  input.SetGamepadAxis(1, GamepadAxis::LeftY, 0.0f);
  h.RunFrames(1);
  input.SetGamepadAxis(1, GamepadAxis::LeftY, 1.0f);
  h.RunFrames(1);
  EXPECT_EQ(Selected(), "21");
  Pad(GamepadButton::A);
  EXPECT_EQ(clicks, std::vector<std::string>{"21"});
}

TEST_F(Focus, ControlsOutOfNavigationAndSwitchedOffNavigationAreSkipped) {
  Grid();
  for (const char* name : {"01", "11"}) {
    h.runtime.Find(name)->GetComponent<Button>()->navigation = platform::Navigation::None;
  }
  h.runtime.Find("00")->GetComponent<Button>()->interactable = false;
  Tap(Key::Right);
  EXPECT_EQ(Selected(), "02") << "the first navigable, interactable control";
  // From "02", both "10" (200 left, 100 down) and "21" (100 left, 200 down) are equally far away,
  // so distance alone cannot decide. The expected one lies closer to the pressed direction.
  Tap(Key::Left);
  EXPECT_EQ(Selected(), "10") << "the row's others are out: the nearest one down and left";
  Tap(Key::Down);
  EXPECT_EQ(Selected(), "20");

  // With the events off, Up would otherwise reach "10" and Return would click "20"; neither may
  // happen.
  ui.sendNavigationEvents = false;
  Tap(Key::Up);
  Tap(Key::Return);
  EXPECT_EQ(Selected(), "20");
  EXPECT_TRUE(clicks.empty());
}

TEST_F(Focus, AFocusedSliderStepsAlongItsAxisAndMovesOnAcross) {
  auto& slider = Element("Volume", {100, 100, 300, 40}).AddComponent<platform::Slider>();
  Element("Below", {100, 300, 100, 40}).AddComponent<Button>();
  ui.SetSelectedGameObject(&slider.gameObject());
  // A tap is worth 0.1: two to the right reach 0.2 and one back leaves 0.1.
  Tap(Key::Right);
  Tap(Key::Right);
  EXPECT_FLOAT_EQ(slider.value(), 0.2f);
  Tap(Key::Left);
  EXPECT_FLOAT_EQ(slider.value(), 0.1f);
  // Down runs across this slider's axis, so it moves the focus on instead of changing the value.
  Tap(Key::Down);
  EXPECT_EQ(Selected(), "Below");
}

TEST_F(Focus, AControlShowsHoverPressAndLockThroughItsGraphic) {
  auto& button = Element("Play", {100, 100, 200, 100}).AddComponent<Button>();
  auto& face = button.gameObject().AddComponent<platform::Panel>();
  EXPECT_EQ(button.TintedGraphic(), &face);
  Hover({10, 10});
  EXPECT_EQ(button.currentSelectionState(), SelectionState::Normal);
  Hover({150, 150});
  EXPECT_EQ(button.currentSelectionState(), SelectionState::Highlighted);
  Press({150, 150});
  EXPECT_EQ(button.currentSelectionState(), SelectionState::Pressed);
  MoveTo({500, 500});
  EXPECT_EQ(button.currentSelectionState(), SelectionState::Selected)
      << "dragged off: no longer pressed, still selected";
  Release({500, 500});
  button.interactable = false;
  EXPECT_EQ(button.currentSelectionState(), SelectionState::Disabled);

  button.interactable = true;
  // Clearing the selection left by the mouse makes the Pressed state below come from the finger
  // alone.
  ui.SetSelectedGameObject(nullptr);
  input.TouchDown(1, {150, 150});
  h.RunFrames(1);
  EXPECT_EQ(button.currentSelectionState(), SelectionState::Pressed);
  input.TouchUp(1, {150, 150});
  h.RunFrames(2);
  EXPECT_NE(button.currentSelectionState(), SelectionState::Highlighted)
      << "a lifted finger hovers over nothing";
}

struct TouchDriving : testing_support::UiFixture {
  TouchDriving() {
    controls = &canvas->gameObject().AddComponent<platform::TouchDrivingControls>();
    // The two steering areas meet at x 200, so a finger can slide from one to the other without
    // lifting.
    controls->steerLeft = &Element("Left", {0, 800, 200, 200});
    controls->steerRight = &Element("Right", {200, 800, 200, 200});
    controls->throttle = &Element("Gas", {1700, 800, 200, 200});
    controls->brake = &Element("Brake", {1500, 800, 200, 200});
    controls->nitro = &Element("Nitro", {1700, 600, 200, 200});
    controls->handbrake = &Element("Handbrake", {1500, 600, 200, 200});
  }
  platform::TouchDrivingControls* controls = nullptr;
};

TEST_F(TouchDriving, FingersOnTheButtonsSteerDriveAndBoost) {
  // Finger 1 lands on Right, finger 2 on Gas and finger 3 on Nitro, each followed by its own id.
  input.TouchDown(1, {300, 900});
  input.TouchDown(2, {1800, 900});
  input.TouchDown(3, {1800, 700});
  h.RunFrames(1);
  EXPECT_FLOAT_EQ(input.GetAxisRaw("Horizontal"), 1.0f);
  EXPECT_FLOAT_EQ(input.GetAxisRaw("Vertical"), 1.0f);
  EXPECT_TRUE(input.GetAction(InputAction::Nitro)) << "seen in the same frame";
  EXPECT_FALSE(input.GetAction(InputAction::Handbrake));

  input.TouchMoved(1, {100, 900});
  input.TouchUp(3, {1800, 700});
  h.RunFrames(1);
  EXPECT_FLOAT_EQ(input.GetAxisRaw("Horizontal"), -1.0f) << "a finger slid onto the other side";
  EXPECT_FALSE(input.GetAction(InputAction::Nitro));

  // Fingers 1 and 2 are still down here, so the zeros can only come from the controls being
  // hidden.
  controls->gameObject().SetActive(false);
  h.RunFrames(1);
  EXPECT_FLOAT_EQ(input.GetAxisRaw("Horizontal"), 0.0f) << "hidden controls let go";
  EXPECT_FLOAT_EQ(input.GetAxisRaw("Vertical"), 0.0f);
}

TEST_F(TouchDriving, UntouchedControlsLeaveAnAutopilotsAxesAlone) {
  // The controls get a frame of their own first; the three frames after the axes are set must not
  // write zeros over them.
  h.RunFrames(1);
  input.SetVirtualAxis("Vertical", 0.7f);
  input.SetVirtualAxis("Horizontal", -0.3f);
  h.RunFrames(3);
  EXPECT_FLOAT_EQ(input.GetAxisRaw("Vertical"), 0.7f);
  EXPECT_FLOAT_EQ(input.GetAxisRaw("Horizontal"), -0.3f);
}

TEST_F(Focus, AVerticalGroupStacksItsActiveChildrenBeforeThePointerLooks) {
  GameObject& list = Element("List", {100, 100, 400, 600});
  auto& group = list.AddComponent<platform::VerticalLayoutGroup>();
  // The first padding value shifts the rows 10 to the right and the third 20 down, so Row 0 lands
  // at (110, 120). Row 2 follows at 120 + 50 + 5 = 175; counting the inactive row would put it at
  // 230.
  group.padding = {10, 0, 20, 0};
  group.spacing = 5;
  std::vector<Button*> rows;
  for (int i = 0; i < 3; ++i) {
    auto& row = Element("Row " + std::to_string(i), {0, 0, 300, 50}, &list);
    rows.push_back(&row.AddComponent<Button>());
    const std::string name = row.name();
    rows.back()->onClick.AddListener([this, name] { clicks.push_back(name); });
  }
  rows[1]->gameObject().SetActive(false);
  h.RunFrames(1);
  EXPECT_EQ(platform::RectTransform::ScreenRectOf(rows[0]->gameObject()), Rect(110, 120, 300, 50));
  EXPECT_EQ(platform::RectTransform::ScreenRectOf(rows[2]->gameObject()), Rect(110, 175, 300, 50))
      << "the inactive row takes no place";
  // Left where it was created, Row 2 would end at y 150. The point at y 180 hits it only in its
  // stacked place.
  Click({150, 180});
  EXPECT_EQ(clicks, std::vector<std::string>{"Row 2"});
}

}  // namespace
