// SDL events reach the input as the window polls them: keys by their place on
// the keyboard, the mouse and fingers as the pointer and touches, game
// controllers with their sticks, triggers and buttons, plugged in and out.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/input/Input.h"
#include "platform/input/SdlInput.h"
#include "tests/platform/input/SdlEvents.h"
#include "tests/support/Harness.h"

namespace {

using platform::GamepadAxis;
using platform::GamepadButton;
using platform::Input;
using platform::InputAction;
using platform::Key;
using platform::TouchPhase;
using platform::TranslateSdlEvent;
using platform::Vec2;
using namespace testing_support;

// Sends hand-built events straight to the translation, so these tests need neither a window nor
// SDL's queue. An event changes the input at once, but edges and touch phases become visible with
// the next Frame, so most tests alternate Send and Frame.
struct SdlInput : ::testing::Test {
  SdlInput() : input(h.runtime.AddModule<Input>(h.runtime)) {}

  void Send(const SDL_Event& event) { TranslateSdlEvent(event, input); }
  void Frame() { h.RunFrames(1); }

  Harness h;
  Input& input;
};

// Scancodes name a position on the keyboard, not the letter printed there, so driving keys stay in
// place on other layouts. The keypad's Enter is expected to act as Return.
TEST_F(SdlInput, KeysAreFoundByTheirPlaceOnTheKeyboard) {
  struct Case {
    SDL_Scancode code;
    Key key;
  };
  const Case cases[] = {
      {SDL_SCANCODE_UP, Key::Up},         {SDL_SCANCODE_W, Key::W},
      {SDL_SCANCODE_A, Key::A},           {SDL_SCANCODE_S, Key::S},
      {SDL_SCANCODE_D, Key::D},           {SDL_SCANCODE_Z, Key::Z},
      {SDL_SCANCODE_SPACE, Key::Space},   {SDL_SCANCODE_LSHIFT, Key::LeftShift},
      {SDL_SCANCODE_ESCAPE, Key::Escape}, {SDL_SCANCODE_KP_ENTER, Key::Return},
      {SDL_SCANCODE_1, Key::Num1},        {SDL_SCANCODE_9, Key::Num9},
      {SDL_SCANCODE_0, Key::Num0},        {SDL_SCANCODE_P, Key::P},
  };
  for (const Case& c : cases) {
    Send(KeyEvent(c.code, true));
    Frame();
    EXPECT_TRUE(input.GetKeyDown(c.key)) << SDL_GetScancodeName(c.code);
    // Each key is released, and the release seen, before the next row begins, so no key carries
    // over into another row.
    Send(KeyEvent(c.code, false));
    Frame();
    EXPECT_TRUE(input.GetKeyUp(c.key)) << SDL_GetScancodeName(c.code);
  }
}

TEST_F(SdlInput, ArrowsAndWasdDriveAndRepeatsPressNothingAgain) {
  Send(KeyEvent(SDL_SCANCODE_W, true));
  Send(KeyEvent(SDL_SCANCODE_LEFT, true));
  Frame();
  EXPECT_FLOAT_EQ(input.GetAxisRaw("Vertical"), 1.0f);
  EXPECT_FLOAT_EQ(input.GetAxisRaw("Horizontal"), -1.0f);

  // This extra frame lets the first press of W pass. Without it, the key-down edge seen after the
  // repeat could be that of the original press.
  Frame();
  Send(KeyEvent(SDL_SCANCODE_W, true, true));
  Frame();
  EXPECT_FALSE(input.GetKeyDown(Key::W)) << "a held key's repeats are not new presses";
  EXPECT_TRUE(input.GetKey(Key::W));

  // Down and up arrive before a frame has run. Both edges must be kept for the same frame;
  // comparing just the final key state would lose the tap.
  Send(KeyEvent(SDL_SCANCODE_ESCAPE, true));
  Send(KeyEvent(SDL_SCANCODE_ESCAPE, false));
  Frame();
  EXPECT_TRUE(input.GetActionDown(InputAction::Pause)) << "a tap inside one frame still pauses";
  EXPECT_TRUE(input.GetActionUp(InputAction::Pause));
}

TEST_F(SdlInput, TypedTextAndBackspacesArriveInOrder) {
  Send(TextTyped("现金"));
  Send(KeyEvent(SDL_SCANCODE_BACKSPACE, true));
  // Repeats count for text, though not for key presses: holding Backspace has to go on deleting.
  // Each one adds a "\b" in its place in the stream.
  Send(KeyEvent(SDL_SCANCODE_BACKSPACE, true, true));
  Send(TextTyped("a"));
  EXPECT_EQ(input.TakeTypedText(), "现金\b\ba");
  // Taking the text also empties it, so a second call returns nothing.
  EXPECT_EQ(input.TakeTypedText(), "");
}

TEST_F(SdlInput, TheMouseWorksThePointerButNotItsCopiesOfTouches) {
  Send(MouseMotion(40, 50, false));
  Frame();
  EXPECT_EQ(input.pointerPosition(), Vec2(40, 50));
  EXPECT_FALSE(input.GetPointer());

  Send(MouseButton(60, 70, true, 0, SDL_BUTTON_RIGHT));
  Frame();
  EXPECT_FALSE(input.GetPointer()) << "only the left button presses";

  Send(MouseButton(60, 70, true));
  Frame();
  EXPECT_TRUE(input.GetPointerDown());
  Send(MouseMotion(80, 90, true));
  Frame();
  EXPECT_EQ(input.pointerPosition(), Vec2(80, 90));
  EXPECT_TRUE(input.GetPointer());
  Send(MouseButton(80, 90, false));
  Frame();
  EXPECT_TRUE(input.GetPointerUp());

  // SDL can send a mouse press along with a touch. The finger event already works the pointer, so
  // the copy has to be ignored or one tap would count twice.
  Send(MouseButton(5, 5, true, SDL_TOUCH_MOUSEID));
  Frame();
  EXPECT_FALSE(input.GetPointer()) << "a mouse press SDL made up from a touch";
}

TEST_F(SdlInput, FingersBecomeTouchesAndTheFirstOneThePointer) {
  // Finger positions are scaled by this size: 0.1 of 1000 and 0.2 of 500 put the first finger at
  // (100, 100).
  input.screenSize = {1000, 500};
  Send(Finger(SDL_FINGERDOWN, 7, 0.1f, 0.2f));
  Frame();
  ASSERT_EQ(input.touches().size(), 1u);
  EXPECT_EQ(input.touches()[0].phase, TouchPhase::Began);
  EXPECT_EQ(input.touches()[0].position, Vec2(100, 100));
  EXPECT_TRUE(input.GetPointerDown());
  EXPECT_TRUE(input.pointerIsTouch());

  Send(Finger(SDL_FINGERDOWN, 8, 0.9f, 0.9f));
  Frame();
  ASSERT_EQ(input.touches().size(), 2u);
  // Finger 7 sent nothing in this frame, so its phase changes from Began to Stationary by itself.
  EXPECT_EQ(input.touches()[0].phase, TouchPhase::Stationary);
  EXPECT_EQ(input.touches()[1].phase, TouchPhase::Began);
  EXPECT_EQ(input.pointerPosition(), Vec2(100, 100)) << "a second finger leaves the pointer";

  Send(Finger(SDL_FINGERMOTION, 7, 0.2f, 0.2f));
  Frame();
  EXPECT_EQ(input.touches()[0].phase, TouchPhase::Moved);
  EXPECT_EQ(input.pointerPosition(), Vec2(200, 100));

  Send(Finger(SDL_FINGERUP, 7, 0.2f, 0.2f));
  Frame();
  // The ended touch keeps its place in the list for this frame, so its end can be seen. One frame
  // later it is gone and finger 8 moves to the front.
  EXPECT_EQ(input.touches()[0].phase, TouchPhase::Ended);
  EXPECT_TRUE(input.GetPointerUp());
  Frame();
  ASSERT_EQ(input.touches().size(), 1u) << "an ended touch lasts one frame";
  EXPECT_EQ(input.touches()[0].fingerId, 8);

  // Finger 8 is still down but did not inherit the pointer when finger 7 lifted, so a new finger
  // can take it. The whole tap falls between two frames, and both edges must appear in one.
  Send(Finger(SDL_FINGERDOWN, 9, 0.5f, 0.5f));
  Send(Finger(SDL_FINGERUP, 9, 0.5f, 0.5f));
  Frame();
  EXPECT_TRUE(input.GetPointerDown() && input.GetPointerUp())
      << "a tap between two frames, while finger 8 rests, works the pointer";
}

struct Controller : SdlInput {
  static constexpr SDL_JoystickID kPad = 3;
  // Connects the pad directly on the input, without an SDL device, so events carrying the id kPad
  // are accepted.
  Controller() { input.ConnectGamepad(kPad, "Test pad"); }
};

TEST_F(Controller, TriggersDriveAndTheStickSteersPastItsDeadZone) {
  Send(ControllerAxis(kPad, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767));
  Frame();
  EXPECT_FLOAT_EQ(input.GetAxis("Vertical"), 1.0f) << "controller values are not eased";
  // The axis is the right trigger minus the left: 1 - 1 is 0. With the right one let go, the left
  // alone gives -1.
  Send(ControllerAxis(kPad, SDL_CONTROLLER_AXIS_TRIGGERLEFT, 32767));
  Frame();
  EXPECT_FLOAT_EQ(input.GetAxis("Vertical"), 0.0f) << "both pedals cancel";
  Send(ControllerAxis(kPad, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0));
  Frame();
  EXPECT_FLOAT_EQ(input.GetAxis("Vertical"), -1.0f);

  struct Case {
    Sint16 raw;
    float steer;
  };
  // Dead zone 0.2: the rest of the throw is rescaled to reach 1.
  const Case cases[] = {{6000, 0.0f},    {-6000, 0.0f}, {19660, 0.5f},
                        {-19660, -0.5f}, {32767, 1.0f}, {-32768, -1.0f}};
  // 19660 / 32767 is about 0.6, and (0.6 - 0.2) / 0.8 is 0.5. 6000 is about 0.18, inside the dead
  // zone, and gives 0. The negative range reaches one step further, to -32768, and must still end
  // at -1.
  for (const Case& c : cases) {
    Send(ControllerAxis(kPad, SDL_CONTROLLER_AXIS_LEFTX, c.raw));
    Frame();
    EXPECT_NEAR(input.GetAxis("Horizontal"), c.steer, 1e-3f) << c.raw;
  }
}

TEST_F(Controller, ButtonsWorkTheirActionsAndAPulledPadLetsGo) {
  Send(ControllerButton(kPad, SDL_CONTROLLER_BUTTON_A, true));
  Send(ControllerButton(kPad, SDL_CONTROLLER_BUTTON_X, true));
  Send(ControllerAxis(kPad, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767));
  Frame();
  EXPECT_TRUE(input.GetActionDown(InputAction::Nitro));
  EXPECT_TRUE(input.GetAction(InputAction::Handbrake));
  EXPECT_TRUE(input.GetGamepadButton(GamepadButton::A));

  // Events carry the id of their controller. An id that was not connected must not work any
  // action, even with a button that is bound to Pause.
  Send(ControllerButton(99, SDL_CONTROLLER_BUTTON_START, true));
  Frame();
  EXPECT_FALSE(input.GetAction(InputAction::Pause)) << "a controller that is not connected";

  // No button-up or trigger event is sent before this. Removing the pad has to act as a release of
  // everything it held: Nitro reports its up edge and the trigger's axis falls back to 0.
  Send(ControllerDevice(SDL_CONTROLLERDEVICEREMOVED, kPad));
  Frame();
  EXPECT_EQ(input.gamepadCount(), 0u);
  EXPECT_TRUE(input.GetActionUp(InputAction::Nitro));
  EXPECT_FALSE(input.GetAction(InputAction::Handbrake));
  EXPECT_FLOAT_EQ(input.GetAxis("Vertical"), 0.0f);
  EXPECT_TRUE(h.log->Contains("Game controller disconnected: Test pad"));
}

TEST_F(SdlInput, AControllerThatCannotBeOpenedIsReported) {
  // For an added controller the number is a device index. No device has the index 42, so opening
  // it fails. The end of the line comes from SDL, so just its beginning is compared.
  Send(ControllerDevice(SDL_CONTROLLERDEVICEADDED, 42));
  EXPECT_EQ(input.gamepadCount(), 0u);
  ASSERT_EQ(h.log->ErrorLines().size(), 1u);
  EXPECT_EQ(h.log->ErrorLines()[0].rfind("Game controller 42 could not be opened: ", 0), 0u)
      << h.log->ErrorLines()[0];
}

TEST_F(SdlInput, LosingTheFocusLetsGoOfEverything) {
  input.ConnectGamepad(1, "pad");
  Send(KeyEvent(SDL_SCANCODE_UP, true));
  Send(ControllerButton(1, SDL_CONTROLLER_BUTTON_A, true));
  Send(MouseButton(1, 1, true));
  Frame();
  // The translation lets go of keys, buttons and pointer but returns false, which leaves the event
  // for the window to handle as well.
  EXPECT_FALSE(TranslateSdlEvent(FocusLost(), input)) << "the window sees the focus change too";
  Frame();
  EXPECT_FALSE(input.GetKey(Key::Up));
  EXPECT_FALSE(input.GetAction(InputAction::Nitro));
  EXPECT_FALSE(input.GetPointer());
}

// A controller plugged in while the game runs, through SDL's own virtual
// device: SDL reports it, the game opens it and reads its sticks.
TEST(SdlController, APluggedInControllerIsOpenedAndRead) {
  // Where SDL cannot start its controller support the test is skipped, not failed, since it
  // depends on the machine.
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
    GTEST_SKIP() << "SDL game controllers unavailable: " << SDL_GetError();
  }
  Harness h;
  Input& input = h.runtime.AddModule<Input>(h.runtime);
  // Passes on all that SDL has queued and then runs one frame, so that what arrived is visible in
  // the input afterwards.
  auto pump = [&] {
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) TranslateSdlEvent(event, input);
    h.RunFrames(1);
  };
  pump();
  // Returns a device index, or a negative value on failure. The index serves to look the device up
  // and to detach it; events use the instance id instead.
  const int index = SDL_JoystickAttachVirtual(
      SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX, SDL_CONTROLLER_BUTTON_MAX, 0);
  ASSERT_GE(index, 0) << SDL_GetError();
  pump();
  ASSERT_EQ(input.gamepadCount(), 1u);

  // SDL finds a joystick by instance id only if it is open. A non-null result thus shows that the
  // pump above opened the controller, as the test itself never does.
  SDL_Joystick* joystick = SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(index));
  ASSERT_NE(joystick, nullptr);
  SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTX, -32768);
  SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_START, SDL_PRESSED);
  // Virtual values take effect with the next update, which also queues the events that the
  // following pump reads.
  SDL_JoystickUpdate();
  pump();
  EXPECT_FLOAT_EQ(input.GetAxis("Horizontal"), -1.0f);
  EXPECT_TRUE(input.GetAction(InputAction::Pause));

  SDL_JoystickDetachVirtual(index);
  pump();
  EXPECT_EQ(input.gamepadCount(), 0u);
  EXPECT_FALSE(input.GetAction(InputAction::Pause));
  // Balances the SDL_InitSubSystem at the top, as SDL counts how often a subsystem was started.
  SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

}  // namespace
