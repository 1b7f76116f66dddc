#pragma once
// The town map with everything a vehicle needs (physics, navigation, input,
// the vehicle package's modules), and the places on it tests drive.

#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/nav/NavMesh.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleSceneManager.h"
#include "platform/vehicle/VehicleSettings.h"
#include "tests/support/Harness.h"

namespace testing_support {

class TownDrive {
 public:
  TownDrive();

  // Places a vehicle root (built at rest on the origin) at `position`,
  // heading `yaw` degrees (0 is +Z).
  static void Place(platform::GameObject& vehicle, const platform::Vec3& position, float yaw);

  // A waypoint container round `corners` (a closed loop): each corner and
  // the midpoint after it, in order.
  platform::GameObject& AddLoopRoute(const std::vector<platform::Vec3>& corners);

  // The right-hand lane of the north-south road through the town's middle,
  // heading north, with about 290 m of straight road ahead.
  static platform::Vec3 StraightStart();

  // A flat 600 x 600 m pad of road beside the town, for manoeuvres that need
  // more room than a street; returns its south end, facing north.
  platform::Vec3 AddSkidPad();

  // Whether a point (seen from above) stands on one of the town's blocks.
  static bool OnBlock(const platform::Vec3& p);

  Harness h;
  platform::PhysicsWorld& physics;
  platform::NavMesh& nav;
  platform::Input& input;
  platform::VehicleSettings& settings;
  platform::VehicleSceneManager& scene;
};

}  // namespace testing_support
