/*
 * Moves a brightness value towards the target chosen by the last trigger and writes it to the
 * image as a grey tint.
 */
#include "ads/FadeAnimator.h"

#include <algorithm>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/log/Log.h"
#include "platform/ui/Image.h"

namespace game {

void FadeAnimator::SetTrigger(std::string_view trigger) {
  if (trigger == kFadeOut) {
    target_ = 1.0f;
  } else if (trigger == kFadeIn) {
    target_ = 0.0f;
  } else {
    platform::log::Error("No animation for the trigger \"" + std::string(trigger) + "\"");
  }
}

void FadeAnimator::OnTick() {
  if (shown_ == target_) return;
  // A 0.1 s frame with seconds at 2 steps by 0.05; zero or negative seconds finishes in one frame.
  const float step = seconds > 0.0f ? runtime().clock().deltaTime / seconds : 1.0f;
  // Clamping lands exactly on the target, which the equality test above needs to stop.
  shown_ = shown_ < target_ ? std::min(target_, shown_ + step) : std::max(target_, shown_ - step);
  Apply();
}

void FadeAnimator::Apply() {
  if (auto* image = GetComponent<platform::Image>()) {
    image->color = platform::Color{shown_, shown_, shown_, 1.0f};
  }
}

}  // namespace game
