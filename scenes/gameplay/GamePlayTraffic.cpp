// Traffic on the town's right-hand lanes, away from the roads the self-driving
// cars and the free-driving start use: three loops, a bus line that ends at
// its stop and a delivery van that vanishes at the end of its run and starts
// over. Traffic belongs to free driving: when a mission starts it is switched
// off, so it never stands on a start grid or in a race.

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "ads/GlobleEvents.h"
#include "ai/traffic/MySimpleWpSystem.h"
#include "platform/core/Runtime.h"
#include "platform/log/Log.h"
#include "scenes/gameplay/GamePlayParts.h"
#include "scenes/gameplay/LaneCourse.h"
#include "scenes/gameplay/RoadObjects.h"
#include "scenes/gameplay/SceneCalls.h"
#include "scenes/maps/TownLayout.h"
#include "scenes/vehicles/TrafficVehicles.h"

namespace game::scene {
namespace {

using platform::GameObject;
using platform::Runtime;
using platform::Transform;
using platform::Vec3;

constexpr float kWaypointGap = 37.0f;   // m, at most, between waypoints on a straight
constexpr float kCornerRadius = 10.0f;  // m, the bend each corner is rounded to
constexpr int kCornerSteps = 3;         // legs along a bend
constexpr float kDropHeight = 0.05f;    // m a vehicle is placed above its resting height
constexpr float kAccuracy = 4.0f;       // m; at town speeds a smaller radius can be circled
constexpr float kSettleFrom = 0.8f;     // m above the road, for a route that settles onto it
// 14 x 40 N on 80 kg beats the road's friction by 1.1 m/s²; the body's drag
// holds it near 5.5 m/s (20 km/h).
constexpr float kForcedSpeed = 14.0f;

struct Looks {
  TrafficLook sedan;
  TrafficLook hatch;
  TrafficLook van;
  TrafficLook bus;
};

// A route's waypoints, at most kWaypointGap apart along the given lane points.
// A loop's last leg leads back to its first point.
std::vector<Vec3> Waypoints(const std::vector<Vec3>& lane, bool loop) {
  std::vector<Vec3> points;
  const size_t legs = loop ? lane.size() : lane.size() - 1;
  for (size_t k = 0; k < legs; ++k) {
    const Vec3& from = lane[k];
    const Vec3& to = lane[(k + 1) % lane.size()];
    const int steps =
        std::max(1, static_cast<int>(std::ceil(platform::Distance(from, to) / kWaypointGap)));
    for (int s = 0; s < steps; ++s) {
      points.push_back(platform::Lerp(from, to, static_cast<float>(s) / static_cast<float>(steps)));
    }
  }
  if (!loop) points.push_back(lane.back());
  return points;
}

// The lane with each turn made a bend that starts and ends kCornerRadius from
// the corner; an open route keeps its two ends.
std::vector<Vec3> RoundCorners(const std::vector<Vec3>& lane, bool loop) {
  std::vector<Vec3> rounded;
  const size_t n = lane.size();
  for (size_t k = 0; k < n; ++k) {
    const Vec3& corner = lane[k];
    if (!loop && (k == 0 || k + 1 == n)) {
      rounded.push_back(corner);
      continue;
    }
    const Vec3 in = corner - platform::Normalized(corner - lane[(k + n - 1) % n]) * kCornerRadius;
    const Vec3 out = corner + platform::Normalized(lane[(k + 1) % n] - corner) * kCornerRadius;
    for (int step = 0; step <= kCornerSteps; ++step) {
      const float t = static_cast<float>(step) / kCornerSteps;
      rounded.push_back(in * ((1 - t) * (1 - t)) + corner * (2 * (1 - t) * t) + out * (t * t));
    }
  }
  return rounded;
}

std::vector<Vec3> CourseLane(const LaneCourse& course) {
  std::vector<Vec3> lane{course.Start().position};
  for (const Vec3& corner : course.Corners()) lane.push_back(corner);
  lane.push_back(course.End().position);
  return lane;
}

float YawOf(const Vec3& d) {
  return std::atan2(d.x, d.z) * 180.0f / std::numbers::pi_v<float>;
}

// Heading of the route at point k: towards the next one (the last keeps the
// heading of its leg on an open route).
float YawAt(const std::vector<Vec3>& points, size_t k, bool loop) {
  const size_t n = points.size();
  if (!loop && k + 1 == n) return YawOf(points[k] - points[k - 1]);
  return YawOf(points[(k + 1) % n] - points[k]);
}

struct Route {
  GameObject* parent;
  std::vector<Vec3> points;  // on the road
  bool loop;
};

Route AddRoute(Runtime& runtime, Transform& group, const std::string& name,
               const std::vector<Vec3>& lane, bool loop, float height) {
  Route route{&runtime.CreateObject(name, &group), Waypoints(RoundCorners(lane, loop), loop), loop};
  for (size_t k = 0; k < route.points.size(); ++k) {
    AddPoint(runtime, route.parent->transform(), "Waypoint " + std::to_string(k + 1),
             route.points[k] + Vec3(0.0f, height, 0.0f), YawAt(route.points, k, loop));
  }
  return route;
}

// A vehicle standing on point `at` of the route, heading for the next one.
MySimpleWpSystem& AddVehicle(Runtime& runtime, Transform& group, const TrafficSpec& spec,
                             const TrafficLook& look, const Route& route, size_t at) {
  GameObject& vehicle = BuildTrafficVehicle(runtime, spec, look);
  vehicle.transform().SetParent(&group, false);
  const Vec3 position = route.points[at] + Vec3(0.0f, kTrafficPivotHeight + kDropHeight, 0.0f);
  vehicle.transform().SetPositionAndRotation(
      position, platform::Euler(0.0f, YawAt(route.points, at, route.loop), 0.0f));
  auto& traffic = *vehicle.GetComponent<MySimpleWpSystem>();
  traffic.waypointsParentObj = route.parent;
  traffic.currentWayPoint = static_cast<int32_t>((at + 1) % route.points.size());
  traffic.accuracy = kAccuracy;
  return traffic;
}

// Pushed along at a fixed pace; the turn rate follows the speed.
void Translated(MySimpleWpSystem& traffic, float speed) {
  traffic.movingBehaviourType = movingBehaviour::byTranslate;
  traffic.speed = speed;
  traffic.autoSetTurnSpeed = true;
}

// Pushed by a force against the road's friction and the body's drag.
void Forced(MySimpleWpSystem& traffic, float speed) {
  traffic.movingBehaviourType = movingBehaviour::byForce;
  traffic.speed = speed;
  traffic.turnSpeed = 1.5f;
}

// The "Simple print" line as each of the listed waypoints is set off for.
void PrintAt(MySimpleWpSystem& traffic, const std::vector<size_t>& entries, size_t routeLength) {
  traffic.callMyMethod = true;
  traffic.wayPointsAndEvents_.resize(routeLength);
  for (size_t entry : entries) {
    traffic.wayPointsAndEvents_[entry].myEvent_.AddListener(
        Call(traffic, &MySimpleWpSystem::SimplePrint));
  }
}

// Four cars round the blocks north-east of the middle, evenly spaced.
void BuildCentreLoop(Runtime& runtime, Transform& group, const Looks& looks) {
  const Route route = AddRoute(runtime, group, "Route CentreLoop", town::LoopAround(4, 4, 5, 5),
                               true, kTrafficPivotHeight);
  const TrafficSpec* kinds[] = {&kTrafficSedan, &kTrafficHatch, &kTrafficSedan, &kTrafficHatch};
  const TrafficLook* kindLooks[] = {&looks.sedan, &looks.hatch, &looks.sedan, &looks.hatch};
  const size_t n = route.points.size();
  for (size_t k = 0; k < 4; ++k) {
    MySimpleWpSystem& traffic =
        AddVehicle(runtime, group, *kinds[k], *kindLooks[k], route, k * n / 4);
    Translated(traffic, 50.0f);
    traffic.loopedWaypoints = true;
    if (k == 0) PrintAt(traffic, {0, n / 4, n / 2, 3 * n / 4}, n);
  }
}

// A long loop along the northern roads: two cars and a van, pushed by force.
void BuildNorthLoop(Runtime& runtime, Transform& group, const Looks& looks) {
  const Route route = AddRoute(runtime, group, "Route NorthLoop", town::LoopAround(1, 6, 6, 6),
                               true, kTrafficPivotHeight);
  const size_t n = route.points.size();
  Forced(AddVehicle(runtime, group, kTrafficSedan, looks.sedan, route, 0), kForcedSpeed);
  Forced(AddVehicle(runtime, group, kTrafficVan, looks.van, route, n / 3), kForcedSpeed);
  Forced(AddVehicle(runtime, group, kTrafficHatch, looks.hatch, route, 2 * n / 3), kForcedSpeed);
}

// Round the south-eastern blocks, pushed by force; its waypoints are laid
// high and settle onto the road as the cars set off.
void BuildSouthEastLoop(Runtime& runtime, Transform& group, const Looks& looks) {
  const Route route = AddRoute(runtime, group, "Route SouthEastLoop", town::LoopAround(5, 0, 7, 1),
                               true, kSettleFrom);
  const size_t n = route.points.size();
  for (size_t at : {size_t{0}, n / 2}) {
    MySimpleWpSystem& traffic = AddVehicle(runtime, group, kTrafficSedan, looks.sedan, route, at);
    Forced(traffic, kForcedSpeed);
    traffic.setWpAcordingToRoad = true;
  }
}

// Down the eastern edge and round the corner to the stop, where it stays.
void BuildBusLine(Runtime& runtime, Transform& group, const Looks& looks) {
  const LaneCourse course{{{8, 7}, {8, 4}, {6, 4}}, 10.0f, 37.0f};
  const Route route =
      AddRoute(runtime, group, "Route BusLine", CourseLane(course), false, kTrafficPivotHeight);
  MySimpleWpSystem& bus = AddVehicle(runtime, group, kTrafficBus, looks.bus, route, 0);
  Translated(bus, 40.0f);
  bus.stopAtDestinPoint = true;
  PrintAt(bus, {0}, route.points.size());  // entry 0 fires on arrival at the stop
}

// Up the western edge and east to the drop; gone for a second, then back at
// the start. Its waypoints lie on the road and are raised to the route height.
void BuildDeliveryRun(Runtime& runtime, Transform& group, const Looks& looks) {
  const LaneCourse course{{{0, 1}, {0, 5}, {2, 5}}, 10.0f, 37.0f};
  const Route route =
      AddRoute(runtime, group, "Route DeliveryRun", CourseLane(course), false, 0.0f);
  MySimpleWpSystem& van = AddVehicle(runtime, group, kTrafficVan, looks.van, route, 0);
  Translated(van, 45.0f);
  van.resetToInitialPosition = true;
  van._setHightOfAllWayPointsFromGround = true;
  van.setHightOfWayPointsFromGround = kTrafficPivotHeight;
}

}  // namespace

void BuildTraffic(Runtime& runtime) {
  const auto tyres = MakeTrafficTyreMaterial();
  const Looks looks{MakeTrafficLook(kTrafficSedan, tyres), MakeTrafficLook(kTrafficHatch, tyres),
                    MakeTrafficLook(kTrafficVan, tyres), MakeTrafficLook(kTrafficBus, tyres)};
  GameObject& group = runtime.CreateObject("Traffic");
  BuildCentreLoop(runtime, group.transform(), looks);
  BuildNorthLoop(runtime, group.transform(), looks);
  BuildSouthEastLoop(runtime, group.transform(), looks);
  BuildBusLine(runtime, group.transform(), looks);
  BuildDeliveryRun(runtime, group.transform(), looks);

  auto* events = runtime.FindObjectOfType<GlobleEvents>(true);
  if (events == nullptr) {
    platform::log::Error("The traffic finds no global events; it stays on in missions");
    return;
  }
  events->globleEventsData.onMisisonStart.AddListener(SetActive(group, false));
}

}  // namespace game::scene
