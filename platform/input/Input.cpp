/*
 * Turns key, pointer, touch and controller events into per-frame state, named axes and bindable
 * actions. Events change the held state at once but stamp presses and releases with the number of
 * the coming frame, which the Down and Up reads compare with the current one. FrameStarted
 * therefore has to run after frameCount has advanced and before the frame's reads: it ages
 * touches, derives actions from the bindings, hands over the scroll and eases the keyboard axes. A
 * pending listen request turns the next fitting press into a new binding.
 */
#include "platform/input/Input.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Runtime.h"
#include "platform/log/Log.h"
#include "platform/save/SaveStore.h"

namespace platform {
namespace {

// How far an axis must move to count as a press, of an action or a binding.
constexpr float kPressThreshold = 0.5f;

bool IsTrigger(GamepadAxis axis) {
  return axis == GamepadAxis::LeftTrigger || axis == GamepadAxis::RightTrigger;
}

}  // namespace

Input::Input(Runtime& runtime) : runtime_(runtime), bindings_(InputBindings::Defaults()) {}

// Axis names match exactly, case included. Callers must check for -1 before they use the result as
// an array index.
int Input::AxisIndex(std::string_view axis) {
  if (axis == "Horizontal") return kHorizontal;
  if (axis == "Vertical") return kVertical;
  return -1;
}

int64_t Input::ThisFrame() const {
  return runtime_.clock().frameCount;
}
// Events belong to the frame that has not started yet, so that whole frame sees them, whatever
// order its code runs in.
int64_t Input::NextFrame() const {
  return runtime_.clock().frameCount + 1;
}

// A repeated report of the same state is ignored, so key repeat does not stamp a new press. A
// press and release between two frames stamps both with the same frame, and both edges are then
// seen together.
void Input::Press(Button& button, bool down) {
  if (button.held == down) return;
  button.held = down;
  (down ? button.downFrame : button.upFrame) = NextFrame();
}

// --- keys, pointer, virtual controls ----------------------------------------

void Input::SetKey(Key key, bool down) {
  if (key >= Key::Count) return;
  // Only a fresh press binds: a key already down when listening began has to be released first.
  // Escape cancels the request for either device and so cannot be bound this way. The key still
  // goes through Press below, so it also acts as a normal press in the coming frame.
  if (down && !GetKey(key) && listening_) {
    if (key == Key::Escape) {
      listening_.reset();
    } else if (listening_->second == InputDevice::Keyboard) {
      Bound(listening_->first, InputBinding::OfKey(key));
    }
  }
  Press(keys_[Index(key)], down);
}

void Input::SetPointer(const Vec2& position, bool pressed) {
  pointer_ = position;
  pointerIsTouch_ = false;
  Press(pointerButton_, pressed);
}

void Input::SetVirtualAxis(std::string_view axis, float value) {
  int index = AxisIndex(axis);
  if (index < 0) {
    log::Error("Unknown input axis \"" + std::string(axis) + "\"");
    return;
  }
  virtual_[static_cast<size_t>(index)] = Clamp(value, -1.0f, 1.0f);
}

void Input::SetVirtualAction(InputAction action, bool held) {
  if (action < InputAction::Count) virtualActions_[static_cast<size_t>(action)] = held;
}

// Buttons go through Press, so whatever was held reports a release in the coming frame. Touches
// are dropped at once instead, without an Ended or Cancelled phase.
void Input::ReleaseAll() {
  for (Button& key : keys_) Press(key, false);
  Press(pointerButton_, false);
  pointerFinger_.reset();
  touches_.clear();
  touchFrames_.clear();
  for (Pad& pad : pads_) {
    for (Button& button : pad.buttons) Press(button, false);
    pad.axes.fill(0.0f);
  }
  virtual_ = {0.0f, 0.0f};
  virtualActions_.fill(false);
}

// The swap leaves typed_ empty, so each piece of text is handed out once.
std::string Input::TakeTypedText() {
  std::string taken;
  taken.swap(typed_);
  return taken;
}

// --- touch -------------------------------------------------------------------

Touch* Input::FindTouch(int fingerId) {
  for (Touch& touch : touches_) {
    if (touch.fingerId == fingerId) return &touch;
  }
  return nullptr;
}

void Input::TouchDown(int fingerId, Vec2 position) {
  if (Touch* known = FindTouch(fingerId)) {
    known->position = position;  // a finger that never lifted: keep it
    return;
  }
  touches_.push_back({fingerId, position, TouchPhase::Began});
  touchFrames_.push_back(NextFrame());
  // One finger at a time drives the pointer. When it lifts, other fingers already down do not take
  // over; the next new touch does.
  if (pointerFinger_) return;
  pointerFinger_ = fingerId;
  pointer_ = position;
  pointerIsTouch_ = true;
  Press(pointerButton_, true);
}

void Input::TouchMoved(int fingerId, Vec2 position) {
  Touch* touch = FindTouch(fingerId);
  if (touch == nullptr) return;
  touch->position = position;
  // A touch that began or ended for the coming frame keeps that phase.
  if (touch->phase == TouchPhase::Stationary) {
    touch->phase = TouchPhase::Moved;
    // touchFrames_ runs parallel to touches_, so the offset of the touch in its vector is also the
    // index of its frame stamp.
    touchFrames_[static_cast<size_t>(touch - touches_.data())] = NextFrame();
  }
  if (pointerFinger_ == fingerId) pointer_ = position;
}

void Input::TouchUp(int fingerId, Vec2 position, bool cancelled) {
  Touch* touch = FindTouch(fingerId);
  if (touch == nullptr) return;
  touch->position = position;
  // This replaces a Began that no frame has seen yet: a tap between two frames appears in the
  // touch list only as Ended or Cancelled, while the pointer button keeps both its press and its
  // release.
  touch->phase = cancelled ? TouchPhase::Cancelled : TouchPhase::Ended;
  touchFrames_[static_cast<size_t>(touch - touches_.data())] = NextFrame();
  if (pointerFinger_ != fingerId) return;
  pointerFinger_.reset();
  pointer_ = position;
  Press(pointerButton_, false);
}

// A phase lasts the one frame that sees it: then an ended touch goes and a
// began or moved one rests.
void Input::AgeTouches() {
  for (size_t i = 0; i < touches_.size();) {
    Touch& touch = touches_[i];
    // A stamp equal to this frame means the phase is being seen now. With a stamp of 10, frame 10
    // keeps the phase and frame 11 ages it.
    if (touchFrames_[i] >= ThisFrame()) {
      ++i;
    } else if (touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Cancelled) {
      // Both vectors lose the same index to stay parallel, and i stays put because the next touch
      // has moved into this slot.
      touches_.erase(touches_.begin() + static_cast<std::ptrdiff_t>(i));
      touchFrames_.erase(touchFrames_.begin() + static_cast<std::ptrdiff_t>(i));
    } else {
      touch.phase = TouchPhase::Stationary;
      ++i;
    }
  }
}

// --- controllers ---------------------------------------------------------------

Input::Pad* Input::FindPad(int id) {
  for (Pad& pad : pads_) {
    if (pad.id == id) return &pad;
  }
  return nullptr;
}

void Input::ConnectGamepad(int id, std::string_view name) {
  // Connecting a known id again keeps the existing pad with its name and held buttons.
  if (FindPad(id) != nullptr) return;
  pads_.push_back(Pad{id, std::string(name), {}, {}});
  log::Info("Game controller connected: " + std::string(name));
}

// Actions held by the controller end in the next frame, as the pad is gone.
void Input::DisconnectGamepad(int id) {
  Pad* pad = FindPad(id);
  if (pad == nullptr) return;
  // The name has to be logged before the erase, which leaves pad pointing at a removed element.
  log::Info("Game controller disconnected: " + pad->name);
  std::erase_if(pads_, [id](const Pad& p) { return p.id == id; });
}

void Input::SetGamepadButton(int id, GamepadButton button, bool down) {
  Pad* pad = FindPad(id);
  if (pad == nullptr || button >= GamepadButton::Count) return;
  Button& state = pad->buttons[static_cast<size_t>(button)];
  // The binding is made before Press, so the button already drives its new action in the coming
  // frame.
  if (down && !state.held && listening_ && listening_->second == InputDevice::Gamepad) {
    Bound(listening_->first, InputBinding::OfButton(button));
  }
  Press(state, down);
}

void Input::SetGamepadAxis(int id, GamepadAxis axis, float value) {
  Pad* pad = FindPad(id);
  // A NaN is refused before it is stored, since it would fail the comparisons that later reads
  // depend on.
  if (pad == nullptr || axis >= GamepadAxis::Count || std::isnan(value)) return;
  float& stored = pad->axes[static_cast<size_t>(axis)];
  const float previous = DeadZoned(axis, stored);
  stored = IsTrigger(axis) ? Clamp01(value) : Clamp(value, -1.0f, 1.0f);
  const float now = DeadZoned(axis, stored);
  // Binding needs a crossing of the threshold after the dead zone: going from 0.4 to 0.6 binds,
  // while a stick already at 0.6 that moves to 0.9 does not. The sign at that moment becomes the
  // direction of the binding.
  if (listening_ && listening_->second == InputDevice::Gamepad &&
      std::abs(now) >= kPressThreshold && std::abs(previous) < kPressThreshold) {
    Bound(listening_->first, InputBinding::OfAxis(axis, now < 0.0f ? -1 : 1));
  }
}

float Input::DeadZoned(GamepadAxis axis, float value) const {
  // The upper limit of 0.99 keeps the divisor below from reaching zero.
  const float zone = Clamp(IsTrigger(axis) ? triggerDeadZone : stickDeadZone, 0.0f, 0.99f);
  const float beyond = std::abs(value) - zone;
  if (beyond <= 0.0f) return 0.0f;
  // Rescaling makes the value start from 0 at the edge of the zone instead of jumping: with a zone
  // of 0.2, an input of 0.6 gives 0.4 / 0.8 = 0.5, and -1 still gives -1.
  return std::copysign(beyond / (1.0f - zone), value);
}

bool Input::GetGamepadButton(GamepadButton button) const {
  return std::any_of(pads_.begin(), pads_.end(), [button](const Pad& pad) {
    return pad.buttons[static_cast<size_t>(button)].held;
  });
}

bool Input::GetGamepadButtonDown(GamepadButton button) const {
  return std::any_of(pads_.begin(), pads_.end(), [this, button](const Pad& pad) {
    return pad.buttons[static_cast<size_t>(button)].downFrame == ThisFrame();
  });
}

float Input::GetGamepadAxis(GamepadAxis axis) const {
  float strongest = 0.0f;
  for (const Pad& pad : pads_) {
    const float value = DeadZoned(axis, pad.axes[static_cast<size_t>(axis)]);
    // The largest deflection wins, not the largest value: -0.7 on one pad beats 0.4 on another. On
    // a tie the pad connected first keeps its say.
    if (std::abs(value) > std::abs(strongest)) strongest = value;
  }
  return strongest;
}

// --- reads ---------------------------------------------------------------------

bool Input::GetKeyDown(Key key) const {
  return keys_[Index(key)].downFrame == ThisFrame();
}
bool Input::GetKeyUp(Key key) const {
  return keys_[Index(key)].upFrame == ThisFrame();
}
bool Input::GetPointerDown() const {
  return pointerButton_.downFrame == ThisFrame();
}
bool Input::GetPointerUp() const {
  return pointerButton_.upFrame == ThisFrame();
}

// Opposite actions held together cancel to 0, and so does holding neither.
float Input::KeyboardTarget(int axis) const {
  auto held = [this](InputAction action) { return KeyboardHolds(action) ? 1.0f : 0.0f; };
  return axis == kHorizontal ? held(InputAction::SteerRight) - held(InputAction::SteerLeft)
                             : held(InputAction::Throttle) - held(InputAction::Brake);
}

float Input::GamepadAxisValue(int axis) const {
  return axis == kHorizontal
             ? GamepadValue(InputAction::SteerRight) - GamepadValue(InputAction::SteerLeft)
             : GamepadValue(InputAction::Throttle) - GamepadValue(InputAction::Brake);
}

// Sources add up before the clamp: a right key at 1 and a stick at -0.4 give 0.6, and a key plus a
// full stick stay at 1.
float Input::GetAxisRaw(std::string_view axis) const {
  int index = AxisIndex(axis);
  if (index < 0) return 0.0f;
  return Clamp(
      KeyboardTarget(index) + GamepadAxisValue(index) + virtual_[static_cast<size_t>(index)], -1.0f,
      1.0f);
}

float Input::GetAxis(std::string_view axis) const {
  int index = AxisIndex(axis);
  if (index < 0) return 0.0f;
  const auto i = static_cast<size_t>(index);
  // Only the keyboard part is eased. Controllers and virtual controls are already gradual, so they
  // act without delay.
  return Clamp(eased_[i] + GamepadAxisValue(index) + virtual_[i], -1.0f, 1.0f);
}

// --- actions -------------------------------------------------------------------

bool Input::KeyboardHolds(InputAction action) const {
  const auto& keys = bindings_.Of(action, InputDevice::Keyboard);
  return std::any_of(keys.begin(), keys.end(),
                     [this](const InputBinding& b) { return GetKey(b.key); });
}

float Input::GamepadValue(InputAction action) const {
  float value = 0.0f;
  for (const InputBinding& b : bindings_.Of(action, InputDevice::Gamepad)) {
    // An axis binding uses one half of its axis: with direction -1, a reading of -0.8 gives 0.8
    // and a reading of 0.8 gives 0. The strongest binding of the action counts; they are not
    // summed.
    const float v = b.kind == InputBinding::Kind::Button
                        ? (GetGamepadButton(b.button) ? 1.0f : 0.0f)
                        : std::max(0.0f, GetGamepadAxis(b.axis) * static_cast<float>(b.direction));
    value = std::max(value, v);
  }
  return value;
}

// A bound key or button pressed (or released) for this frame, so a tap that
// began and ended between two frames still counts.
bool Input::BindingWent(InputAction action, bool down) const {
  for (const InputBinding& b : bindings_.Of(action, InputDevice::Keyboard)) {
    if (down ? GetKeyDown(b.key) : GetKeyUp(b.key)) return true;
  }
  for (const InputBinding& b : bindings_.Of(action, InputDevice::Gamepad)) {
    // Axes carry no frame stamps. Their presses show up in UpdateActions, when the value crosses
    // the threshold.
    if (b.kind != InputBinding::Kind::Button) continue;
    for (const Pad& pad : pads_) {
      const Button& button = pad.buttons[static_cast<size_t>(b.button)];
      if ((down ? button.downFrame : button.upFrame) == ThisFrame()) return true;
    }
  }
  return false;
}

float Input::GetActionValue(InputAction action) const {
  if (action >= InputAction::Count) return 0.0f;
  // Keys and virtual actions are all or nothing, so either one outranks a half-pulled trigger.
  if (KeyboardHolds(action) || virtualActions_[static_cast<size_t>(action)]) return 1.0f;
  return GamepadValue(action);
}

bool Input::GetAction(InputAction action) const {
  return action < InputAction::Count && actions_[static_cast<size_t>(action)].held;
}
bool Input::GetActionDown(InputAction action) const {
  return action < InputAction::Count &&
         actions_[static_cast<size_t>(action)].downFrame == ThisFrame();
}
bool Input::GetActionUp(InputAction action) const {
  return action < InputAction::Count &&
         actions_[static_cast<size_t>(action)].upFrame == ThisFrame();
}

// Compares the held state with that of the last frame and also looks at the bindings' own stamps,
// because a tap between two frames leaves held false both times. Such a tap sets downFrame and
// upFrame to this same frame.
void Input::UpdateActions() {
  for (size_t i = 0; i < kActionCount; ++i) {
    const auto action = static_cast<InputAction>(i);
    Button& state = actions_[i];
    const bool held = GetActionValue(action) >= kPressThreshold;
    // The second test also reports a new press when another bound key is pressed while the action
    // is already held.
    if ((held && !state.held) || BindingWent(action, true)) state.downFrame = ThisFrame();
    // A release counts only once nothing holds the action any more: letting go of one of two held
    // keys reports no end.
    if ((!held && state.held) || (!held && BindingWent(action, false))) {
      state.upFrame = ThisFrame();
    }
    state.held = held;
  }
}

// --- bindings -------------------------------------------------------------------

void Input::SetBindings(const InputBindings& bindings) {
  bindings_ = bindings;
  // Without this, the first FrameStarted would load the saved bindings over the ones set here.
  bindingsLoaded_ = true;
  runtime_.save().SetString(kBindingsKey, bindings_.Serialize());
}

void Input::LoadBindings() {
  // Set before anything can fail, so that an invalid save is reported once and not parsed again in
  // each frame.
  bindingsLoaded_ = true;
  SaveStore& save = runtime_.save();
  if (!save.HasKey(kBindingsKey)) {
    bindings_ = InputBindings::Defaults();
    return;
  }
  const std::string text = save.GetString(kBindingsKey);
  std::string error;
  if (auto parsed = InputBindings::Parse(text, error)) {
    bindings_ = *parsed;
    return;
  }
  // The stored text stays as it is; only a later SetBindings overwrites it.
  log::Error("Saved input bindings are invalid (" + error + "); the default controls apply");
  bindings_ = InputBindings::Defaults();
}

void Input::ListenForBinding(InputAction action, InputDevice device) {
  if (action >= InputAction::Count || device >= InputDevice::Count) return;
  // One request is open at a time; a new one replaces the old.
  listening_ = std::pair(action, device);
}

void Input::Bound(InputAction action, const InputBinding& binding) {
  // The action was passed by value, so it outlives the request cleared here.
  listening_.reset();
  InputBindings changed = bindings_;
  changed.Bind(action, binding);
  // Going through SetBindings makes a rebind take effect and be saved in one step.
  SetBindings(changed);
  log::Info(std::string(InputActionName(action)) + " on the " +
            std::string(InputDeviceName(binding.device())) + " is now " + binding.Name());
}

// --- frame -------------------------------------------------------------------------

void Input::FrameStarted() {
  // Bindings have to be in place before UpdateActions reads them.
  if (!bindingsLoaded_) LoadBindings();
  AgeTouches();
  UpdateActions();
  // Scroll gathered since the last frame is shown for exactly one frame, and gathering starts
  // again from zero.
  scroll_ = pendingScroll_;
  pendingScroll_ = Vec2(0.0f);
  // Unscaled time keeps the easing at the same speed when game time is slowed or paused.
  const float dt = runtime_.clock().unscaledDeltaTime;
  for (int axis = 0; axis < kAxisCount; ++axis) {
    float& value = eased_[static_cast<size_t>(axis)];
    float target = KeyboardTarget(axis);
    // From 0.5 with a target of -1 the product is negative, so the value restarts at 0 and the new
    // direction acts at once. A target of 0 does not snap but falls back at the gravity rate.
    if (target != 0.0f && value * target < 0.0f) value = 0.0f;  // snap through zero
    float rate = target != 0.0f ? sensitivity : gravity;
    value = MoveTowards(value, target, rate * dt);
  }
}

}  // namespace platform
