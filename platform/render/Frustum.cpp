/*
 * Derives inward planes from sums and differences of matrix rows, then tests spheres by signed
 * distance to them.
 */
#include "platform/render/Frustum.h"

namespace platform {

Frustum::Frustum(const Mat4& m) {
  // glm indexes by column first, so these gather rows.
  const glm::vec4 rows[4] = {
      glm::vec4(m[0][0], m[1][0], m[2][0], m[3][0]), glm::vec4(m[0][1], m[1][1], m[2][1], m[3][1]),
      glm::vec4(m[0][2], m[1][2], m[2][2], m[3][2]), glm::vec4(m[0][3], m[1][3], m[2][3], m[3][3])};
  // A point is inside when -w <= x, y, z <= w.
  for (int axis = 0; axis < 3; ++axis) {
    // For x, -w <= x becomes row 3 + row 0 >= 0.
    planes_[static_cast<size_t>(axis * 2)] = rows[3] + rows[axis];
    planes_[static_cast<size_t>(axis * 2 + 1)] = rows[3] - rows[axis];
  }
  for (glm::vec4& plane : planes_) {
    const float length = glm::length(glm::vec3(plane));
    // Unit normals make the plane distance comparable with a radius in metres.
    if (length > 0.0f) plane /= length;
  }
}

bool Frustum::Intersects(const Vec3& centre, float radius) const {
  for (const glm::vec4& plane : planes_) {
    // A sphere outside near a corner can still pass, which costs only a needless draw.
    if (glm::dot(glm::vec3(plane), centre) + plane.w < -radius) return false;
  }
  return true;
}

}  // namespace platform
