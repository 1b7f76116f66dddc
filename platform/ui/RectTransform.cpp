/*
 * Works out where an element lies by resolving each rectangle inside its parent's, from the canvas
 * down. The recursion runs in canvas units, and the scale to pixels is applied once at the end.
 */
#include "platform/ui/RectTransform.h"

#include "platform/core/GameObject.h"
#include "platform/ui/Canvas.h"

namespace platform {
namespace {

// The object's rectangle in the units of the canvas it is under.
Rect InCanvasUnits(const GameObject& object, const Canvas& canvas) {
  // The walk up ends here, so the canvas must be on the object or above it.
  if (&object == &canvas.gameObject()) return canvas.unitRect();
  const Rect parent = InCanvasUnits(object.transform().parent()->gameObject(), canvas);
  const RectTransform* own = object.GetComponent<RectTransform>();
  return own != nullptr ? own->Resolve(parent) : parent;
}

}  // namespace

Rect RectTransform::Resolve(const Rect& parent) const {
  const Vec2 parentSize(parent.width, parent.height);
  const Vec2 spanMin = parent.min() + anchorMin * parentSize;
  const Vec2 spanMax = parent.min() + anchorMax * parentSize;
  // In a 200 by 100 parent at the origin, anchors (0, 0) to (1, 1), a centred pivot and sizeDelta
  // (-20, -20) give 180 by 80 at (10, 10).
  const Vec2 size = spanMax - spanMin + sizeDelta;
  const Vec2 pivotPoint = spanMin + (spanMax - spanMin) * pivot + anchoredPosition;
  const Vec2 corner = pivotPoint - size * pivot;
  return {corner.x, corner.y, size.x, size.y};
}

Rect RectTransform::ScreenRectOf(const GameObject& object) {
  const Canvas* canvas = object.GetComponentInParent<Canvas>();
  if (canvas == nullptr) return {};
  return InCanvasUnits(object, *canvas).Scaled(canvas->scaleFactor());
}

}  // namespace platform
