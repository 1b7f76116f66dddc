#pragma once
// Waypoint routes for the self-driving and traffic tests.

#include <algorithm>
#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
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

// Distance on the ground from p to the route through the parent's children;
// a loop's last leg leads back to its first waypoint.
inline float OffRoute(const platform::Vec3& p, const platform::GameObject& route, bool loop) {
  std::vector<platform::Vec3> points;
  for (const platform::Transform* child : route.transform().children()) {
    points.push_back(child->position());
  }
  const size_t legs = loop ? points.size() : points.size() - 1;
  float best = 1e9f;
  const platform::Vec3 at(p.x, 0.0f, p.z);
  for (size_t k = 0; k < legs; ++k) {
    platform::Vec3 a = points[k];
    platform::Vec3 b = points[(k + 1) % points.size()];
    a.y = b.y = 0.0f;
    const platform::Vec3 ab = b - a;
    const float t = platform::Clamp01(platform::Dot(at - a, ab) / platform::Dot(ab, ab));
    best = std::min(best, platform::Distance(at, a + ab * t));
  }
  return best;
}

}  // namespace testing_support
