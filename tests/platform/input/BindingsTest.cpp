// Driving actions are bound per device and rebound at run time: the next
// key or controller control pressed while listening takes the action, the
// change drives at once, is saved, and comes back on the next start. A
// saved text that does not parse gives the defaults and an error line.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/input/Input.h"
#include "platform/input/InputBindings.h"
#include "platform/save/SaveStore.h"
#include "tests/support/Harness.h"

namespace {

using platform::GamepadAxis;
using platform::GamepadButton;
using platform::Input;
using platform::InputAction;
using platform::InputBinding;
using platform::InputBindings;
using platform::InputDevice;
using platform::Key;
using testing_support::Harness;

// h is declared before input because members are built in that order and input's initialiser
// already uses h.runtime. The constructor runs one frame, so each test starts from a module that
// has been through a frame.
struct Bindings : ::testing::Test {
  Bindings() : input(h.runtime.AddModule<Input>(h.runtime)) { h.RunFrames(1); }
  Harness h;
  Input& input;
};

// Turns the bindings into their names, in the order Of returns them, so that expectations can be
// written as plain text.
std::vector<std::string> Names(const InputBindings& b, InputAction action, InputDevice device) {
  std::vector<std::string> names;
  for (const InputBinding& binding : b.Of(action, device)) names.push_back(binding.Name());
  return names;
}

TEST(InputBindingsText, RoundTripsAndKeepsDefaultsForWhatItLeavesOut) {
  InputBindings changed = InputBindings::Defaults();
  changed.Bind(InputAction::Throttle, InputBinding::OfKey(Key::Num8));
  changed.Bind(InputAction::SteerLeft, InputBinding::OfAxis(GamepadAxis::RightX, -1));
  changed.Bind(InputAction::Pause, InputBinding::OfButton(GamepadButton::Back));
  // An emptied action has to be written out as such. If Serialize left it out, Parse would give
  // the default back, as the partial text below shows, and the round trip would fail.
  changed.Set(InputAction::Nitro, InputDevice::Keyboard, {});
  std::string error;
  // Parse returns an optional, and an empty one is unequal to any bindings. A failed parse
  // therefore fails here and prints its error.
  EXPECT_EQ(InputBindings::Parse(changed.Serialize(), error), changed) << error;

  const auto partial = InputBindings::Parse("gamepad.Brake=B", error);
  ASSERT_TRUE(partial) << error;
  EXPECT_EQ(Names(*partial, InputAction::Brake, InputDevice::Gamepad),
            std::vector<std::string>{"B"});
  EXPECT_EQ(Names(*partial, InputAction::Brake, InputDevice::Keyboard),
            (std::vector<std::string>{"Down", "S"}));
}

// Space starts out as the Handbrake key. Binding it to Throttle replaces Throttle's own keys and
// leaves Handbrake with no key at all, while the gamepad bindings stay as they were.
TEST(InputBindingsText, BindingAControlTakesItFromTheOtherActionsOfItsDevice) {
  InputBindings b = InputBindings::Defaults();
  b.Bind(InputAction::Throttle, InputBinding::OfKey(Key::Space));
  EXPECT_EQ(Names(b, InputAction::Throttle, InputDevice::Keyboard),
            std::vector<std::string>{"Space"});
  EXPECT_TRUE(b.Of(InputAction::Handbrake, InputDevice::Keyboard).empty());
  EXPECT_EQ(Names(b, InputAction::Throttle, InputDevice::Gamepad),
            std::vector<std::string>{"RightTrigger+"})
      << "the controller's binding is another device's";
}

TEST_F(Bindings, ListeningBindsTheNextKeyWhichDrivesInTheNextFrame) {
  input.ListenForBinding(InputAction::Throttle, InputDevice::Keyboard);
  // The press is taken inside SetKey, so listening ends before a frame has run. The same press
  // then counts as Throttle in the next frame.
  input.SetKey(Key::T, true);
  EXPECT_FALSE(input.listening());
  h.RunFrames(1);
  EXPECT_FLOAT_EQ(input.GetAxisRaw("Vertical"), 1.0f);
  EXPECT_TRUE(input.GetAction(InputAction::Throttle));
  input.SetKey(Key::T, false);
  // Up is one of the default Throttle keys. With T released, an axis of 0 shows that the new
  // binding replaced the old ones instead of joining them.
  input.SetKey(Key::Up, true);
  h.RunFrames(1);
  EXPECT_FLOAT_EQ(input.GetAxisRaw("Vertical"), 0.0f) << "the old keys no longer drive";
  EXPECT_EQ(h.runtime.save().GetString(Input::kBindingsKey), input.bindings().Serialize());
  EXPECT_TRUE(h.log->Contains("Throttle on the keyboard is now T"));
}

TEST_F(Bindings, EscapeEndsTheWaitAndAHeldKeyIsNotTaken) {
  // Q goes down before the wait starts. Setting it down again changes nothing, so it is not a
  // press that could be bound.
  input.SetKey(Key::Q, true);
  input.ListenForBinding(InputAction::Nitro, InputDevice::Keyboard);
  input.SetKey(Key::Q, true);  // still held: not a new press
  EXPECT_TRUE(input.listening());
  input.SetKey(Key::Escape, true);
  EXPECT_FALSE(input.listening());
  EXPECT_EQ(input.bindings(), InputBindings::Defaults());
  // A cancelled wait writes nothing: the key stays absent from the save, and the bindings still
  // equal the defaults.
  EXPECT_FALSE(h.runtime.save().HasKey(Input::kBindingsKey));
}

TEST_F(Bindings, AControllerBindsAButtonOrAnAxisPushedPastHalfWay) {
  input.ConnectGamepad(1, "pad");
  input.ListenForBinding(InputAction::Brake, InputDevice::Gamepad);
  input.SetKey(Key::B, true);
  EXPECT_TRUE(input.listening()) << "a key does not bind a controller action";
  // With a dead zone of 0.2, a value of 0.4 is (0.4 - 0.2) / 0.8 = 0.25 of the remaining throw,
  // below one half. The later 0.9 gives 0.875 and is taken, with its sign, as "RightY+".
  input.SetGamepadAxis(1, GamepadAxis::RightY, 0.4f);
  EXPECT_TRUE(input.listening()) << "not yet half way past the dead zone";
  input.SetGamepadAxis(1, GamepadAxis::RightY, 0.9f);
  EXPECT_EQ(Names(input.bindings(), InputAction::Brake, InputDevice::Gamepad),
            std::vector<std::string>{"RightY+"});

  // The stick goes back to the centre before the next wait, so the axis just bound to Brake is at
  // rest while Nitro listens for its button.
  input.SetGamepadAxis(1, GamepadAxis::RightY, 0.0f);
  input.ListenForBinding(InputAction::Nitro, InputDevice::Gamepad);
  input.SetGamepadButton(1, GamepadButton::RightShoulder, true);
  h.RunFrames(1);
  EXPECT_TRUE(input.GetActionDown(InputAction::Nitro));
  input.SetGamepadButton(1, GamepadButton::RightShoulder, false);
  // A is the default Nitro button, and must have lost the action to RightShoulder.
  input.SetGamepadButton(1, GamepadButton::A, true);
  h.RunFrames(1);
  EXPECT_FALSE(input.GetAction(InputAction::Nitro)) << "the old button no longer boosts";
}

TEST(BindingsAcrossStarts, ARemappedKeyStillDrivesAfterARestart) {
  std::string saved;
  {
    Harness h;
    Input& input = h.runtime.AddModule<Input>(h.runtime);
    h.RunFrames(1);
    input.ListenForBinding(InputAction::Throttle, InputDevice::Keyboard);
    input.SetKey(Key::I, true);
    // Read straight after the press, with no frame in between, so the binding must reach the save
    // store at the moment it is taken. Just this string passes from the first harness to the
    // second.
    saved = h.runtime.save().GetString(Input::kBindingsKey);
  }
  Harness h;
  // The text goes into the store before the module is added, as it would be at a real start. The
  // module then has to pick it up without any call to listen or bind.
  h.runtime.save().SetString(Input::kBindingsKey, saved);
  Input& input = h.runtime.AddModule<Input>(h.runtime);
  input.SetKey(Key::I, true);
  h.RunFrames(1);
  EXPECT_FLOAT_EQ(input.GetAxisRaw("Vertical"), 1.0f);
  EXPECT_TRUE(h.log->ErrorLines().empty());
}

// One bad part makes the whole text invalid: a missing "=", an unknown device, action, key or
// axis, or a wrong sign. In "keyboard.Throttle=Up,Wheel" the first key is good and the second is
// not, and the text is still refused.
TEST(BindingsAcrossStarts, AnInvalidSavedTextGivesTheDefaultsAndAnErrorLine) {
  const std::string texts[] = {
      "",
      "keyboard.Throttle",
      "keyboard.Fly=W",
      "mouse.Throttle=W",
      "keyboard.Throttle=Up,Wheel",
      "gamepad.Throttle=RightTrigger*",
      "gamepad.SteerLeft=Sideways-",
  };
  for (const std::string& text : texts) {
    Harness h;
    h.runtime.save().SetString(Input::kBindingsKey, text);
    Input& input = h.runtime.AddModule<Input>(h.runtime);
    h.RunFrames(1);
    EXPECT_EQ(input.bindings(), InputBindings::Defaults()) << text;
    ASSERT_EQ(h.log->ErrorLines().size(), 1u) << text;
    // rfind with position 0 can match only at the very start, so this tests the prefix and leaves
    // the reason in the brackets open.
    EXPECT_EQ(h.log->ErrorLines()[0].rfind("Saved input bindings are invalid (", 0), 0u)
        << h.log->ErrorLines()[0];
    EXPECT_EQ(h.runtime.save().GetString(Input::kBindingsKey), text)
        << "the saved text is left for the player to rebind over";
  }
}

}  // namespace
