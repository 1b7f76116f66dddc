#pragma once
// Traffic vehicles: plain bodies that MySimpleWpSystem pushes along waypoint
// routes, without the vehicle physics package. One rigid body with one box
// collider from the road to the roof, a body mesh, four wheel models that the
// component spins (and steers, at the front), and head and brake lights (the
// brake lights stay dim: nothing here brakes as a driver does). The scene
// gives each one its route, speed and end-of-route rule.
//
// The origin sits kTrafficPivotHeight above the road, the height the routes'
// waypoints are at, so a vehicle looks level along its route.

#include <memory>

#include "platform/core/Color.h"
#include "platform/core/Math.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"

namespace platform {
class GameObject;
class Runtime;
}  // namespace platform

namespace game {

inline constexpr float kTrafficPivotHeight = 0.3f;  // m above the road

// One kind's shape. Distances in metres; +Z forward.
struct TrafficSpec {
  const char* name = "Traffic Car";
  platform::Vec3 bodySize{1.8f, 0.6f, 4.3f};   // the lower box, from the ground clearance up
  platform::Vec3 cabinSize{1.6f, 0.5f, 2.2f};  // on the body; zero for none
  float cabinOffset = -0.2f;                   // cabin centre behind the body centre
  float groundClearance = 0.2f;
  float wheelRadius = 0.32f;
  float wheelWidth = 0.22f;
  float track = 1.55f;     // between the left and right wheel centres
  float wheelbase = 2.7f;  // between the axles
  platform::Color colour{0.8f, 0.8f, 0.8f, 1.0f};
};

extern const TrafficSpec kTrafficSedan;
extern const TrafficSpec kTrafficHatch;
extern const TrafficSpec kTrafficVan;
extern const TrafficSpec kTrafficBus;

// Meshes and materials of one kind, made once and shared by all its vehicles.
struct TrafficLook {
  std::shared_ptr<platform::Mesh> body;
  std::shared_ptr<platform::Mesh> wheel;
  std::shared_ptr<platform::Material> paint;
  std::shared_ptr<platform::Material> tyres;
};

TrafficLook MakeTrafficLook(const TrafficSpec& spec, std::shared_ptr<platform::Material> tyres);
std::shared_ptr<platform::Material> MakeTrafficTyreMaterial();

// At the origin, on the vehicle layer, with its MySimpleWpSystem's tyres set,
// hasTires on and an eye on the vehicle layer ahead; the caller places it and
// gives it a route.
platform::GameObject& BuildTrafficVehicle(platform::Runtime& runtime, const TrafficSpec& spec,
                                          const TrafficLook& look);

}  // namespace game
