#pragma once
// Small drivable layouts for navigation tests, and the check that a route
// keeps a car's radius off an obstacle.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/nav/NavMeshBuildInput.h"

namespace testing_support {

// A flat square of `size` metres centred on the origin at height 0.
platform::NavMeshBuildInput Plane(float size);
// A 100 x 100 m plane with a 20 x 20 m block, 5 m tall, in its middle.
platform::NavMeshBuildInput PlaneWithBlock();
inline constexpr platform::NavMeshObstacle kBlock{{0.0f, 2.5f, 0.0f}, {10.0f, 2.5f, 10.0f}, 0.0f};

// Whether the segment a-b passes through the obstacle's footprint grown by
// `margin` on every side (seen from above).
bool SegmentCrossesBox(const platform::Vec3& a, const platform::Vec3& b,
                       const platform::NavMeshObstacle& box, float margin);
bool PathCrossesBox(const std::vector<platform::Vec3>& corners,
                    const platform::NavMeshObstacle& box, float margin);
// Distance from p to the footprint grown by `margin`, seen from above; 0 inside.
float DistanceToBox(const platform::Vec3& p, const platform::NavMeshObstacle& box, float margin);

// Names each case of a parameterised test after its `name` field.
struct CaseName {
  template <class Case>
  std::string operator()(const ::testing::TestParamInfo<Case>& info) const {
    return info.param.name;
  }
};

}  // namespace testing_support
