// Player input: press edges belong to the frame that sees them, the driving
// axes ease on the keyboard and take virtual values from touch controls.

#include <gtest/gtest.h>

#include "platform/input/Input.h"
#include "tests/support/Harness.h"

namespace {

using platform::Input;
using platform::Key;
using testing_support::Harness;

// No frame runs in this constructor, so a test that needs a past frame has to run it itself. h
// comes before input because input is built from h.runtime.
struct InputFixture : ::testing::Test {
  InputFixture() : input(h.runtime.AddModule<Input>(h.runtime)) {}
  Harness h;
  Input& input;
};

// SetKey between frames shows up as an edge in the next frame. The edge lasts that one frame,
// while GetKey stays true until the release has been seen.
TEST_F(InputFixture, APressIsDownForExactlyTheNextFrameAndHeldUntilReleased) {
  h.RunFrames(1);
  input.SetKey(Key::Space, true);
  EXPECT_FALSE(input.GetKeyDown(Key::Space)) << "the current frame has already been seen";
  h.RunFrames(1);
  EXPECT_TRUE(input.GetKeyDown(Key::Space));
  EXPECT_TRUE(input.GetKey(Key::Space));
  h.RunFrames(1);
  EXPECT_FALSE(input.GetKeyDown(Key::Space));
  EXPECT_TRUE(input.GetKey(Key::Space));
  input.SetKey(Key::Space, false);
  h.RunFrames(1);
  EXPECT_TRUE(input.GetKeyUp(Key::Space));
  EXPECT_FALSE(input.GetKey(Key::Space));

  input.SetPointer({100, 200}, true);
  h.RunFrames(1);
  EXPECT_TRUE(input.GetPointerDown());
  EXPECT_EQ(input.pointerPosition(), platform::Vec2(100, 200));
}

TEST_F(InputFixture, KeyboardAxesEaseTowardsTheirTargetAndSnapThroughZero) {
  input.SetKey(Key::Right, true);
  EXPECT_FLOAT_EQ(input.GetAxisRaw("Horizontal"), 1.0f);
  h.RunFrames(5);  // 0.1 s at 3 per second
  EXPECT_NEAR(input.GetAxis("Horizontal"), 0.3f, 1e-5f);
  // Another 0.4 s at 3 per second would add 1.2, more than the 0.7 still missing, so the axis
  // stops at its target of 1.
  h.RunFrames(20);
  EXPECT_FLOAT_EQ(input.GetAxis("Horizontal"), 1.0f);

  input.SetKey(Key::Right, false);
  input.SetKey(Key::A, true);
  // One frame of 0.02 s moves the axis by 0.06. Easing down from 1 would give 0.94; the value
  // jumps to zero first and so reaches -0.06.
  h.RunFrames(1);
  EXPECT_NEAR(input.GetAxis("Horizontal"), -0.06f, 1e-5f) << "a reversal starts from zero";

  input.SetKey(Key::A, false);
  h.RunFrames(50);
  EXPECT_FLOAT_EQ(input.GetAxis("Horizontal"), 0.0f);
}

TEST_F(InputFixture, VirtualAxesAddToTheKeyboardAndAreClamped) {
  input.SetVirtualAxis("Vertical", 0.5f);
  EXPECT_FLOAT_EQ(input.GetAxis("Vertical"), 0.5f);
  input.SetKey(Key::W, true);
  EXPECT_FLOAT_EQ(input.GetAxisRaw("Vertical"), 1.0f);
  // The virtual value is limited to -1 before it is added: W gives 1, and 1 - 1 is 0. Limiting
  // just the sum would give -1.
  input.SetVirtualAxis("Vertical", -4.0f);
  EXPECT_FLOAT_EQ(input.GetAxisRaw("Vertical"), 0.0f);

  input.ReleaseAll();
  // Zero here needs both inputs released: the virtual value alone would give -1, and W alone would
  // give 1.
  EXPECT_FLOAT_EQ(input.GetAxisRaw("Vertical"), 0.0f);
  EXPECT_FALSE(input.GetKey(Key::W));

  input.SetVirtualAxis("Sideways", 1.0f);
  EXPECT_FLOAT_EQ(input.GetAxis("Sideways"), 0.0f);
  // The unknown name is used twice, once to set and once to read, but gives one error line. The
  // read returns 0.
  EXPECT_EQ(h.log->ErrorLines(), std::vector<std::string>{"Unknown input axis \"Sideways\""});
}

}  // namespace
