#pragma once
// The six planes of a view volume, taken from its view-projection matrix
// (GL clip space), for culling objects by their bounding spheres.

#include <array>

#include "platform/core/Math.h"

namespace platform {

class Frustum {
 public:
  explicit Frustum(const Mat4& viewProjection);

  // False only when the sphere lies wholly outside one of the planes.
  bool Intersects(const Vec3& centre, float radius) const;

 private:
  std::array<glm::vec4, 6> planes_;  // normal inwards, w the offset
};

}  // namespace platform
