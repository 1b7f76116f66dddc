// Constant motion on scaled frame time.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Runtime.h"
#include "tests/support/Harness.h"
#include "world/Movement.h"

namespace {

using platform::Vec3;

// Each case runs 100 frames, and the velocity is (2, 0, -1), so the 2 s of the first case end at x
// = 1 + 2 * 2 = 5 and z = 3 - 2 = 1. At scale 0 the mover must still be at (1, 2, 3).
TEST(Movement, MovesByItsVelocityTimesTheScaledFrameTime) {
  struct Case {
    float frameSeconds;
    float timeScale;
    float expectedSeconds;  // game time that passed in 100 frames
  };
  for (const Case& c : std::vector<Case>{
           {0.02f, 1.0f, 2.0f}, {0.01f, 1.0f, 1.0f}, {0.02f, 0.5f, 1.0f}, {0.02f, 0.0f, 0.0f}}) {
    SCOPED_TRACE(std::to_string(c.frameSeconds) + " s frames at scale " +
                 std::to_string(c.timeScale));
    testing_support::Harness h;
    h.frameSeconds = c.frameSeconds;
    h.runtime.clock().timeScale = c.timeScale;
    platform::GameObject& mover = h.Create("Mover");
    mover.transform().SetPosition(Vec3(1, 2, 3));
    mover.AddComponent<game::Movement>().movementVector = Vec3(2, 0, -1);
    h.RunFrames(100);
    const Vec3 p = mover.transform().position();
    EXPECT_NEAR(1.0f + 2.0f * c.expectedSeconds, p.x, 1e-3f);
    EXPECT_NEAR(2.0f, p.y, 1e-5f);
    EXPECT_NEAR(3.0f - c.expectedSeconds, p.z, 1e-3f);
  }
}

TEST(Movement, MovesInWorldSpaceUnderARotatedParent) {
  testing_support::Harness h;
  platform::GameObject& parent = h.Create("Parent");
  parent.transform().SetEulerAngles(Vec3(0, 90, 0));  // its forward is world +X
  platform::GameObject& mover = h.Create("Mover", &parent.transform());
  mover.AddComponent<game::Movement>().movementVector = Vec3(0, 0, 1);
  // At one unit a second, 50 frames make the expected 1 only with the harness's own frame time at
  // 0.02 s. A move along the parent's axes would end at x = 1 and z = 0, and so fail both checks.
  h.RunFrames(50);
  const Vec3 p = mover.transform().position();
  EXPECT_NEAR(0.0f, p.x, 1e-3f);
  EXPECT_NEAR(1.0f, p.z, 1e-3f);
}

}  // namespace
