/*
 * Polls six on-screen buttons against the touches and the mouse and turns the result into virtual
 * axes and actions. Activation puts a set in a shared registry, which the UI event system walks to
 * call Feed; Feed samples the parts, and Write passes on only what differs from the last sample.
 * Deactivation leaves the registry and writes a sample with nothing held.
 */
#include "platform/ui/TouchDrivingControls.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/input/Input.h"
#include "platform/ui/RectTransform.h"

namespace platform {
namespace {

std::vector<TouchDrivingControls*>& Registry() {
  static std::vector<TouchDrivingControls*> registry;
  return registry;
}

// A finger still down, or the pressed mouse, on the element.
bool Held(const Ref<GameObject>& part, const Input& input) {
  const GameObject* object = part.get();
  if (object == nullptr || !object->activeInHierarchy()) return false;
  const Rect rect = RectTransform::ScreenRectOf(*object);
  for (const Touch& touch : input.touches()) {
    const bool down = touch.phase != TouchPhase::Ended && touch.phase != TouchPhase::Cancelled;
    if (down && rect.Contains(touch.position)) return true;
  }
  // A pointer that stands for a finger is left out here, since the loop above has already judged
  // the fingers by their phase.
  return !input.pointerIsTouch() && input.GetPointer() && rect.Contains(input.pointerPosition());
}

float Pair(bool positive, bool negative) {
  return (positive ? 1.0f : 0.0f) - (negative ? 1.0f : 0.0f);
}

}  // namespace

const std::vector<TouchDrivingControls*>& TouchDrivingControls::active() {
  return Registry();
}

void TouchDrivingControls::OnActivated() {
  Registry().push_back(this);
}

void TouchDrivingControls::OnDeactivated() {
  std::erase(Registry(), this);
  // Let go of what the fingers held, so nothing stays pressed.
  if (Input* input = runtime().GetModule<Input>()) Write(*input, {});
}

void TouchDrivingControls::Feed(Input& input) {
  // The order must follow the Part enum, because Write indexes the array by it.
  const std::array<bool, kPartCount> held{Held(steerLeft, input), Held(steerRight, input),
                                          Held(throttle, input),  Held(brake, input),
                                          Held(handbrake, input), Held(nitro, input)};
  Write(input, held);
}

void TouchDrivingControls::Write(Input& input, const std::array<bool, kPartCount>& held) {
  // written_ starts all false, so a set nobody has touched makes no call to the input.
  if (held == written_) return;
  auto changed = [&](Part a) { return held[a] != written_[a]; };
  if (changed(kLeft) || changed(kRight)) {
    // Left and right held together give 1 - 1 = 0.
    input.SetVirtualAxis("Horizontal", Pair(held[kRight], held[kLeft]));
  }
  if (changed(kThrottle) || changed(kBrake)) {
    input.SetVirtualAxis("Vertical", Pair(held[kThrottle], held[kBrake]));
  }
  if (changed(kHandbrake)) input.SetVirtualAction(InputAction::Handbrake, held[kHandbrake]);
  if (changed(kNitro)) input.SetVirtualAction(InputAction::Nitro, held[kNitro]);
  written_ = held;
}

}  // namespace platform
