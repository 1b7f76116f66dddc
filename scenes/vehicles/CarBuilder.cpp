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
#include "scenes/vehicles/CarLights.h"
#include "scenes/vehicles/VehicleSounds.h"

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
constexpr float kRimShare = 0.62f;      // of the tyre's radius
constexpr float kRimThickness = 0.02f;  // m the rim's disc stands out of the tyre's face
constexpr float kStripeShare = 0.28f;   // of the body's width, the livery's stripe
constexpr float kLayer = 0.01f;         // m a layer stands out of the face it lies on
constexpr float kGlassInset = 0.12f;    // share of a cabin face the frame round its glass takes

const platform::Color kGlassColour{0.06f, 0.08f, 0.11f, 1.0f};
const platform::Color kTyreColour{0.07f, 0.07f, 0.07f, 1.0f};
constexpr float kPaintGloss = 0.7f;
constexpr float kGlassGloss = 0.95f;
constexpr float kRimGloss = 0.5f;
constexpr float kLiveryGloss = 0.6f;

float TyreStandOut(const CarSpec& spec, float x) {
  const float outerFace = std::abs(x) + spec.wheelWidth * 0.5f;
  const float shift = std::max(0.0f, spec.bodySize.x * 0.5f + kTyreOutside - outerFace);
  return x < 0.0f ? -shift : shift;
}

// The car's materials, one of each kind.
struct Looks {
  std::shared_ptr<Material> paint, livery, glass, rims, tyres;
};

platform::WheelCollider& AddWheel(Runtime& runtime, GameObject& root, const CarSpec& spec,
                                  const char* name, float x, float z, const Looks& looks) {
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
  const float standOut = TyreStandOut(spec, x);
  const platform::Quat onAxle = platform::Euler(0.0f, 0.0f, 90.0f);
  auto& tyre = model.AddComponent<platform::MeshRenderer>();
  tyre.mesh = std::make_shared<Mesh>(std::string(spec.name) + " " + name);
  tyre.mesh->AddCylinder(spec.wheelRadius, spec.wheelWidth, kTyreSegments,
                         Vec3(standOut, 0.0f, 0.0f), onAxle);
  tyre.materials = {looks.tyres};
  // The rim: a disc on the tyre's outer face, a child so it turns with the wheel.
  const float outward = x < 0.0f ? -1.0f : 1.0f;
  GameObject& disc = AddPart(runtime, model, "Rim", Vec3(0.0f));
  auto& rimRenderer = disc.AddComponent<platform::MeshRenderer>();
  rimRenderer.mesh = std::make_shared<Mesh>(std::string(spec.name) + " " + name + " rim");
  rimRenderer.mesh->AddCylinder(
      spec.wheelRadius * kRimShare, kRimThickness, kTyreSegments,
      Vec3(standOut + outward * (spec.wheelWidth + kRimThickness) * 0.5f, 0.0f, 0.0f), onAxle);
  rimRenderer.materials = {looks.rims};
  return wheel;
}

// The body in three sub-meshes, for its paint, its livery and its glass:
// the lower box and the cabin; a stripe over the bonnet, the roof and the
// boot; the windscreen, the rear window and the side windows.
std::shared_ptr<Mesh> BodyMesh(const CarSpec& spec, const Vec3& lower, const Vec3& cabin) {
  auto mesh = std::make_shared<Mesh>(std::string(spec.name) + " body");
  mesh->AddBox(spec.bodySize, lower);
  mesh->AddBox(spec.cabinSize, cabin);
  mesh->BeginSubMesh();
  const float stripe = spec.bodySize.x * kStripeShare;
  mesh->AddBox(Vec3(stripe, kLayer, spec.bodySize.z),
               lower + Vec3(0.0f, (spec.bodySize.y + kLayer) * 0.5f, 0.0f));
  mesh->AddBox(Vec3(stripe, kLayer, spec.cabinSize.z),
               cabin + Vec3(0.0f, (spec.cabinSize.y + kLayer) * 0.5f, 0.0f));
  mesh->BeginSubMesh();
  const Vec3 c = spec.cabinSize;
  const float frame = 1.0f - kGlassInset * 2.0f;
  for (float end : {-1.0f, 1.0f}) {
    mesh->AddBox(Vec3(c.x * frame, c.y * frame, kLayer),
                 cabin + Vec3(0.0f, 0.0f, end * (c.z + kLayer) * 0.5f));
    mesh->AddBox(Vec3(kLayer, c.y * frame, c.z * frame),
                 cabin + Vec3(end * (c.x + kLayer) * 0.5f, 0.0f, 0.0f));
  }
  return mesh;
}

}  // namespace

