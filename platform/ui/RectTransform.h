#pragma once
// Where a UI element sits inside its parent's rectangle.
//
// UI space is the screen's: origin top left, y down. Anchors and pivot are
// fractions: (0, 0) is the top-left corner, (1, 1) the bottom-right one.
// The anchors mark a span of the parent (one point when min equals max); the
// element is that span grown by sizeDelta, and its pivot sits at the span's
// point at the pivot fraction, moved by anchoredPosition. Sizes and positions
// are canvas units (see Canvas). An object under a canvas that has no
// RectTransform fills its parent's rectangle. Transform scale and rotation do
// not affect UI layout.

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/ui/Rect.h"

namespace platform {

class RectTransform : public Component {
 public:
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 anchoredPosition{0.0f, 0.0f};
  Vec2 sizeDelta{100.0f, 100.0f};

  // This element inside a parent rectangle, both in the same units.
  Rect Resolve(const Rect& parent) const;
  // This element in screen pixels; empty when it is not under a canvas.
  Rect ScreenRect() const { return ScreenRectOf(gameObject()); }
  // Any object's rectangle in screen pixels, with or without a RectTransform.
  static Rect ScreenRectOf(const GameObject& object);
};

}  // namespace platform
