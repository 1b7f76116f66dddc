#pragma once
// Base of the layout groups: a panel that places its child rectangles. The
// UI event system rebuilds every active group at the start of each frame,
// parents before children, in four passes: horizontal input (which collects
// the child rectangles), vertical input, then horizontal and vertical set.
// Placement is in canvas units from the group's top-left corner, inside its
// padding; a placed child is pinned to that corner.

#include <vector>

#include "platform/core/Component.h"
#include "platform/ui/Rect.h"

namespace platform {

class RectTransform;

struct RectOffset {
  int left = 0;
  int right = 0;
  int top = 0;
  int bottom = 0;
};

class LayoutGroup : public Component {
 public:
  RectOffset padding;

  // The active children that have a RectTransform, in order.
  const std::vector<RectTransform*>& rectChildren() const { return rectChildren_; }
  // The group's own rectangle in canvas units.
  Rect rect() const;

  virtual void CalculateLayoutInputHorizontal();
  virtual void CalculateLayoutInputVertical() {}
  virtual void SetLayoutHorizontal() {}
  virtual void SetLayoutVertical() {}

  // Places a child along one axis (0 horizontal, 1 vertical) at `position`
  // from the group's top-left corner with `size`.
  static void SetChildAlongAxis(RectTransform& child, int axis, float position, float size);

  void Rebuild();
  // Every active, enabled group, parents before children.
  static void RebuildAll();

  void OnActivated() override;
  void OnDeactivated() override;

 private:
  std::vector<RectTransform*> rectChildren_;
};

// Children side by side (horizontal) or one under the other (vertical), each
// at its own size, `spacing` apart, from the top-left corner.
class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
 public:
  float spacing = 0.0f;

  void SetLayoutHorizontal() override { Place(0); }
  void SetLayoutVertical() override { Place(1); }

 protected:
  explicit HorizontalOrVerticalLayoutGroup(int axis) : axis_(axis) {}

 private:
  void Place(int axis);
  int axis_;
};

class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
 public:
  HorizontalLayoutGroup() : HorizontalOrVerticalLayoutGroup(0) {}
};

class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
 public:
  VerticalLayoutGroup() : HorizontalOrVerticalLayoutGroup(1) {}
};

}  // namespace platform
