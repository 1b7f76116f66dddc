#pragma once
// A planned route over the navigation mesh.

#include <vector>

#include "platform/core/Math.h"

namespace platform {

struct NavMeshPath {
  // Where the route turns, from the start to the end, both included; the
  // points lie on the mesh. Empty when there is no route.
  std::vector<Vec3> corners;
};

}  // namespace platform
