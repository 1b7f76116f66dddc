#include "scenes/vehicles/CarBuilder.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "platform/core/Runtime.h"
#include "platform/log/Log.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MeshRenderer.h"
#include "platform/vehicle/WheelCollider.h"
#include "scenes/GameLayers.h"

namespace game {
namespace {

using platform::GameObject;
using platform::Material;
using platform::Mesh;
using platform::Runtime;
using platform::Vec3;

GameObject& AddPart(Runtime& runtime, GameObject& parent, const char* name, const Vec3& position) {
  GameObject& part = runtime.CreateObject(name, &parent.transform());
  part.SetLayer(layers::kVehicle);
  part.transform().SetLocalPosition(position);
  return part;
}

std::shared_ptr<Material> FirstOf(const std::vector<std::shared_ptr<Material>>& list,
                                  const CarSpec& spec, const char* kind) {
  if (!list.empty()) return list.front();
  platform::log::Error(std::string("The ") + spec.name + " has no " + kind +
                       " material; it is drawn with the default one");
  return std::make_shared<Material>();
}

// The boxes of the body have no wheel arches: the tyre is drawn far enough
// along its axle that its outer face stands out of the body's side, where
// the physics' track alone would hide it inside. Drawing only; the wheel's
// contact stays where the track puts it.
constexpr float kTyreOutside = 0.05f;  // m of tyre beyond the body's side
constexpr int kTyreSegments = 16;

float TyreStandOut(const CarSpec& spec, float x) {
  const float outerFace = std::abs(x) + spec.wheelWidth * 0.5f;
  const float shift = std::max(0.0f, spec.bodySize.x * 0.5f + kTyreOutside - outerFace);
  return x < 0.0f ? -shift : shift;
}

platform::WheelCollider& AddWheel(Runtime& runtime, GameObject& root, const CarSpec& spec,
                                  const char* name, float x, float z,
                                  const std::shared_ptr<Material>& rim) {
  // The mount is where the wheel's centre is with the suspension fully up;
  // at rest it hangs half its travel lower, its tyre on the ground.
  const float restDrop = spec.suspensionDistance * 0.5f;
  GameObject& mount = AddPart(runtime, root, name, Vec3(x, spec.wheelRadius + restDrop, z));
  auto& wheel = mount.AddComponent<platform::WheelCollider>();
  wheel.radius = spec.wheelRadius;
  wheel.suspensionDistance = spec.suspensionDistance;
  wheel.forceAppPointDistance = spec.forceAppPointDistance;
  wheel.suspensionSpring.spring = spec.spring;
  wheel.suspensionSpring.damper = spec.damper;
  wheel.suspensionSpring.targetPosition = 0.5f;
  wheel.forwardFrictionStiffness = spec.forwardStiffness;
  wheel.sidewaysFrictionStiffness = spec.sidewaysStiffness;
  GameObject& model = AddPart(runtime, mount, "Model", Vec3(0.0f, -restDrop, 0.0f));
  auto& renderer = model.AddComponent<platform::MeshRenderer>();
  auto tyre = std::make_shared<Mesh>(std::string(spec.name) + " " + name);
  tyre->AddCylinder(spec.wheelRadius, spec.wheelWidth, kTyreSegments,
                    Vec3(TyreStandOut(spec, x), 0.0f, 0.0f), platform::Euler(0.0f, 0.0f, 90.0f));
  renderer.mesh = tyre;
  renderer.materials = {rim};
  return wheel;
}

}  // namespace

VehicleMaterials MakeVehicleMaterials(const CarSpec& spec) {
  const std::string name = spec.name;
  auto texture = std::make_shared<Material>(name + " livery", platform::Color::white);
  texture->SetFloat("_Glossiness", 0.6f);
  return VehicleMaterials{{std::make_shared<Material>(name + " paint", spec.bodyColour)},
                          {texture},
                          {std::make_shared<Material>(name + " rims", spec.rimColour)}};
}

GameObject& BuildCar(Runtime& runtime, const CarSpec& spec, const VehicleMaterials& materials) {
  const auto paint = FirstOf(materials.bodyColorMaterials, spec, "body colour");
  const auto livery = FirstOf(materials.bodyTextureMaterials, spec, "body texture");
  const auto rims = FirstOf(materials.rimMaterials, spec, "rim");

  GameObject& root = runtime.CreateObject(spec.name);
  root.SetLayer(layers::kVehicle);
  auto& body = root.AddComponent<platform::Rigidbody>();
  body.mass = spec.mass;
  body.drag = spec.drag;

  const Vec3 lower(0.0f, spec.groundClearance + spec.bodySize.y * 0.5f, 0.0f);
  const Vec3 cabin(0.0f, spec.groundClearance + spec.bodySize.y + spec.cabinSize.y * 0.5f,
                   spec.cabinOffset);
  AddPart(runtime, root, "Chassis", lower).AddComponent<platform::BoxCollider>().size =
      spec.bodySize;
  AddPart(runtime, root, "Cabin", cabin).AddComponent<platform::BoxCollider>().size =
      spec.cabinSize;

  GameObject& shell = AddPart(runtime, root, "Body", Vec3(0.0f));
  auto mesh = std::make_shared<Mesh>(std::string(spec.name) + " body");
  mesh->AddBox(spec.bodySize, lower);
  mesh->AddBox(spec.cabinSize, cabin);
  auto& renderer = shell.AddComponent<platform::MeshRenderer>();
  renderer.mesh = mesh;
  renderer.materials = {paint, livery};

  GameObject& centre = AddPart(runtime, root, "CentreOfMass",
                               Vec3(0.0f, spec.centreOfMassHeight, spec.centreOfMassOffset));

  auto& car = root.AddComponent<platform::VehicleController>();
  car.rigidbody = &body;
  car.centerOfMass = &centre;
  const float x = spec.track * 0.5f;
  const float z = spec.wheelbase * 0.5f;
  car.frontLeftWheel = &AddWheel(runtime, root, spec, "FrontLeftWheel", -x, z, rims);
  car.frontRightWheel = &AddWheel(runtime, root, spec, "FrontRightWheel", x, z, rims);
  car.rearLeftWheel = &AddWheel(runtime, root, spec, "RearLeftWheel", -x, -z, rims);
  car.rearRightWheel = &AddWheel(runtime, root, spec, "RearRightWheel", x, -z, rims);
  car.driveType = spec.drive;
  car.maximumSpeed = spec.maximumSpeed;
  car.maxEngineTorque = spec.maxEngineTorque;
  car.maxEngineRPM = spec.maxEngineRPM;
  car.brakeTorque = spec.brakeTorque;
  car.downForce = spec.downForce;
  car.steerAngle = spec.steerAngle;
  car.highSpeedSteerAngle = spec.highSpeedSteerAngle;
  return root;
}

void TagCar(platform::GameObject& car, std::string_view tag) {
  car.SetTag(tag);
  for (platform::Collider* collider : car.GetComponentsInChildren<platform::Collider>(true)) {
    collider->gameObject().SetTag(tag);
  }
}

}  // namespace game
