#pragma once
// Waypoint routes for the self-driving and traffic tests.

#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "tests/support/Harness.h"

namespace testing_support {

// A "Route" whose children "Waypoint 0", "Waypoint 1", ... stand at `points`
// in order, each facing +Z.
inline platform::GameObject& AddRoute(Harness& h, const std::vector<platform::Vec3>& points) {
  platform::GameObject& route = h.Create("Route");
  for (size_t k = 0; k < points.size(); ++k) {
    h.Create("Waypoint " + std::to_string(k), &route.transform())
        .transform()
        .SetPosition(points[k]);
  }
  return route;
}

}  // namespace testing_support
