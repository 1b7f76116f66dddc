#include "platform/ui/Slider.h"

#include <cmath>

#include "platform/log/Log.h"
#include "platform/ui/RectTransform.h"

namespace platform {

void Slider::SetMinValue(float min) {
  minValue_ = min;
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
  if (wholeNumbers_) value = static_cast<float>(RoundHalfToEven(value));
  return Clamp(value, minValue_, maxValue_);
}

void Slider::Set(float value, bool notify) {
  if (std::isnan(value)) {
    log::Error("Slider \"" + name() + "\": value NaN ignored");
    return;
  }
  const float constrained = Constrain(value);
  if (constrained == value_) return;
  value_ = constrained;
  if (notify) onValueChanged.Invoke(value_);
}

void Slider::DragTo(Vec2 position) {
  const Rect rect = RectTransform::ScreenRectOf(gameObject());
  auto fraction = [](float at, float start, float length) {
    return length > 0.0f ? Clamp01((at - start) / length) : 0.0f;
  };
  float f = 0.0f;
  switch (direction) {
    case Direction::LeftToRight:
      f = fraction(position.x, rect.x, rect.width);
      break;
    case Direction::RightToLeft:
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
