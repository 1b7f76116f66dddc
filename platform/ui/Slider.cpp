/*
 * Holds a value inside a range and converts it to and from positions on the screen. Every change,
 * whether from code, a drag or a direction key, goes through Set, which constrains the value,
 * moves the fill and handle anchors and then runs the event.
 */
#include "platform/ui/Slider.h"

#include <cmath>

#include "platform/log/Log.h"
#include "platform/ui/RectTransform.h"

namespace platform {

void Slider::SetMinValue(float min) {
  minValue_ = min;
  // Passing the value through Set again pulls it into the new range: 0.2 with a new minimum of 0.5
  // becomes 0.5 and notifies.
  Set(value_, true);
}

void Slider::SetMaxValue(float max) {
  maxValue_ = max;
  Set(value_, true);
}

void Slider::SetWholeNumbers(bool whole) {
  wholeNumbers_ = whole;
  Set(value_, true);
}

void Slider::SetValue(float value) {
  Set(value, true);
}

void Slider::SetValueWithoutNotify(float value) {
  Set(value, false);
}

float Slider::normalizedValue() const {
  return InverseLerp(minValue_, maxValue_, value_);
}

void Slider::SetNormalizedValue(float fraction) {
  Set(Lerp(minValue_, maxValue_, fraction), true);
}

// Rounded before clamping, so a range with fractional ends still holds the value.
float Slider::Constrain(float value) const {
  // In a range of 0.5 to 3.5, 3.5 rounds to 4 and is clamped back to 3.5.
  if (wholeNumbers_) value = static_cast<float>(RoundHalfToEven(value));
  return Clamp(value, minValue_, maxValue_);
}

void Slider::Set(float value, bool notify) {
  // NaN equals nothing, so the comparison below would not stop it.
  if (std::isnan(value)) {
    log::Error("Slider \"" + name() + "\": value NaN ignored");
    return;
  }
  const float constrained = Constrain(value);
  // A handler that sets the same value again ends here instead of recursing.
  if (constrained == value_) return;
  value_ = constrained;
  UpdateVisuals();
  if (notify) onValueChanged.Invoke(value_);
}

void Slider::UpdateVisuals() {
  const bool horizontal =
      direction == Direction::LeftToRight || direction == Direction::RightToLeft;
  const bool reversed = direction == Direction::RightToLeft || direction == Direction::BottomToTop;
  const auto axis = static_cast<glm::length_t>(horizontal ? 0 : 1);
  // UI space runs down: a bottom-to-top bar grows from the high end of y.
  const float f = normalizedValue();
  // Right to left at a fraction of 0.25, the handle sits at 0.75 and the fill spans 0.75 to 1.
  const float at = reversed ? 1.0f - f : f;
  if (RectTransform* fill = fillRect.get()) {
    fill->anchorMin[axis] = reversed ? at : 0.0f;
    fill->anchorMax[axis] = reversed ? 1.0f : at;
  }
  if (RectTransform* handle = handleRect.get()) {
    handle->anchorMin[axis] = at;
    handle->anchorMax[axis] = at;
  }
}

bool Slider::OnMove(Vec2 move) {
  const bool horizontal =
      direction == Direction::LeftToRight || direction == Direction::RightToLeft;
  const float along = horizontal ? move.x : -move.y;  // up is towards the top of the screen
  if (along == 0.0f) return false;
  // The y sign is already flipped above, so here top to bottom is the reversed vertical direction:
  // moving up lowers its value.
  const bool reversed = direction == Direction::RightToLeft || direction == Direction::TopToBottom;
  const float step = wholeNumbers_ ? 1.0f : (maxValue_ - minValue_) / 10.0f;
  SetValue(value_ + (reversed ? -along : along) * step);
  // True even at the end of the range, so the focus stays on the slider.
  return true;
}

void Slider::DragTo(Vec2 position) {
  const Rect rect = RectTransform::ScreenRectOf(gameObject());
  auto fraction = [](float at, float start, float length) {
    // A rectangle without length gives 0 instead of a division by zero; a pointer beyond either
    // end counts as at that end.
    return length > 0.0f ? Clamp01((at - start) / length) : 0.0f;
  };
  float f = 0.0f;
  switch (direction) {
    case Direction::LeftToRight:
      f = fraction(position.x, rect.x, rect.width);
      break;
    case Direction::RightToLeft:
      // With the rectangle from x 100 to 300, a pointer at 150 gives 0.75 here and 0.25 left to
      // right.
      f = 1.0f - fraction(position.x, rect.x, rect.width);
      break;
    case Direction::TopToBottom:
      f = fraction(position.y, rect.y, rect.height);
      break;
    case Direction::BottomToTop:
      f = 1.0f - fraction(position.y, rect.y, rect.height);
      break;
  }
  SetNormalizedValue(f);
}

}  // namespace platform