VehicleMaterials MakeVehicleMaterials(const CarSpec& spec) {
  const std::string name = spec.name;
  auto glossy = [](const std::string& label, const platform::Color& colour, float gloss) {
    auto material = std::make_shared<Material>(label, colour);
    material->SetFloat(Material::kGlossiness, gloss);
    return material;
  };
  return VehicleMaterials{{glossy(name + " paint", spec.bodyColour, kPaintGloss)},
                          {glossy(name + " livery", platform::Color::white, kLiveryGloss)},
                          {glossy(name + " rims", spec.rimColour, kRimGloss)}};
}

GameObject& BuildCar(Runtime& runtime, const CarSpec& spec, const VehicleMaterials& materials) {
  Looks looks{FirstOf(materials.bodyColorMaterials, spec, "body colour"),
              FirstOf(materials.bodyTextureMaterials, spec, "body texture"),
              std::make_shared<Material>(std::string(spec.name) + " glass", kGlassColour),
              FirstOf(materials.rimMaterials, spec, "rim"),
              std::make_shared<Material>(std::string(spec.name) + " tyres", kTyreColour)};
  looks.glass->SetFloat(Material::kGlossiness, kGlassGloss);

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
  auto& renderer = shell.AddComponent<platform::MeshRenderer>();
  renderer.mesh = BodyMesh(spec, lower, cabin);
  renderer.materials = {looks.paint, looks.livery, looks.glass};

  GameObject& centre = AddPart(runtime, root, "CentreOfMass",
                               Vec3(0.0f, spec.centreOfMassHeight, spec.centreOfMassOffset));

  auto& car = root.AddComponent<platform::VehicleController>();
  car.rigidbody = &body;
  car.centerOfMass = &centre;
  const float x = spec.track * 0.5f;
  const float z = spec.wheelbase * 0.5f;
  car.frontLeftWheel = &AddWheel(runtime, root, spec, "FrontLeftWheel", -x, z, looks);
  car.frontRightWheel = &AddWheel(runtime, root, spec, "FrontRightWheel", x, z, looks);
  car.rearLeftWheel = &AddWheel(runtime, root, spec, "RearLeftWheel", -x, -z, looks);
  car.rearRightWheel = &AddWheel(runtime, root, spec, "RearRightWheel", x, -z, looks);
  car.driveType = spec.drive;
  car.maximumSpeed = spec.maximumSpeed;
  car.maxEngineTorque = spec.maxEngineTorque;
  car.maxEngineRPM = spec.maxEngineRPM;
  car.brakeTorque = spec.brakeTorque;
  car.downForce = spec.downForce;
  car.steerAngle = spec.steerAngle;
  car.highSpeedSteerAngle = spec.highSpeedSteerAngle;
  AddCarLights(runtime, root,
               LightPlacement{spec.bodySize.x, spec.bodySize.z * 0.5f, -spec.bodySize.z * 0.5f,
                              spec.groundClearance + spec.bodySize.y * 0.7f},
               layers::kVehicle);
  AddVehicleSounds(runtime, root);
  return root;
}

void TagCar(platform::GameObject& car, std::string_view tag) {
  car.SetTag(tag);
  for (platform::Collider* collider : car.GetComponentsInChildren<platform::Collider>(true)) {
    collider->gameObject().SetTag(tag);
  }
}

}  // namespace game
