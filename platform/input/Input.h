#pragma once
// The player's input: keys, the pointer (mouse or first touch), touches,
// game controllers, the driving actions and the two driving axes. The window
// feeds events between frames (see SdlInput); on-screen controls and
// autopilots feed the virtual axes and actions. Components read it.
//
// "Horizontal" (steer: -1 left .. 1 right) and "Vertical" (throttle 1,
// brake/reverse -1) combine the keys bound to the steering and pedal actions,
// the controller's bound sticks, triggers or buttons, and the virtual axis of
// the same name. GetAxis eases the keyboard's part towards its target at
// `sensitivity` per second and back at `gravity` per second, snapping
// through zero on a reversal; GetAxisRaw gives the target at once.
// Controller values are analogue already and are never eased.
//
// Bindings are loaded from the save store before the first frame and saved
// under "InputBindings" whenever they change.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/RuntimeModule.h"
#include "platform/input/Gamepad.h"
#include "platform/input/InputBindings.h"
#include "platform/input/Key.h"

namespace platform {

class Runtime;

enum class TouchPhase : uint8_t { Began, Moved, Stationary, Ended, Cancelled };

struct Touch {
  int fingerId = 0;
  Vec2 position{0.0f};  // pixels, origin top left
  TouchPhase phase = TouchPhase::Began;
};

class Input : public RuntimeModule {
 public:
  static constexpr const char* kBindingsKey = "InputBindings";

  explicit Input(Runtime& runtime);

  // --- fed by the window, tests or an autopilot (between frames) ----------
  void SetKey(Key key, bool down);
  void SetPointer(const Vec2& position, bool pressed);
  // A turn of the mouse wheel (y up is away from the player); turns between two frames add up.
  void Scroll(Vec2 delta) { pendingScroll_ += delta; }
  // A value in [-1, 1] for "Horizontal" or "Vertical" from on-screen
  // controls or an autopilot; it adds to the keyboard's and is clamped.
  void SetVirtualAxis(std::string_view axis, float value);
  // Holds an action as if a bound control were held (on-screen buttons).
  void SetVirtualAction(InputAction action, bool held);
  void ReleaseAll();  // focus lost: nothing stays held
  // Reads the actions again, for controls fed at the start of the frame
  // (after this module's own step), so that same frame sees them.
  void RefreshActions() { UpdateActions(); }

  // Fingers, in pixels. The first finger down, while no other is, also
  // works the pointer until it lifts.
  void TouchDown(int fingerId, Vec2 position);
  void TouchMoved(int fingerId, Vec2 position);
  void TouchUp(int fingerId, Vec2 position, bool cancelled = false);

  // Controllers by an id the window gives (SDL's instance id). Events of an
  // id that is not connected are ignored; a disconnected controller lets go
  // of everything it held.
  void ConnectGamepad(int id, std::string_view name);
  void DisconnectGamepad(int id);
  void SetGamepadButton(int id, GamepadButton button, bool down);
  // Sticks -1..1, triggers 0..1; values outside are clamped.
  void SetGamepadAxis(int id, GamepadAxis axis, float value);

  // Typed UTF-8 text and backspaces ("\b") from the window, in order; the
  // UI takes it each frame.
  void TypeText(std::string_view utf8) { typed_.append(utf8); }
  std::string TakeTypedText();

  // --- read by components --------------------------------------------------
  bool GetKey(Key key) const { return keys_[Index(key)].held; }
  bool GetKeyDown(Key key) const;  // went down for this frame
  bool GetKeyUp(Key key) const;    // went up for this frame
  float GetAxis(std::string_view axis) const;
  float GetAxisRaw(std::string_view axis) const;

  Vec2 pointerPosition() const { return pointer_; }
  bool GetPointer() const { return pointerButton_.held; }
  bool GetPointerDown() const;
  bool GetPointerUp() const;
  // True while a finger works the pointer, or lifted last: nothing hovers.
  bool pointerIsTouch() const { return pointerIsTouch_; }
  // The wheel's turn for this frame; zero when it did not move.
  Vec2 mouseScrollDelta() const { return scroll_; }
  const std::vector<Touch>& touches() const { return touches_; }

