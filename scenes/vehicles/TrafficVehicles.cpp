/*
 * Defines the traffic specs and builds simple vehicles from them: a rigid body, one collision box,
 * a body model, lights and four tyre models steered by MySimpleWpSystem. MakeTrafficLook turns a
 * spec into meshes and materials once, and BuildTrafficVehicle can then use that look for many
 * vehicles. The same spec should go to both calls, since the look fixes the visible shape while
 * the builder sizes the collider, lights and tyre positions. Heights are worked out from the road
 * and then lowered by kTrafficPivotHeight, because the vehicle's origin sits that far above it.
 */
#include "scenes/vehicles/TrafficVehicles.h"

#include <string>
#include <utility>

#include "ai/traffic/MySimpleWpSystem.h"
#include "platform/core/Runtime.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MeshRenderer.h"
#include "scenes/GameLayers.h"
#include "scenes/vehicles/CarLights.h"

namespace game {
namespace {

using platform::GameObject;
using platform::Runtime;
using platform::Vec3;

// The mesh and material are shared, not copied, so changing either one changes every part that
// uses it.
GameObject& AddModel(Runtime& runtime, GameObject& parent, const char* name, const Vec3& position,
                     const std::shared_ptr<platform::Mesh>& mesh,
                     const std::shared_ptr<platform::Material>& material) {
  GameObject& part = runtime.CreateObject(name, &parent.transform());
  part.SetLayer(layers::kVehicle);
  part.transform().SetLocalPosition(position);
  auto& renderer = part.AddComponent<platform::MeshRenderer>();
  renderer.mesh = mesh;
  renderer.materials = {material};
  return part;
}

// Measured from the road, not from the origin. The van gives 0.3 + 1.2 + 0.7 = 2.2 m; the bus,
// having no cabin, 0.35 + 2.6 = 2.95 m.
float RoofHeight(const TrafficSpec& spec) {
  return spec.groundClearance + spec.bodySize.y + spec.cabinSize.y;
}

}  // namespace

// Everything but the name and colour is the TrafficSpec default, so changing those defaults
// reshapes the sedan.
const TrafficSpec kTrafficSedan{.name = "Traffic Sedan", .colour = {0.2f, 0.35f, 0.7f, 1.0f}};

const TrafficSpec kTrafficHatch{.name = "Traffic Hatch",
                                .bodySize = {1.7f, 0.6f, 3.8f},
                                .cabinSize = {1.55f, 0.55f, 2.0f},
                                .cabinOffset = -0.3f,
                                .wheelRadius = 0.3f,
                                .wheelWidth = 0.2f,
                                .track = 1.5f,
                                .wheelbase = 2.4f,
                                .colour = {0.9f, 0.75f, 0.15f, 1.0f}};

const TrafficSpec kTrafficVan{.name = "Traffic Van",
                              .bodySize = {2.0f, 1.2f, 5.0f},
                              .cabinSize = {1.9f, 0.7f, 3.6f},
                              .cabinOffset = -0.6f,
                              .groundClearance = 0.3f,
                              .wheelRadius = 0.36f,
                              .wheelWidth = 0.24f,
                              .track = 1.7f,
                              .wheelbase = 3.2f,
                              .colour = {0.92f, 0.92f, 0.9f, 1.0f}};

// The zero cabin height marks a vehicle that is a single box: the look then adds no cabin and the
// roof is the top of the body.
const TrafficSpec kTrafficBus{.name = "Traffic Bus",
                              .bodySize = {2.5f, 2.6f, 11.0f},
                              .cabinSize = {0.0f, 0.0f, 0.0f},
                              .cabinOffset = 0.0f,
                              .groundClearance = 0.35f,
                              .wheelRadius = 0.5f,
                              .wheelWidth = 0.3f,
                              .track = 2.1f,
                              .wheelbase = 6.0f,
                              .colour = {0.15f, 0.55f, 0.3f, 1.0f}};

// Made apart from the looks so that one tyre material can be passed to several of them.
std::shared_ptr<platform::Material> MakeTrafficTyreMaterial() {
  return std::make_shared<platform::Material>("Traffic tyres",
                                              platform::Color{0.08f, 0.08f, 0.08f, 1.0f});
}

TrafficLook MakeTrafficLook(const TrafficSpec& spec, std::shared_ptr<platform::Material> tyres) {
  const std::string name = spec.name;
  // In the vehicle's frame, the origin kTrafficPivotHeight above the road.
  const float ground = -kTrafficPivotHeight;
  auto body = std::make_shared<platform::Mesh>(name + " body");
  body->AddBox(spec.bodySize,
               Vec3(0.0f, ground + spec.groundClearance + spec.bodySize.y * 0.5f, 0.0f));
  // Skips the second box for the bus, which would otherwise have an empty one in its mesh.
  if (spec.cabinSize.y > 0.0f) {
    body->AddBox(
        spec.cabinSize,
        Vec3(0.0f, ground + spec.groundClearance + spec.bodySize.y + spec.cabinSize.y * 0.5f,
             spec.cabinOffset));
  }
  // A wheel is a box, as wide as the tyre and one diameter in height and length: 0.24 by 0.72 by
  // 0.72 m for the van.
  const float diameter = 2.0f * spec.wheelRadius;
  return TrafficLook{
      std::move(body), platform::Mesh::Box(Vec3(spec.wheelWidth, diameter, diameter)),
      std::make_shared<platform::Material>(name + " paint", spec.colour), std::move(tyres)};
}

GameObject& BuildTrafficVehicle(Runtime& runtime, const TrafficSpec& spec,
                                const TrafficLook& look) {
  GameObject& root = runtime.CreateObject(spec.name);
  root.SetLayer(layers::kVehicle);
  // The component steers it; knocks move it but never tip it over.
  root.AddComponent<platform::Rigidbody>().constraints =
      platform::RigidbodyConstraints::FreezeRotation;
  // One box from the road to the roof: it carries the vehicle as the wheels
  // would, the wheels being models only.
  auto& box = root.AddComponent<platform::BoxCollider>();
  // The box spans road to roof. For the van it is 2.2 m tall with its centre 1.1 m above the road,
  // which puts its underside exactly at road level.
  const float roof = RoofHeight(spec);
  box.size = Vec3(spec.bodySize.x, roof, spec.bodySize.z);
  box.center = Vec3(0.0f, roof * 0.5f - kTrafficPivotHeight, 0.0f);
  // Placed at the origin because the mesh already holds its boxes at their heights in the
  // vehicle's frame.
  AddModel(runtime, root, "Body", Vec3(0.0f), look.body, look.paint);
  // The lights sit at the two ends of the body, 70% of the way up it: for the van 2.5 m ahead and
  // behind, and 0.3 + 0.84 = 1.14 m above the road.
  AddCarLights(runtime, root,
               LightPlacement{spec.bodySize.x, spec.bodySize.z * 0.5f, -spec.bodySize.z * 0.5f,
                              spec.groundClearance + spec.bodySize.y * 0.7f - kTrafficPivotHeight},
               layers::kVehicle);

  auto& traffic = root.AddComponent<MySimpleWpSystem>();
  const float x = spec.track * 0.5f;
  // One radius above the road, so the bottom of the tyre just touches it.
  const float y = spec.wheelRadius - kTrafficPivotHeight;
  // Half the wheelbase each way from the middle: the van's axles lie at 1.6 and -1.6 m.
  const float z = spec.wheelbase * 0.5f;
  traffic.frontTyre1 =
      &AddModel(runtime, root, "FrontLeftTyre", Vec3(-x, y, z), look.wheel, look.tyres);
  traffic.frontTyre2 =
      &AddModel(runtime, root, "FrontRightTyre", Vec3(x, y, z), look.wheel, look.tyres);
  traffic.rearTyre3 =
      &AddModel(runtime, root, "RearLeftTyre", Vec3(-x, y, -z), look.wheel, look.tyres);
  traffic.rearTyre4 =
      &AddModel(runtime, root, "RearRightTyre", Vec3(x, y, -z), look.wheel, look.tyres);
  traffic.tiresRotation = tiresRotationAxes::rotationAtX;
  traffic.hasTires = true;
  // It keeps its distance from every other car, the player's among them.
  traffic.aheadObjectsLayer = 1u << layers::kVehicle;
  // The distance from the origin to the front of the body, 2.5 m for the van and 5.5 m for the
  // bus.
  traffic.noseDistance = spec.bodySize.z * 0.5f;
  return root;
}

}  // namespace game
