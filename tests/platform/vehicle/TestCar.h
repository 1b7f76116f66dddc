#pragma once
// A plain 1200 kg rear-driven saloon for the vehicle package's tests, its
// tuning independent of the game's prefabs.

#include <string>

#include "platform/core/Math.h"
#include "platform/vehicle/VehicleController.h"
#include "tests/support/Harness.h"

namespace testing_support {

// Built at the origin where the runtime puts new objects.
platform::GameObject& BuildTestCar(platform::Runtime& runtime, const std::string& name = "Car");

// Built awake and at rest, standing on the ground at `position`, heading
// `yaw` degrees (0 is +Z).
platform::VehicleController& AddTestCar(Harness& h, const platform::Vec3& position, float yaw,
                                        const std::string& name = "Car");

}  // namespace testing_support
