// The real "GamePlay" scene worked by a player: the controls screen behind the
// pause panel remaps a driving action, the focus of the keyboard and
// controllers stays off the heads-up display while driving, and the on-screen
// touch controls drive the car.

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "core/SaveKeys.h"
#include "platform/core/Runtime.h"
#include "platform/core/Transform.h"
#include "platform/device/Network.h"
#include "platform/input/Input.h"
#include "platform/save/SaveStore.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiEventSystem.h"
#include "platform/vehicle/VehicleController.h"
#include "tests/support/GamePlaySession.h"
#include "ui/ControlsScreen.h"
#include "ui/SettingsSection.h"
#include "ui/UiManager.h"
#include "world/SoundsManager.h"

namespace {

using platform::GameObject;
using platform::Input;
using platform::InputAction;
using platform::InputBinding;
using platform::InputDevice;
using platform::Key;
using platform::Vec2;

// Plays the gameplay scene the way a person would: keys, pad buttons, pointer and fingers are fed
// to the input module, frames are run, and the outcome is read from the interface, the save store
// and the player's vehicle controller. Each test starts with Drive, which opens the scene offline
// and waits for the car. The helpers pair a press with its release and run a frame after each,
// because input is only acted on when a frame runs. Objects are found by name, so the tests depend
// on the scene's object names.
constexpr int kPadId = 7;

// The accessors look their object up on each call instead of keeping a pointer, so they stay right
// after a test restarts the scene.
struct GamePlayControls : testing_support::GamePlaySession {
  Input& input() { return *h.runtime.GetModule<Input>(); }
  platform::UiEventSystem& events() { return *h.runtime.GetModule<platform::UiEventSystem>(); }
  game::UiManager& ui() { return *game::UiManager::instance(); }

  // Offline: an online pause also opens the interstitial's loading screen over the panels.
  void Drive() {
    // Has to come before the scene opens, so that no part of it starts online.
    h.runtime.GetModule<platform::Network>()->SetReachabilityOverride(
        platform::Reachability::NotReachable);
    Open(-1);
    // The car arrives some frames after the scene opens, and the tests read its controller, so
    // nothing may go on without it.
    ASSERT_TRUE(h.RunUntil([&] { return Player() != nullptr; }, 50));
    h.RunFrames(5);
  }

  // Down for a frame, then up for a frame.
  void Tap(Key key) {
    // The frame with the key up matters as much as the one with it down: without it, a second tap
    // of the same key would look like one long press and the focus would not move twice.
    input().SetKey(key, true);
    h.RunFrames(1);
    input().SetKey(key, false);
    h.RunFrames(1);
  }
  // The pad must already be connected under the same id, as the tests do before their first call.
  void TapPad(platform::GamepadButton button) {
    input().SetGamepadButton(kPadId, button, true);
    h.RunFrames(1);
    input().SetGamepadButton(kPadId, button, false);
    h.RunFrames(1);
  }

  // An active object by its path of names from an active one, e.g. "Throttle/keyboardCell".
  GameObject* Find(std::string_view path) {
    // For "Throttle/keyboardCell" the slash is at 8: the runtime finds "Throttle", nine characters
    // are dropped, and "keyboardCell" is sought among its children. With no slash left, the whole
    // rest is the last name. A name that is not found ends the loop with null.
    size_t slash = path.find('/');
    GameObject* at = h.runtime.Find(path.substr(0, slash));
    while (at != nullptr && slash != std::string_view::npos) {
      path.remove_prefix(slash + 1);
      slash = path.find('/');
      at = Child(*at, path.substr(0, slash));
    }
    return at;
  }
  // Searches direct children only and returns the first match, without asking whether it is
  // active.
  static GameObject* Child(const GameObject& parent, std::string_view name) {
    for (platform::Transform* t : parent.transform().children()) {
      if (t->gameObject().name() == name) return &t->gameObject();
    }
    return nullptr;
  }

  Vec2 CentreOf(const GameObject& object) {
    // A rect at x = 100 with a width of 40 gives 120.
    const platform::Rect rect = platform::RectTransform::ScreenRectOf(object);
    return {rect.x + rect.width * 0.5f, rect.y + rect.height * 0.5f};
  }

  // The mouse pressed and released over the object.
  void Click(std::string_view path) {
    GameObject* object = Find(path);
    ASSERT_NE(object, nullptr) << path;
    // Taken once, so the release lands where the press did even if the press changed the layout.
    const Vec2 at = CentreOf(*object);
    input().SetPointer(at, true);
    h.RunFrames(1);
    input().SetPointer(at, false);
    h.RunFrames(1);
  }

