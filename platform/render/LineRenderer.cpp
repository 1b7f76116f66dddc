/*
 * Stores a line's points and lists the enabled lines for drawing. The point count has to be set
 * before the points, because SetPosition refuses an index past the end instead of growing the
 * line.
 */
#include "platform/render/LineRenderer.h"

#include <string>

#include "platform/log/Log.h"
#include "platform/render/EnabledList.h"

namespace platform {
namespace {

EnabledList<LineRenderer>& Enabled() {
  static EnabledList<LineRenderer> lines;
  return lines;
}

}  // namespace

const std::vector<LineRenderer*>& LineRenderer::enabledLines() {
  return Enabled().items();
}

void LineRenderer::OnActivated() {
  Enabled().Join(this, enabledSlot_);
}

void LineRenderer::OnDeactivated() {
  Enabled().Leave(enabledSlot_, &LineRenderer::enabledSlot_);
}

void LineRenderer::SetPositionCount(int count) {
  // A refused count is logged and leaves the existing points as they were.
  if (count < 0) {
    log::Error("LineRenderer \"" + name() + "\": position count " + std::to_string(count) +
               " refused");
    return;
  }
  // Growing from 3 to 5 keeps the first three points and adds two at the origin; shrinking drops
  // points from the end.
  positions_.resize(static_cast<size_t>(count), kVec3Zero);
}

void LineRenderer::SetPosition(int index, const Vec3& position) {
  if (index < 0 || index >= positionCount()) {
    log::Error("LineRenderer \"" + name() + "\": point " + std::to_string(index) +
               " is outside its " + std::to_string(positionCount()) + " points");
    return;
  }
  positions_[static_cast<size_t>(index)] = position;
}

Vec3 LineRenderer::GetPosition(int index) const {
  // Unlike SetPosition this logs nothing, so a bad index looks the same as a point at the origin.
  if (index < 0 || index >= positionCount()) return kVec3Zero;
  return positions_[static_cast<size_t>(index)];
}

}  // namespace platform
