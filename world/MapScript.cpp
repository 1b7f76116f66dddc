/*
 * Keeps a top-down camera over the target and draws a route line from a destination to it. Each
 * late tick moves the camera, then plans, then draws, so a route request shows in the same tick.
 * isFollowingMap gates the planning and assignPath the drawing; StartNavigation sets the first,
 * and planning sets the second.
 */
#include "world/MapScript.h"

#include <vector>

#include "core/SessionLookups.h"
#include "platform/render/Camera.h"

namespace game {
namespace {

constexpr float kLookStraightDown = 90.0f;  // degrees of pitch

}  // namespace

platform::Ref<MapScript> MapScript::instance_;

void MapScript::OnFirstTick() {
  instance_ = this;
}

void MapScript::OnDestroyed() {
  // Only the registered map clears the slot, so a replaced one can't unregister its successor.
  if (instance_ == this) instance_.reset();
}

void MapScript::ResetMapTarget() {
  if (!mapCamera) return;
  platform::Transform& placement = mapCamera->transform();
  placement.SetParent(nullptr);
  if (auto* camera = mapCamera->GetComponent<platform::Camera>()) {
    camera->farClipPlane = kMapFarClipPlane;
  }
  const platform::GameObject* player = PlayerVehicleObject();
  if (player == nullptr) return;
  const platform::Vec3 below = player->transform().position();
  // The height is an absolute world y, which FollowTarget then keeps while it changes x and z.
  placement.SetPosition(platform::Vec3(below.x, kMapHeight, below.z));
}

void MapScript::AssignTarget() {
  if (platform::GameObject* player = PlayerVehicleObject()) target = player;
}

void MapScript::OnLateTick() {
  FollowTarget();
  if (isFollowingMap) StartNavigationOnMap();
  if (assignPath) DrawPath();
}

void MapScript::FollowTarget() {
  if (!target || !mapCamera) return;
  const platform::Transform& followed = target->transform();
  platform::Transform& placement = mapCamera->transform();
  const platform::Vec3 at = followed.position();
  NewPosition = platform::Vec3(at.x, placement.position().y, at.z);
  placement.SetPosition(NewPosition);
  placement.SetEulerAngles(platform::Vec3(kLookStraightDown, followed.eulerAngles().y, 0.0f));
}

void MapScript::StartNavigationOnMap() {
  if (!navigationPath) return;
  platform::NavMeshAgent* agent = navigationPath->GetComponent<platform::NavMeshAgent>();
  if (agent == nullptr) agent = &navigationPath->AddComponent<platform::NavMeshAgent>();
  mapNavigation = agent;
  agent->speed = 0.0f;
  if (!target || !agent->isActiveAndEnabled()) return;
  const platform::Vec3 to = target->transform().position();
  // A new destination brings another agent, so it is planned at once. For the same agent, a target
  // 1.5 m from the planned point keeps the route and one 2.5 m away replans it.
  if (plannedBy_.get() != agent || !agent->hasPath() ||
      platform::Distance(to, plannedTo_) > kReplanDistance) {
    agent->SetDestination(to);
    plannedTo_ = to;
    plannedBy_ = agent;
  }
  assignPath = true;
}

void MapScript::DrawPath() {
  if (!lr) return;
  if (mapNavigation) {
    // A local list, so moving the last corner leaves the agent's own path alone.
    std::vector<platform::Vec3> corners = mapNavigation->path().corners;
    if (!corners.empty() && target) corners.back() = target->transform().position();
    lr->SetPositions(corners);
  } else {
    lr->SetPositionCount(0);  // the destination went, and its route with it
  }
}

void MapScript::StartNavigation(platform::GameObject& destination) {
  navigationPath = &destination;
  isFollowingMap = true;
}

// Both flags must drop: with assignPath left on, the next late tick would draw the line again.
// Forgetting the planner makes a restart plan afresh.
void MapScript::StopNavigation() {
  assignPath = false;
  isFollowingMap = false;
  plannedBy_.reset();
  if (lr) lr->SetPositionCount(0);
}

}  // namespace game
