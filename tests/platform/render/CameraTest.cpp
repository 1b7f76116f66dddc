// The main camera is the first enabled camera tagged "MainCamera"; cull
// distances of 0 mean the far plane.

#include <gtest/gtest.h>

#include <vector>

#include "platform/core/Runtime.h"
#include "platform/render/Camera.h"
#include "tests/support/Harness.h"

namespace {

using platform::Camera;
using platform::GameObject;
using testing_support::Harness;

// Checks the camera queries through a fresh Harness in each test. MakeCamera gives an object its
// tag before adding the Camera, so the camera is already tagged when it is first enabled.
// Camera::main() and Camera::allCameras() take no runtime argument, so the tests also check that a
// finished Harness leaves nothing in them. The cull distance test then works on one camera's
// public fields.
Camera& MakeCamera(Harness& h, const char* name, bool mainTag) {
  GameObject& o = h.Create(name);
  if (mainTag) o.SetTag("MainCamera");
  return o.AddComponent<Camera>();
}

TEST(Camera, MainIsTheFirstEnabledCameraTaggedMainCamera) {
  Harness h;
  EXPECT_EQ(Camera::main(), nullptr);
  Camera& minimap = MakeCamera(h, "Minimap", false);
  EXPECT_EQ(Camera::main(), nullptr) << "untagged cameras are not main";

  Camera& action = MakeCamera(h, "ActionCam", true);
  action.SetEnabled(false);
  Camera& chase = MakeCamera(h, "ChaseCam", true);
  Camera& spare = MakeCamera(h, "Spare", true);
  EXPECT_EQ(Camera::main(), &chase) << "a disabled camera is not main";

  // Re-enabling puts the action camera at the back: the order goes from minimap, chase, spare to
  // minimap, chase, spare, action. The steps below remove the front tagged camera one at a time.
  action.SetEnabled(true);
  EXPECT_EQ(Camera::main(), &chase) << "the one enabled first stays main";
  chase.gameObject().SetActive(false);
  EXPECT_EQ(Camera::main(), &spare) << "enabled before the action camera came back";
  h.runtime.Destroy(&spare.gameObject());
  EXPECT_EQ(Camera::main(), &action);
  action.gameObject().SetTag("Untagged");
  EXPECT_EQ(Camera::main(), nullptr);
  // Losing the tag ends being main but not being listed; chase is inactive and spare destroyed, so
  // those two are gone.
  EXPECT_EQ(Camera::allCameras(), (std::vector<Camera*>{&minimap, &action}));
}

TEST(Camera, NothingIsLeftOverFromAnEarlierRuntime) {
  {
    Harness h;
    MakeCamera(h, "Main", true);
    ASSERT_NE(Camera::main(), nullptr);
  }
  Harness fresh;
  EXPECT_EQ(Camera::main(), nullptr);
  EXPECT_TRUE(Camera::allCameras().empty());
}

TEST(Camera, CullDistancesOfZeroMeanTheFarPlane) {
  Harness h;
  Camera& camera = MakeCamera(h, "Main", true);
  camera.farClipPlane = 850.0f;
  for (int layer = 0; layer < Camera::kLayerCount; ++layer) {
    EXPECT_FLOAT_EQ(camera.CullDistance(layer), 850.0f) << "layer " << layer;
  }
  // One value on each side of the limits: 120 is used as it is, 2000 is cut to the far plane's
  // 850, and a negative one counts like 0.
  camera.layerCullDistances[9] = 120.0f;
  camera.layerCullDistances[10] = 2000.0f;
  camera.layerCullDistances[11] = -5.0f;
  EXPECT_FLOAT_EQ(camera.CullDistance(9), 120.0f);
  EXPECT_FLOAT_EQ(camera.CullDistance(10), 850.0f) << "never past the far plane";
  EXPECT_FLOAT_EQ(camera.CullDistance(11), 850.0f);
  EXPECT_FLOAT_EQ(camera.CullDistance(32), 850.0f) << "an unknown layer";
  camera.farClipPlane = 100.0f;
  EXPECT_FLOAT_EQ(camera.CullDistance(0), 100.0f) << "0 follows the far plane";
}

}  // namespace