  // An empty string stands for no focus at all, which the driving test relies on.
  std::string Selected() {
    GameObject* selected = events().currentSelectedGameObject();
    return selected ? selected->name() : "";
  }
  // Relies on Find passing over inactive objects, so that a closed panel counts as not shown.
  bool Shown(const char* name) { return h.runtime.Find(name) != nullptr; }

  float ThrottleAfterAFrameOf(Key key) {
    input().SetKey(key, true);
    h.RunFrames(1);
    // Read while the key is still down, after a single frame; the key is then released so that the
    // next call starts from rest.
    const float throttle = PlayerController()->throttleInput;
    input().SetKey(key, false);
    h.RunFrames(1);
    return throttle;
  }
};

TEST_F(GamePlayControls, ThrottleRemappedOnTheControlsScreenDrivesAtOnceAndAfterARestart) {
  Drive();
  Tap(Key::Escape);
  ASSERT_TRUE(Shown("PausePanel"));
  EXPECT_EQ(Selected(), "ResumeButton") << "the pause panel takes the focus";

  // The keyboard's focus reaches the controls button and presses it.
  Tap(Key::Down);
  Tap(Key::Down);
  ASSERT_EQ(Selected(), "ControlsButton");
  Tap(Key::Return);
  ASSERT_TRUE(Shown("ControlsPanel"));
  EXPECT_FALSE(Shown("PausePanel"));
  auto* cell = Find("ControlsPanel/Throttle/keyboardCell/Caption");
  ASSERT_NE(cell, nullptr);
  // A reference, so each later check reads the caption as it is at that moment. It belongs to the
  // scene being played and is not used after the restart below.
  const platform::Text& caption = *cell->GetComponent<platform::Text>();
  EXPECT_EQ(caption.text, "Up, W");

  Click("ControlsPanel/Throttle/keyboardCell");
  EXPECT_EQ(caption.text, game::ControlsScreen::kWaitingText);
  // While the cell waits, the next key pressed becomes the binding instead of doing its usual
  // work.
  Tap(Key::T);
  // Exactly one binding is expected: the new key replaces both Up and W rather than joining them.
  EXPECT_EQ(input().bindings().Of(InputAction::Throttle, InputDevice::Keyboard),
            std::vector{InputBinding::OfKey(Key::T)});
  EXPECT_EQ(caption.text, "T");
  EXPECT_NE(h.runtime.save().GetString(Input::kBindingsKey).find("keyboard.Throttle=T"),
            std::string::npos)
      << "saved with the progress";

  Click("ControlsPanel/BackButton");
  ASSERT_TRUE(Shown("PausePanel"));
  Tap(Key::Escape);
  ASSERT_FALSE(Shown("PausePanel"));
  EXPECT_GT(ThrottleAfterAFrameOf(Key::T), 0.0f) << "the new key drives in the next frame";
  EXPECT_EQ(ThrottleAfterAFrameOf(Key::Up), 0.0f) << "the old one no longer does";

  ui().RestartGamePlayScene();
  // Both conditions are needed: a car to drive, and no loading panel left over the screen.
  ASSERT_TRUE(h.RunUntil([&] { return Player() != nullptr && !Shown("DataLoadingPanel"); }, 500));
  h.RunFrames(5);
  EXPECT_GT(ThrottleAfterAFrameOf(Key::T), 0.0f) << "after a restart";
  EXPECT_EQ(ThrottleAfterAFrameOf(Key::Up), 0.0f);
  ExpectNoErrors();
}

TEST_F(GamePlayControls, AControllerButtonBoundOnTheControlsScreenWorksItsAction) {
  Drive();
  // Connected before the first button, since the presses are sent under this id.
  input().ConnectGamepad(kPadId, "Virtual");
  TapPad(platform::GamepadButton::Start);
  ASSERT_TRUE(Shown("PausePanel"));
  Click("PausePanel/ControlsButton");
  ASSERT_TRUE(Shown("ControlsPanel"));
  Click("ControlsPanel/Handbrake/gamepadCell");
  TapPad(platform::GamepadButton::Y);
  EXPECT_EQ(input().bindings().Of(InputAction::Handbrake, InputDevice::Gamepad),
            std::vector{InputBinding::OfButton(platform::GamepadButton::Y)});
  // The controller's Start leaves the screen, then resumes.
  TapPad(platform::GamepadButton::Start);
  ASSERT_TRUE(Shown("PausePanel"));
  TapPad(platform::GamepadButton::Start);
  ASSERT_FALSE(Shown("PausePanel"));
  // Held rather than tapped, because a tap would have released the button before the handbrake is
  // read.
  input().SetGamepadButton(kPadId, platform::GamepadButton::Y, true);
  h.RunFrames(1);
  EXPECT_GT(PlayerController()->handbrakeInput, 0.0f);
  ExpectNoErrors();
}

TEST_F(GamePlayControls, EscapeEndsAWaitForAControlWithoutAChangeOrLeavingTheScreen) {
  Drive();
  Tap(Key::Escape);
  Click("PausePanel/ControlsButton");
  Click("ControlsPanel/Nitro/keyboardCell");
  // This press is used up by the wait. The same key closes the pause panel in another test, so the
  // check below makes sure it does not also leave the controls screen.
  Tap(Key::Escape);
  EXPECT_TRUE(Shown("ControlsPanel"));
  EXPECT_FALSE(input().listening().has_value());
  // Compares the whole table, so a change to any action on any device would show, not just one to
  // nitro.
  EXPECT_EQ(input().bindings(), platform::InputBindings::Defaults());
}

// While driving, the steering keys, the pad and the stick move no focus onto
// the heads-up display, so the controller's A stays nitro and pauses nothing.
TEST_F(GamePlayControls, DrivingMovesNoFocusAndTheControllersANitroPressesNoButton) {
  Drive();
  input().ConnectGamepad(kPadId, "Virtual");
  Tap(Key::Right);
  Tap(Key::Up);
  TapPad(platform::GamepadButton::DpadUp);
  TapPad(platform::GamepadButton::DpadRight);
  EXPECT_EQ(Selected(), "");
  input().SetGamepadButton(kPadId, platform::GamepadButton::A, true);
  h.RunFrames(1);
  EXPECT_TRUE(input().GetAction(InputAction::Nitro));
  input().SetGamepadButton(kPadId, platform::GamepadButton::A, false);
  // Time for the release to take effect: a button that answers when let go would have opened the
  // pause panel by now.
  h.RunFrames(2);
  EXPECT_FALSE(Shown("PausePanel"));
  EXPECT_EQ(Selected(), "");
}

TEST_F(GamePlayControls, FingersOnTheOnScreenControlsDriveTheCar) {
  Drive();
  struct Case {
    const char* part;
    // A pointer to the controller field the control should move, so one loop can check throttle,
    // steering, handbrake and boost.
    float platform::VehicleController::*input;
    float sign;
  };
  const Case cases[] = {{"TouchThrottle", &platform::VehicleController::throttleInput, 1.0f},
                        {"TouchSteerLeft", &platform::VehicleController::steerInput, -1.0f},
                        {"TouchSteerRight", &platform::VehicleController::steerInput, 1.0f},
                        {"TouchHandbrake", &platform::VehicleController::handbrakeInput, 1.0f},
                        {"TouchNitro", &platform::VehicleController::boostInput, 1.0f}};
  int finger = 1;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.part);
    GameObject* part = Find(c.part);
    ASSERT_NE(part, nullptr);
    input().TouchDown(finger, CentreOf(*part));
    h.RunFrames(1);
    // The sign turns left steering positive: a steer input of -0.5 times -1 gives 0.5, so a
    // control that steers the wrong way fails.
    EXPECT_GT(PlayerController()->*c.input * c.sign, 0.0f);
    input().TouchUp(finger, CentreOf(*part));
    h.RunFrames(2);
    EXPECT_EQ(PlayerController()->*c.input, 0.0f) << "let go";
    // A new finger id for each control, so no touch can be taken for a continuation of the last
    // one.
    ++finger;
  }
}

