// Culling volumes: a sphere is dropped only when it lies wholly outside one
// plane of the view, so objects straddling an edge still draw.

#include <gtest/gtest.h>

#include "platform/render/Camera.h"
#include "platform/render/Frustum.h"

namespace {

using platform::Vec3;

TEST(Frustum, SpheresWhollyOutsideAPlaneAreDropped) {
  platform::Camera camera;  // 60 degrees, 0.3 to 1000 m
  const platform::Mat4 viewProjection =
      camera.ProjectionMatrix(1.0f) *
      platform::Camera::WorldToViewMatrix(Vec3(0.0f), platform::kQuatIdentity);
  const platform::Frustum frustum(viewProjection);
  struct Case {
    const char* where;
    Vec3 centre;
    float radius;
    bool seen;
  };
  const Case cases[] = {
      {"ahead", {0, 0, 10}, 1.0f, true},
      {"behind", {0, 0, -10}, 1.0f, false},
      {"behind, reaching past the near plane", {0, 0, -0.5f}, 1.0f, true},
      {"far right", {30, 0, 10}, 1.0f, false},
      {"straddling the right edge", {6.2f, 0, 10}, 1.0f, true},  // the edge is at x = 5.77
      {"above", {0, 30, 10}, 1.0f, false},
      {"past the far plane", {0, 0, 1002}, 1.0f, false},
      {"touching the far plane", {0, 0, 1000.5f}, 1.0f, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(frustum.Intersects(c.centre, c.radius), c.seen) << c.where;
  }
}

TEST(Frustum, TurnsWithTheCamera) {
  platform::Camera camera;
  const platform::Quat right = platform::Euler(0.0f, 90.0f, 0.0f);  // looking along +X
  const platform::Frustum frustum(camera.ProjectionMatrix(1.0f) *
                                  platform::Camera::WorldToViewMatrix(Vec3(0.0f), right));
  EXPECT_TRUE(frustum.Intersects(Vec3(10, 0, 0), 1.0f));
  EXPECT_FALSE(frustum.Intersects(Vec3(0, 0, 10), 1.0f));
  EXPECT_FALSE(frustum.Intersects(Vec3(-10, 0, 0), 1.0f));
}

}  // namespace
