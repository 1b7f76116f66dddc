/*
 * Advances the fly-over once per physics step and switches between the main and the flying camera.
 * OnPhysicsTick drives it all: MoveActionCam adds progress and raises isNextpath when a segment is
 * done, and OnPhysicsTick then moves counter on or calls EndFlight. StartActionCam and
 * StopActionCam only flip isMovingCam, so their effect shows at the next physics step. Waypoint
 * events and paces are looked up through EventsOf, which gives null for a waypoint without them.
 */
#include "world/ActionCam.h"

#include <string>

#include "platform/core/Runtime.h"
#include "platform/log/Log.h"

namespace game {

void ActionCam::OnFirstTick() {
  CallCustomEvent();
  isNextpath = false;
  lerpValue = 0.0f;
  isActionCamActive = true;
  currentWayPoint = counter + 1;
  if (callMyCustomEvent) TakePaceOf(currentWayPoint);
}

void ActionCam::OnPhysicsTick() {
  if (!isMovingCam) return;
  const int32_t n = WaypointCount();
  if (n < 2) {
    platform::log::Error("The action camera on \"" + name() + "\" has " + std::to_string(n) +
                         " waypoints to fly along, fewer than two; the main camera stays");
    // Clearing the flag logs the error once per start instead of at every physics step.
    isMovingCam = false;
    ActiveMainCamera();
    return;
  }
  if (counter < 0 || counter > n - 2) OnCompleteReset();  // a shorter path came meanwhile
  MoveActionCam(counter, counter + 1);
  if (isNextpath) {
    // Segments start at 0 to n - 2: with 4 waypoints, counter 2 flies from 2 to 3 and is the last.
    if (counter == n - 2) {
      EndFlight();
    } else {
      currentWayPoint = counter = counter + 1;
      if (callMyCustomEvent) {
        TakePaceOf(currentWayPoint);
        CallCustomEvent();
      }
    }
    isNextpath = false;
  }
  // Switched in only after MoveActionCam has placed the flying camera, so the view does not open
  // on its old position. After EndFlight isMovingCam is normally false, which keeps the main
  // camera on.
  if (isActionCamActive && isMovingCam) {
    ActiveActionCamera();
    isActionCamActive = false;
  }
}

void ActionCam::MoveActionCam(int32_t pathObjIndex, int32_t pathObjNextIndex) {
  // The end is noticed one step after progress reaches 1, so the camera gets a step at the
  // waypoint before the next segment begins.
  if (lerpValue >= 1.0f) {
    if (!isNextpath) {
      lerpValue = 0.0f;
      isNextpath = true;
    }
    return;
  }
  // At speed 0.1, a step of 0.02 s adds 0.002, so a segment takes about 500 steps.
  lerpValue += runtime().clock().fixedDeltaTime * speed;
  const platform::GameObject* from = Waypoint(pathObjIndex);
  const platform::GameObject* to = Waypoint(pathObjNextIndex);
  if (!actionCam || from == nullptr || to == nullptr) return;
  const platform::Transform& a = from->transform();
  const platform::Transform& b = to->transform();
  actionCam->transform().SetPositionAndRotation(
      platform::Lerp(a.position(), b.position(), platform::Clamp01(lerpValue)),
      platform::Slerp(a.rotation(), b.rotation(), lerpValue));
}

// The last waypoint is reached: the main camera is back and the flight can start over.
void ActionCam::EndFlight() {
  currentWayPoint = counter = counter + 1;
  // Cleared before the last waypoint's events run, so an event that calls StartActionCam is not
  // undone here; the reset below then rewinds it to the first segment.
  isMovingCam = false;
  ActiveMainCamera();
  isActionCamActive = true;
  CallCustomEvent();
  OnCompleteReset();
}

void ActionCam::ActiveMainCamera() {
  if (mainCamera) mainCamera->SetActive(true);
  if (actionCam) actionCam->SetActive(false);
}

void ActionCam::ActiveActionCamera() {
  if (actionCam) actionCam->SetActive(true);
  if (mainCamera) mainCamera->SetActive(false);
  // No segment ends at waypoint 0, so its events are fired here, when the camera is switched in on
  // the first segment.
  if (currentWayPoint == 1) FireEventsOf(0);
  platform::log::Info("Action cam is active");
}

void ActionCam::CallMyDefinedEvent(const myDefinedEvent& myEvent_) {
  if (callMyCustomEvent && myEvent_) myEvent_();
}

void ActionCam::CallCustomEvent() {
  FireEventsOf(currentWayPoint);
}

void ActionCam::FireEventsOf(int32_t index) {
  if (!callMyCustomEvent) return;
  AddActionCamEvents* events = EventsOf(index);
  if (events == nullptr) return;
  // Holds a Ref rather than the raw pointer: myEvent outlives this call, and the waypoint may be
  // gone by the time it is run again.
  myEvent = [ref = platform::Ref<AddActionCamEvents>(events)] {
    if (ref) ref->myEvent.Invoke();
  };
  // A copy runs: an event may start the next waypoint's events, replacing myEvent.
  const myDefinedEvent fire = myEvent;
  CallMyDefinedEvent(fire);
}

void ActionCam::AddEventsOnAllWaypoints() {
  for (int32_t i = 0; i < WaypointCount(); ++i) {
    if (EventsOf(i) == nullptr) Waypoint(i)->AddComponent<AddActionCamEvents>();
  }
}

void ActionCam::ClearEventsOnAllWaypoints() {
  for (int32_t i = 0; i < WaypointCount(); ++i) {
    for (AddActionCamEvents* events : Waypoint(i)->GetComponents<AddActionCamEvents>()) {
      runtime().Destroy(events);
    }
  }
}

void ActionCam::StartActionCam() {
  isMovingCam = true;
}

// Progress and counter are kept, so a path handed over in mid-flight goes on at the same segment
// index.
void ActionCam::StartActionCam(platform::GameObject& pathRoot) {
  camPathRootObj = &pathRoot;
  isMovingCam = true;
  TakePaceOf(currentWayPoint);
}

// The cameras are not switched back, so the view stays on the flying one until StartActionCam
// resumes it.
void ActionCam::StopActionCam() {
  isMovingCam = false;
}

void ActionCam::OnCompleteReset() {
  isNextpath = false;
  lerpValue = 0.0f;
  currentWayPoint = 1;
  counter = 0;
  TakePaceOf(1);
}

int32_t ActionCam::WaypointCount() const {
  return camPathRootObj ? camPathRootObj->transform().childCount() : 0;
}

platform::GameObject* ActionCam::Waypoint(int32_t index) const {
  if (!camPathRootObj) return nullptr;
  platform::Transform* child = camPathRootObj->transform().GetChild(index);
  return child != nullptr ? &child->gameObject() : nullptr;
}

AddActionCamEvents* ActionCam::EventsOf(int32_t index) const {
  const platform::GameObject* waypoint = Waypoint(index);
  return waypoint != nullptr ? waypoint->GetComponent<AddActionCamEvents>() : nullptr;
}

void ActionCam::TakePaceOf(int32_t index) {
  const AddActionCamEvents* events = EventsOf(index);
  if (events == nullptr) return;
  // Written as a negated comparison so that NaN is refused along with zero and negative paces.
  if (!(events->CamMovingSpeedOnCurrentWp > 0.0f)) {
    platform::log::Error("Waypoint " + std::to_string(index) + " of the action camera on \"" +
                         name() + "\" has a pace of " +
                         std::to_string(events->CamMovingSpeedOnCurrentWp) +
                         ", which never arrives; the flight keeps its pace");
    return;
  }
  speed = events->CamMovingSpeedOnCurrentWp;
}

}  // namespace game
