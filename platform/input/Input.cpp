#include "platform/input/Input.h"

#include <algorithm>

#include "platform/core/Runtime.h"
#include "platform/log/Log.h"

namespace platform {

int Input::AxisIndex(std::string_view axis) {
  if (axis == "Horizontal") return kHorizontal;
  if (axis == "Vertical") return kVertical;
  return -1;
}

int64_t Input::ThisFrame() const {
  return runtime_.clock().frameCount;
}
int64_t Input::NextFrame() const {
  return runtime_.clock().frameCount + 1;
}

void Input::Press(Button& button, bool down) {
  if (button.held == down) return;
  button.held = down;
  (down ? button.downFrame : button.upFrame) = NextFrame();
}

void Input::SetKey(Key key, bool down) {
  if (key >= Key::Count) return;
  Press(keys_[Index(key)], down);
}

void Input::SetPointer(const Vec2& position, bool pressed) {
  pointer_ = position;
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

void Input::ReleaseAll() {
  for (Button& key : keys_) Press(key, false);
  Press(pointerButton_, false);
  touches_.clear();
  virtual_ = {0.0f, 0.0f};
}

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

float Input::KeyboardTarget(int axis) const {
  auto held = [this](Key a, Key b) { return GetKey(a) || GetKey(b); };
  float positive = axis == kHorizontal ? held(Key::Right, Key::D) : held(Key::Up, Key::W);
  float negative = axis == kHorizontal ? held(Key::Left, Key::A) : held(Key::Down, Key::S);
  return positive - negative;
}

float Input::GetAxisRaw(std::string_view axis) const {
  int index = AxisIndex(axis);
  if (index < 0) return 0.0f;
  return Clamp(KeyboardTarget(index) + virtual_[static_cast<size_t>(index)], -1.0f, 1.0f);
}

float Input::GetAxis(std::string_view axis) const {
  int index = AxisIndex(axis);
  if (index < 0) return 0.0f;
  return Clamp(eased_[static_cast<size_t>(index)] + virtual_[static_cast<size_t>(index)], -1.0f,
               1.0f);
}

void Input::FrameStarted() {
  const float dt = runtime_.clock().unscaledDeltaTime;
  for (int axis = 0; axis < kAxisCount; ++axis) {
    float& value = eased_[static_cast<size_t>(axis)];
    float target = KeyboardTarget(axis);
    if (target != 0.0f && value * target < 0.0f) value = 0.0f;  // snap through zero
    float rate = target != 0.0f ? sensitivity : gravity;
    value = MoveTowards(value, target, rate * dt);
  }
}

}  // namespace platform