  size_t gamepadCount() const { return pads_.size(); }
  // On any connected controller.
  bool GetGamepadButton(GamepadButton button) const;
  bool GetGamepadButtonDown(GamepadButton button) const;
  // The value farthest from rest over the connected controllers, with the
  // dead zone taken out and the rest rescaled to reach 1.
  float GetGamepadAxis(GamepadAxis axis) const;

  // Held by any bound control (an axis counts past half way) or virtually.
  bool GetAction(InputAction action) const;
  bool GetActionDown(InputAction action) const;  // began for this frame
  bool GetActionUp(InputAction action) const;    // ended for this frame
  // 0..1: the strongest bound control.
  float GetActionValue(InputAction action) const;

  // --- bindings -------------------------------------------------------------
  const InputBindings& bindings() const { return bindings_; }
  // Applies at once and saves.
  void SetBindings(const InputBindings& bindings);
  // Reads the saved bindings; an invalid text gets an error line and the
  // defaults. Runs by itself before the first frame.
  void LoadBindings();
  // The next key (for the keyboard) or controller button or axis pushed past
  // half way (for a controller) is bound to the action and saved. Escape
  // ends the wait without a change.
  void ListenForBinding(InputAction action, InputDevice device);
  void CancelListening() { listening_.reset(); }
  std::optional<std::pair<InputAction, InputDevice>> listening() const { return listening_; }

  Vec2 screenSize{1280.0f, 720.0f};  // pixels; the window keeps it current (touch positions)
  float sensitivity = 3.0f;
  float gravity = 3.0f;
  float stickDeadZone = 0.2f;
  float triggerDeadZone = 0.05f;

  void FrameStarted() override;

 private:
  struct Button {
    bool held = false;
    int64_t downFrame = -1;  // the frame that sees the press
    int64_t upFrame = -1;
  };
  struct Pad {
    int id = 0;
    std::string name;
    std::array<Button, static_cast<size_t>(GamepadButton::Count)> buttons{};
    std::array<float, static_cast<size_t>(GamepadAxis::Count)> axes{};
  };
  enum AxisId { kHorizontal, kVertical, kAxisCount };
  static constexpr size_t kActionCount = static_cast<size_t>(InputAction::Count);

  static size_t Index(Key key) { return static_cast<size_t>(key); }
  static int AxisIndex(std::string_view axis);
  int64_t NextFrame() const;
  int64_t ThisFrame() const;
  void Press(Button& button, bool down);
  Pad* FindPad(int id);
  float DeadZoned(GamepadAxis axis, float value) const;
  bool KeyboardHolds(InputAction action) const;
  bool BindingWent(InputAction action, bool down) const;
  float GamepadValue(InputAction action) const;
  float KeyboardTarget(int axis) const;
  float GamepadAxisValue(int axis) const;
  void Bound(InputAction action, const InputBinding& binding);
  void UpdateActions();
  void AgeTouches();
  Touch* FindTouch(int fingerId);

  Runtime& runtime_;
  std::array<Button, static_cast<size_t>(Key::Count)> keys_{};
  Button pointerButton_;
  Vec2 pointer_{0.0f};
  bool pointerIsTouch_ = false;
  Vec2 pendingScroll_{0.0f};
  Vec2 scroll_{0.0f};
  std::optional<int> pointerFinger_;
  std::vector<Touch> touches_;
  std::vector<int64_t> touchFrames_;  // per touch: the frame that sees its phase
  std::vector<Pad> pads_;
  std::array<float, kAxisCount> virtual_{0.0f, 0.0f};
  std::array<float, kAxisCount> eased_{0.0f, 0.0f};
  std::array<bool, kActionCount> virtualActions_{};
  std::array<Button, kActionCount> actions_{};
  InputBindings bindings_;
  bool bindingsLoaded_ = false;
  std::optional<std::pair<InputAction, InputDevice>> listening_;
  std::string typed_;
};

}  // namespace platform
