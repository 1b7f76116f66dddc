/*
 * Creates a world-space canvas as a child of the car, so it moves with the car, and returns the
 * object so that content can be added under it.
 */
#include "scenes/vehicles/FloatingCanvas.h"

#include <utility>

#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "world/FloatingTag.h"

namespace game {

platform::GameObject& AddFloatingCanvas(platform::Runtime& runtime, platform::GameObject& car,
                                        std::string name, float height, platform::Vec2 size) {
  platform::GameObject& tag = runtime.CreateObject(std::move(name), &car.transform());
  tag.SetLayer(car.layer());
  tag.transform().SetLocalPosition(platform::Vec3(0.0f, height, 0.0f));
  tag.AddComponent<platform::Canvas>().renderMode = platform::Canvas::RenderMode::WorldSpace;
  auto& frame = tag.AddComponent<platform::RectTransform>();
  frame.sizeDelta = size;
  // UI space has y down, so a pivot y of 1 is the bottom edge.
  frame.pivot = platform::Vec2(0.5f, 1.0f);
  tag.AddComponent<FloatingTag>();
  return tag;
}

}  // namespace game
