/*
 * Derives a canvas's scale and unit rectangle, then walks its tree to hand out pixel rectangles.
 * Layout stays in canvas units all the way down; only the rectangle given to the visitor is
 * multiplied by the scale. RootCanvases lists the canvases to start from and leaves out nested
 * ones, which the walk of the outer tree reaches.
 */
#include "platform/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/ui/RectTransform.h"

namespace platform {
namespace {

void Walk(GameObject& object, Rect parentUnits, float scale,
          const std::function<void(GameObject&, const Rect&)>& visit) {
  // Returning here skips the object's whole subtree as well.
  if (!object.activeInHierarchy()) return;
  Rect units = parentUnits;
  if (const Canvas* canvas = object.GetComponent<Canvas>()) {
    units = canvas->unitRect();
    scale = canvas->scaleFactor();
  } else if (const RectTransform* rect = object.GetComponent<RectTransform>()) {
    // An object with neither a Canvas nor a RectTransform passes its parent's rectangle on to its
    // children unchanged.
    units = rect->Resolve(parentUnits);
  }
  visit(object, units.Scaled(scale));
  // Children may be added or removed by the visitor; the size is read again.
  const std::vector<Transform*>& children = object.transform().children();
  for (size_t i = 0; i < children.size(); ++i) {
    Walk(children[i]->gameObject(), units, scale, visit);
  }
}

}  // namespace

float Canvas::scaleFactor() const {
  if (renderMode == RenderMode::WorldSpace) return 1.0f;
  if (screenSize.x <= 0.0f || screenSize.y <= 0.0f || referenceResolution.x <= 0.0f ||
      referenceResolution.y <= 0.0f) {
    return 1.0f;
  }
  // Screen 3840x1080 against reference 1920x1080 gives logs 1 and 0; at match 0.5 the blend is 0.5
  // and the scale about 1.414. unitRect is then about 2715 by 764 units.
  const float logWidth = std::log2(screenSize.x / referenceResolution.x);
  const float logHeight = std::log2(screenSize.y / referenceResolution.y);
  return std::exp2(Lerp(logWidth, logHeight, matchWidthOrHeight));
}

Rect Canvas::unitRect() const {
  if (renderMode == RenderMode::WorldSpace) {
    const RectTransform* own = GetComponent<RectTransform>();
    const Vec2 size = own != nullptr ? own->sizeDelta : Vec2(100.0f, 100.0f);
    return {0.0f, 0.0f, size.x, size.y};
  }
  const float scale = scaleFactor();
  return {0.0f, 0.0f, screenSize.x / scale, screenSize.y / scale};
}

Vec3 Canvas::WorldPoint(Vec2 unitPoint) const {
  const RectTransform* own = GetComponent<RectTransform>();
  const Rect units = unitRect();
  const Vec2 pivot = own != nullptr ? own->pivot : Vec2(0.5f, 0.5f);
  // Offset from the pivot, with y negated below because canvas y runs down and local y up. On a
  // 100 by 100 canvas with a centred pivot, (50, 0) becomes (0, 50).
  const Vec2 local = unitPoint - pivot * Vec2(units.width, units.height);
  return transform().TransformPoint(Vec3(local.x, -local.y, 0.0f));
}

void Canvas::ForEachElement(const std::function<void(GameObject&, const Rect&)>& visit) const {
  Walk(gameObject(), unitRect(), scaleFactor(), visit);
}

std::vector<Canvas*> Canvas::RootCanvases(const Runtime& runtime) {
  std::vector<Canvas*> roots = runtime.FindObjectsOfType<Canvas>();
  std::erase_if(roots, [](const Canvas* canvas) {
    const Transform* parent = canvas->transform().parent();
    // The search starts at the parent so that a canvas does not find itself.
    return !canvas->isActiveAndEnabled() ||
           (parent != nullptr && parent->gameObject().GetComponentInParent<Canvas>() != nullptr);
  });
  std::stable_sort(roots.begin(), roots.end(), [](const Canvas* a, const Canvas* b) {
    return a->sortingOrder < b->sortingOrder;
  });
  return roots;
}

}  // namespace platform