TEST_F(GamePlayControls, TheMissionPanelTakesTheFocusAndAPanelOverTheRoadTakesTheFingers) {
  Drive();
  ui().missionPanel->SetActive(true);
  h.RunFrames(1);
  EXPECT_EQ(Selected(), "StartButton");
  // Closed again so that the pause panel below is the only one over the road.
  ui().missionPanel->SetActive(false);

  Tap(Key::Escape);
  ASSERT_TRUE(Shown("PausePanel"));
  // The throttle control is still found under the panel, so the finger lands exactly where it
  // would otherwise accelerate.
  input().TouchDown(1, CentreOf(*h.runtime.Find("TouchThrottle")));
  h.RunFrames(2);
  EXPECT_EQ(input().GetAxis("Vertical"), 0.0f) << "no pedal under the pause panel";
}

TEST_F(GamePlayControls, SettingsChangedOnThePausePanelAreSavedAndShownAfterARestart) {
  Drive();
  Tap(Key::Escape);
  ASSERT_TRUE(Shown("PausePanel"));
  // One click each is expected to leave full screen on and vsync off, so the test also depends on
  // the opposite starting values.
  Click("PausePanel/Settings/FullscreenButton");
  Click("PausePanel/Settings/VsyncButton");
  // Pressed at its left end, the render scale drops to its least.
  GameObject* scale = Find("PausePanel/Settings/RenderScale");
  ASSERT_NE(scale, nullptr);
  const platform::Rect rect = platform::RectTransform::ScreenRectOf(*scale);
  // Halfway up the slider's left edge, where a press asks for its lowest value.
  const Vec2 leftEnd{rect.x, rect.y + rect.height * 0.5f};
  input().SetPointer(leftEnd, true);
  h.RunFrames(1);
  input().SetPointer(leftEnd, false);
  h.RunFrames(1);

  platform::SaveStore& save = h.runtime.save();
  EXPECT_EQ(save.GetInt(game::savekeys::kFullscreen), game::savekeys::kFlagSet);
  EXPECT_EQ(save.GetInt(game::savekeys::kVsync), 0);
  EXPECT_FLOAT_EQ(save.GetFloat(game::savekeys::kRenderScale), 0.25f);

  ui().RestartGamePlayScene();
  ASSERT_TRUE(h.RunUntil([&] { return Player() != nullptr && !Shown("DataLoadingPanel"); }, 500));
  Tap(Key::Escape);
  ASSERT_TRUE(Shown("PausePanel"));
  // Looked up afresh, because the restart opens the scene again and these captions must be filled
  // from the save.
  EXPECT_EQ(
      Find("PausePanel/Settings/FullscreenButton/Caption")->GetComponent<platform::Text>()->text,
      game::SettingsSection::kOnText);
  EXPECT_EQ(Find("PausePanel/Settings/VsyncButton/Caption")->GetComponent<platform::Text>()->text,
            game::SettingsSection::kOffText);
  EXPECT_FLOAT_EQ(
      Find("PausePanel/Settings/RenderScale")->GetComponent<platform::Slider>()->value(), 0.25f);
  ExpectNoErrors();
}

