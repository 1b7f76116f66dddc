#pragma once
// A value in a range, shown as a bar and dragged with the pointer along its
// rectangle. The value always lies in [minValue, maxValue]; with wholeNumbers
// it is also rounded (halves to even). onValueChanged runs with the new value
// whenever the value changes, also when a new range moves it.

#include "platform/core/Ref.h"
#include "platform/events/SceneEvent.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"

namespace platform {

class Slider : public Selectable {
 public:
  enum class Direction { LeftToRight, RightToLeft, TopToBottom, BottomToTop };

  Direction direction = Direction::LeftToRight;
  // Shown parts: the fill is stretched from the start of the range to the
  // value, the handle sits at the value (both by their anchors).
  Ref<RectTransform> fillRect;
  Ref<RectTransform> handleRect;
  SceneEvent<float> onValueChanged;

  float minValue() const { return minValue_; }
  float maxValue() const { return maxValue_; }
  float value() const { return value_; }
  bool wholeNumbers() const { return wholeNumbers_; }
  void SetMinValue(float min);
  void SetMaxValue(float max);
  void SetWholeNumbers(bool whole);
  // NaN is refused with an error line.
  void SetValue(float value);
  void SetValueWithoutNotify(float value);

  // The value as a fraction of the range: 0 at minValue, 1 at maxValue.
  float normalizedValue() const;
  void SetNormalizedValue(float fraction);

  void OnActivated() override { UpdateVisuals(); }
  void OnPointerDown(Vec2 position) override { DragTo(position); }
  void OnDrag(Vec2 position) override { DragTo(position); }
  // Along the slider's own axis a direction steps the value by a tenth of
  // the range (by 1 with whole numbers); across it the focus moves on.
  bool OnMove(Vec2 move) override;

 private:
  float Constrain(float value) const;
  void Set(float value, bool notify);
  void DragTo(Vec2 position);
  void UpdateVisuals();

  float minValue_ = 0.0f;
  float maxValue_ = 1.0f;
  float value_ = 0.0f;
  bool wholeNumbers_ = false;
};

}  // namespace platform
