/*
 * Keeps a list of the active layout groups and pins their children in place, outer groups first.
 * Each rebuild collects the child rectangles before the set passes, because Place walks that list.
 * A group joins the list on activation and must leave it on deactivation, since the list holds
 * plain pointers.
 */
#include "platform/ui/LayoutGroup.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

namespace platform {
namespace {

std::vector<LayoutGroup*>& Registry() {
  static std::vector<LayoutGroup*> registry;
  return registry;
}

int Depth(const LayoutGroup* group) {
  int depth = 0;
  for (const Transform* t = group->transform().parent(); t != nullptr; t = t->parent()) ++depth;
  return depth;
}

}  // namespace

Rect LayoutGroup::rect() const {
  const Canvas* canvas = gameObject().GetComponentInParent<Canvas>();
  const float scale = canvas != nullptr ? canvas->scaleFactor() : 1.0f;
  // ScreenRectOf returns pixels, so the canvas scale is divided out again.
  return RectTransform::ScreenRectOf(gameObject()).Scaled(1.0f / scale);
}

// An override must call this one, as nothing else fills rectChildren.
void LayoutGroup::CalculateLayoutInputHorizontal() {
  rectChildren_.clear();
  for (Transform* child : transform().children()) {
    GameObject& object = child->gameObject();
    if (!object.activeInHierarchy()) continue;
    if (auto* rect = object.GetComponent<RectTransform>()) rectChildren_.push_back(rect);
  }
}

void LayoutGroup::SetChildAlongAxis(RectTransform& child, int axis, float position, float size) {
  const auto i = static_cast<glm::length_t>(axis);
  // With both anchors and the pivot at 0, Resolve gives the parent's edge plus position, and
  // sizeDelta is the full size. The other axis is left alone.
  child.anchorMin[i] = 0.0f;
  child.anchorMax[i] = 0.0f;
  child.pivot[i] = 0.0f;
  child.anchoredPosition[i] = position;
  child.sizeDelta[i] = size;
}

void LayoutGroup::Rebuild() {
  CalculateLayoutInputHorizontal();
  CalculateLayoutInputVertical();
  SetLayoutHorizontal();
  SetLayoutVertical();
}

void LayoutGroup::RebuildAll() {
  // A copy, so a group that joins or leaves the list during a rebuild does not disturb the loop.
  std::vector<LayoutGroup*> groups = Registry();
  std::stable_sort(groups.begin(), groups.end(),
                   [](const LayoutGroup* a, const LayoutGroup* b) { return Depth(a) < Depth(b); });
  for (LayoutGroup* group : groups) group->Rebuild();
}

void LayoutGroup::OnActivated() {
  Registry().push_back(this);
}

void LayoutGroup::OnDeactivated() {
  std::erase(Registry(), this);
}

void HorizontalOrVerticalLayoutGroup::Place(int axis) {
  const bool along = axis == axis_;
  float position = static_cast<float>(axis == 0 ? padding.left : padding.top);
  for (RectTransform* child : rectChildren()) {
    const float size = child->sizeDelta[static_cast<glm::length_t>(axis)];
    SetChildAlongAxis(*child, axis, position, size);
    // Across the axis every child starts at the padding. Along it, left padding 5, spacing 4 and
    // widths 30 and 20 give positions 5 and 39.
    if (along) position += size + spacing;
  }
}

}  // namespace platform