// The volumes are the sound manager's to store: the sliders go through it, and saving
// the other settings leaves what it stored alone.
TEST_F(GamePlayControls, TheVolumeSlidersStoreThroughTheSoundManagerAlone) {
  Drive();
  Tap(Key::Escape);
  ASSERT_TRUE(Shown("PausePanel"));
  for (const char* slider :
       {"PausePanel/Settings/MusicVolume", "PausePanel/Settings/SoundVolume"}) {
    GameObject* object = Find(slider);
    ASSERT_NE(object, nullptr) << slider;
    const platform::Rect rect = platform::RectTransform::ScreenRectOf(*object);
    // The same press at the left edge as for the render scale, but the volumes go down to 0 where
    // that one stops at 0.25.
    const Vec2 leftEnd{rect.x, rect.y + rect.height * 0.5f};
    input().SetPointer(leftEnd, true);
    h.RunFrames(1);
    input().SetPointer(leftEnd, false);
    h.RunFrames(1);
  }
  platform::SaveStore& save = h.runtime.save();
  EXPECT_FLOAT_EQ(save.GetFloat(game::savekeys::kBgSoundVolume), 0.0f);
  EXPECT_FLOAT_EQ(save.GetFloat(game::savekeys::kSoundVolume), 0.0f);
  // Changes the stored volume behind the slider's back, which was last set to 0. If the save made
  // by the vsync click also wrote the sliders' values, the check below would read 0 instead of
  // 0.9.
  game::SoundsManager::instance()->SetBGSoundVolume(0.9f);  // as a scene event may
  Click("PausePanel/Settings/VsyncButton");
  EXPECT_FLOAT_EQ(save.GetFloat(game::savekeys::kBgSoundVolume), 0.9f);
  ExpectNoErrors();
}

}  // namespace
