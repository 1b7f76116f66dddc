/*
 * Builds the plane and block layouts and measures routes against an obstacle's footprint. The
 * geometry is flat: ToBoxFrame() drops the height and undoes the box's yaw, so the checks work on
 * an upright rectangle around the origin. PathCrossesBox() asks SegmentCrossesBox() about each leg
 * in turn. Nothing is kept between calls.
 */
#include "tests/platform/nav/NavScenes.h"

#include <algorithm>
#include <cmath>

namespace testing_support {

using platform::NavMeshBuildInput;
using platform::NavMeshObstacle;
using platform::Vec2;
using platform::Vec3;

namespace {

// p in the box's own frame, seen from above: x along its local X, y along its local Z.
Vec2 ToBoxFrame(const Vec3& p, const NavMeshObstacle& box) {
  // Turning the offset back by the box's yaw lines its sides up with the axes, so half extents can
  // be compared directly.
  const Vec3 local =
      platform::Rotate(platform::Inverse(platform::Euler(0.0f, box.yaw, 0.0f)), p - box.center);
  return {local.x, local.z};
}

}  // namespace

NavMeshBuildInput Plane(float size) {
  NavMeshBuildInput input;
  const float h = size * 0.5f;
  input.AddRectangle({-h, 0.0f, -h}, {h, 0.0f, h});
  return input;
}

NavMeshBuildInput PlaneWithBlock() {
  NavMeshBuildInput input = Plane(100.0f);
  input.obstacles.push_back(kBlock);
  return input;
}

// Clips the segment against the two pairs of sides, keeping the part from `enter` to `leave` (0 at
// a, 1 at b) that lies between both. Running along a side or touching a corner does not count as
// crossing.
bool SegmentCrossesBox(const Vec3& a, const Vec3& b, const NavMeshObstacle& box, float margin) {
  const Vec2 p = ToBoxFrame(a, box);
  const Vec2 d = ToBoxFrame(b, box) - p;
  const float half[2] = {box.halfExtents.x + margin, box.halfExtents.z + margin};
  float enter = 0.0f;
  float leave = 1.0f;
  for (int axis = 0; axis < 2; ++axis) {
    // The segment runs parallel to this pair of sides, and dividing by d would blow up. It is
    // either outside them for its whole length or not limited by them at all.
    if (std::abs(d[axis]) < 1e-6f) {
      if (std::abs(p[axis]) >= half[axis]) return false;
      continue;
    }
    // Where the segment meets the two sides: from x = -40 to 40 with a half extent of 10, t0 =
    // 30/80 = 0.375 and t1 = 50/80 = 0.625.
    float t0 = (-half[axis] - p[axis]) / d[axis];
    float t1 = (half[axis] - p[axis]) / d[axis];
    // A segment heading towards the negative side meets the far side first.
    if (t0 > t1) std::swap(t0, t1);
    enter = std::max(enter, t0);
    leave = std::min(leave, t1);
    if (enter >= leave) return false;
  }
  return true;
}

// Fewer than two corners make no leg, so such a path crosses nothing.
bool PathCrossesBox(const std::vector<Vec3>& corners, const NavMeshObstacle& box, float margin) {
  for (size_t i = 1; i < corners.size(); ++i) {
    if (SegmentCrossesBox(corners[i - 1], corners[i], box, margin)) return true;
  }
  return false;
}

float DistanceToBox(const Vec3& p, const NavMeshObstacle& box, float margin) {
  const Vec2 local = ToBoxFrame(p, box);
  // Negative while p is between the two sides, hence the clamp to 0. Beside a side only one term
  // is left; off a corner both are, and hypot gives the diagonal distance.
  const float dx = std::max(std::abs(local.x) - box.halfExtents.x - margin, 0.0f);
  const float dz = std::max(std::abs(local.y) - box.halfExtents.z - margin, 0.0f);
  return std::hypot(dx, dz);
}

}  // namespace testing_support
