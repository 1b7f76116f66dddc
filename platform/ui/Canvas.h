#pragma once
// The root of a UI tree: the screen it covers and the scale from canvas units
// to pixels. Layout is authored for referenceResolution; on another screen
// the units scale by a geometric blend of the width and height ratios, so at
// matchWidthOrHeight 0.5 a screen twice as wide and half as high keeps the
// scale at 1. A canvas always covers the whole screen, also inside another
// canvas's tree.
//
// A world-space canvas instead lies in the scene (health bars above cars): its
// own RectTransform's sizeDelta is its size in canvas units, one unit per
// metre of its object's local space before that object's scale, centred on
// the object's position at the RectTransform's pivot; y runs down the canvas
// as on screen. It is drawn through a camera and takes no pointer.

#include <functional>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/ui/Rect.h"

namespace platform {

class Runtime;

class Canvas : public Component {
 public:
  enum class RenderMode { ScreenSpaceOverlay, WorldSpace };

  RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
  Vec2 screenSize{1920.0f, 1080.0f};  // pixels; the window keeps it current
  Vec2 referenceResolution{1920.0f, 1080.0f};
  float matchWidthOrHeight = 0.5f;  // 0 follows the width ratio, 1 the height ratio
  int sortingOrder = 0;             // canvases with a higher order lie on top

  // Pixels per canvas unit; 1 while a size is not positive, and in world space.
  float scaleFactor() const;
  // The whole screen in canvas units; a world-space canvas's own rectangle.
  Rect unitRect() const;
  // A point of a world-space canvas (canvas units) in the world.
  Vec3 WorldPoint(Vec2 unitPoint) const;

  // Every active object of this canvas's tree in drawing order (parents
  // before their children, children in order, so later ones lie on top),
  // with its rectangle in pixels.
  void ForEachElement(const std::function<void(GameObject&, const Rect&)>& visit) const;

  // Active, enabled canvases that are not inside another canvas, in drawing
  // order: by sortingOrder, then in hierarchy order.
  static std::vector<Canvas*> RootCanvases(const Runtime& runtime);
};

}  // namespace platform
