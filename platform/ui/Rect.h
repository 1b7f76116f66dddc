#pragma once
// A screen rectangle: top-left corner and size, in pixels or canvas units
// (origin top left, y down, as the pointer reports positions).

#include "platform/core/Math.h"

namespace platform {

struct Rect {
  float x = 0.0f;
  float y = 0.0f;
  float width = 0.0f;
  float height = 0.0f;

  Vec2 min() const { return {x, y}; }
  // The low edges are inside and the high edges outside, so two neighbours
  // that share an edge never both contain a point on it.
  bool Contains(Vec2 point) const {
    return point.x >= x && point.x < x + width && point.y >= y && point.y < y + height;
  }
  Rect Scaled(float factor) const {
    return {x * factor, y * factor, width * factor, height * factor};
  }

  bool operator==(const Rect&) const = default;
};

}  // namespace platform
