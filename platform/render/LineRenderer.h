#pragma once
// A line through points in world space (the minimap's route), drawn as a
// flat strip `width` metres wide.

#include <vector>

#include "platform/core/Color.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace platform {

class LineRenderer : public Component {
 public:
  float width = 1.0f;  // m
  Color color = Color::white;

  int positionCount() const { return static_cast<int>(positions_.size()); }
  // Keeps the first points; new ones start at the origin. A negative count
  // is refused with an error line.
  void SetPositionCount(int count);
  // An index outside [0, positionCount) gets an error line and changes nothing.
  void SetPosition(int index, const Vec3& position);
  Vec3 GetPosition(int index) const;  // the origin for an index outside the points
  // Replaces all points; the count follows.
  void SetPositions(const std::vector<Vec3>& positions) { positions_ = positions; }
  const std::vector<Vec3>& positions() const { return positions_; }

  // Every enabled line, in no particular order.
  static const std::vector<LineRenderer*>& enabledLines();

  void OnActivated() override;
  void OnDeactivated() override;

 private:
  std::vector<Vec3> positions_;
  int enabledSlot_ = -1;
};

}  // namespace platform
