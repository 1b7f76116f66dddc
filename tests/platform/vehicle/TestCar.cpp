/*
 * Assembles a drivable car from code: a root with the rigidbody and the controller, and children
 * for the chassis box, the centre of mass and the four wheel mounts. BuildTestCar creates and
 * wires the parts and leaves the root where the runtime puts it. AddTestCar calls it inside a
 * build scope and then moves the root, so parts and position are in place together. The controller
 * builds its gears from its tuning when it wakes, so the tuning has to be set before that.
 */
#include "tests/platform/vehicle/TestCar.h"

#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/vehicle/WheelCollider.h"
#include "scenes/GameLayers.h"

namespace testing_support {

using platform::GameObject;
using platform::Vec3;
using platform::VehicleController;
using platform::WheelCollider;

GameObject& BuildTestCar(platform::Runtime& runtime, const std::string& name) {
  GameObject& root = runtime.CreateObject(name);
  root.SetLayer(game::layers::kVehicle);
  auto& body = root.AddComponent<platform::Rigidbody>();
  body.mass = 1200.0f;
  body.drag = 0.05f;

  GameObject& chassis = runtime.CreateObject("Chassis", &root.transform());
  chassis.SetLayer(game::layers::kVehicle);
  chassis.transform().SetLocalPosition(Vec3(0, 0.6f, 0));
  // Centred at 0.6 and 0.55 high, the box reaches from 0.325 to 0.875 above the root's origin,
  // which keeps the body clear of the ground.
  chassis.AddComponent<platform::BoxCollider>().size = Vec3(1.8f, 0.55f, 4.3f);

  GameObject& centre = runtime.CreateObject("CentreOfMass", &root.transform());
  centre.transform().SetLocalPosition(Vec3(0, 0.45f, 0.1f));

  auto& car = root.AddComponent<VehicleController>();
  car.centerOfMass = &centre;
  // Returns a pointer to the collider on the new mount, which the controller keeps as its wheel.
  // Positive x is right and positive z is front.
  auto wheel = [&](const char* wheelName, float x, float z) {
    GameObject& mount = runtime.CreateObject(wheelName, &root.transform());
    mount.SetLayer(game::layers::kVehicle);
    mount.transform().SetLocalPosition(Vec3(x, 0.44f, z));
    auto& w = mount.AddComponent<WheelCollider>();
    w.radius = 0.34f;
    w.forceAppPointDistance = 0.25f;
    runtime.CreateObject("Model", &mount.transform());
    return &w;
  };
  car.frontLeftWheel = wheel("FrontLeft", -0.8f, 1.35f);
  car.frontRightWheel = wheel("FrontRight", 0.8f, 1.35f);
  car.rearLeftWheel = wheel("RearLeft", -0.8f, -1.35f);
  car.rearRightWheel = wheel("RearRight", 0.8f, -1.35f);
  car.maximumSpeed = 170.0f;
  car.maxEngineTorque = 320.0f;
  car.maxEngineRPM = 7000.0f;
  car.brakeTorque = 2500.0f;
  return root;
}

VehicleController& AddTestCar(Harness& h, const Vec3& position, float yaw,
                              const std::string& name) {
  platform::Runtime::BuildScope build(h.runtime);
  GameObject& root = BuildTestCar(h.runtime, name);
  root.transform().SetPositionAndRotation(position, platform::Euler(0, yaw, 0));
  // The pointer can be followed unchecked because BuildTestCar adds the controller to this very
  // root.
  return *root.GetComponent<VehicleController>();
}

}  // namespace testing_support
