#include "ai/WaypointSystemVdc.h"

#include "ai/Vdc_ControlAssistant.h"
#include "platform/core/Math.h"
#include "platform/core/Runtime.h"
#include "platform/log/Log.h"
#include "platform/tasks/Waits.h"
#include "platform/vehicle/VehicleController.h"

namespace game {

using platform::GameObject;
using platform::Transform;

platform::ResumableTask<> WaypointSystemVdc::Start() {
  co_await platform::EndOfFrame();
  // Not owned by the vehicle: switching it off must not leave half a route.
  // It ends when the vehicle goes.
  platform::Runtime::Current().StartDetached(AssignWayPoints());
}

platform::ResumableTask<> WaypointSystemVdc::AssignWayPoints() {
  if (!waypointsParentObj || !waypointsVdc.empty()) co_return;
  const platform::Ref<WaypointSystemVdc> self = this;
  // This object reads as gone only when its memory goes, at the end of the
  // frame; its owner reads as gone at once, with the route of the same scene.
  const platform::Ref<Vdc_ControlAssistant> owner = controlAssistant;
  const bool owned = static_cast<bool>(owner);
  totalChildOFWaypoints = waypointsParentObj->transform().childCount();
  for (int32_t i = 0; i < totalChildOFWaypoints; ++i) {
    Transform* child = waypointsParentObj ? waypointsParentObj->transform().GetChild(i) : nullptr;
    if (child == nullptr) {
      platform::log::Error("Waypoint " + std::to_string(i) +
                           " went while its route was being built; the route stays unfinished");
      co_return;
    }
    waypointsVdc.push_back(WaypointsVdc{i, &child->gameObject()});
    if (i == totalChildOFWaypoints - 1) count = static_cast<int32_t>(waypointsVdc.size());
    co_await platform::NextFrame();
    if (!self || (owned && !owner)) co_return;
  }
  followWaypoints = true;
  waypointsAreAssigned = true;
  if (currentWayPoint >= 0 && currentWayPoint < static_cast<int32_t>(waypointsVdc.size())) {
    registredWaypointPosition = waypointsVdc[static_cast<size_t>(currentWayPoint)].waypoint;
  } else {
    platform::log::Error("The route \"" + waypointsParentObj->name() + "\" has " +
                         std::to_string(waypointsVdc.size()) + " waypoints, none at index " +
                         std::to_string(currentWayPoint) + "; the vehicle is not steered");
  }
}

void WaypointSystemVdc::Update() {
  if (followWaypoints && waypointsAreAssigned) FollowWaypoints();
}

void WaypointSystemVdc::FollowWaypoints() {
  Vdc_ControlAssistant* owner = controlAssistant.get();
  // An empty route, or a start index it does not have, steers nothing.
  if (owner == nullptr || currentWayPoint < 0 ||
      currentWayPoint >= static_cast<int32_t>(waypointsVdc.size())) {
    return;
  }
  const GameObject* target = waypointsVdc[static_cast<size_t>(currentWayPoint)].waypoint.get();
  if (target == nullptr) return;
  Transform& vehicle = owner->transform();
  const platform::Vec3 toTarget = target->transform().position() - vehicle.position();
  distanceBetweenObjects = platform::Magnitude(toTarget);
  // Standing on the waypoint there is no direction to turn to.
  if (distanceBetweenObjects > 0.0f) {
    const float step = owner->runtime().clock().deltaTime * turnSpeed;
    vehicle.SetRotation(
        platform::Slerp(vehicle.rotation(), platform::LookRotation(toTarget), step));
  }
  if (distanceBetweenObjects < accuracy) {
    currentWayPoint = currentWayPoint + 1 > count - 1 ? 0 : currentWayPoint + 1;
  }
}

void WaypointSystemVdc::ReSpawnVehicle() {
  Vdc_ControlAssistant* owner = controlAssistant.get();
  if (owner == nullptr) return;
  platform::VehicleController* car = owner->carController.get();
  if (car != nullptr) {
    // A vehicle that drives itself stays externally driven: handing it the
    // player's input would leave it without throttle and under the player's keys.
    car->externalControl = owner->isAutoControl;
    car->behaviourOverride = true;
    car->acceptsInput = true;
  }
  if (!registredWaypointPosition && waypointsParentObj) {
    if (Transform* child = waypointsParentObj->transform().GetChild(currentWayPoint)) {
      registredWaypointPosition = &child->gameObject();
    }
  }
  if (GameObject* spot = registredWaypointPosition.get()) {
    GameObject& vehicle = owner->gameObject();
    Transform& placement = vehicle.transform();
    if (placement.parent() == nullptr && vehicle.activeInHierarchy()) {
      placement.SetParent(&spot->transform(), true);
    }
    placement.SetPositionAndRotation(spot->transform().position(), spot->transform().rotation());
    // Drive on from where it now stands, not towards the waypoint it had
    // reached, which may lie across the town.
    if (const int32_t entry = RegisteredEntry(); entry >= 0) currentWayPoint = entry;
  }
  owner->hurdleDetection.hurdleDetectionState = true;
  owner->ReleaseBrake();
  followWaypoints = true;
  if (car != nullptr && car->currentGear == 0) car->currentGear = 1;
  owner->physicsControl.SetMaxSpeed(autoMovingSpeed);
}

int32_t WaypointSystemVdc::RegisteredEntry() const {
  for (size_t i = 0; i < waypointsVdc.size(); ++i) {
    if (waypointsVdc[i].waypoint == registredWaypointPosition) return static_cast<int32_t>(i);
  }
  return -1;
}

}  // namespace game
