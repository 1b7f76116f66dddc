#pragma once
// A fly-over: a second camera flies along a path of placements (the children
// of a path root, in order), segment by segment, in place of the main camera,
// which comes back when the last waypoint is reached. Waypoints may carry
// AddActionCamEvents: an event fired as the camera sets off from or reaches
// them, and the pace of the segment ahead.

#include <cstdint>
#include <functional>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/events/SceneEvent.h"

namespace game {

// On a path waypoint.
class AddActionCamEvents : public platform::Component {
 public:
  platform::SceneEvent<> myEvent;
  // Progress per second of physics time taken when this waypoint becomes
  // current; 0.1 flies a segment in 10 s. A waypoint given one of these keeps
  // the flight's default pace until scene data sets another.
  float CamMovingSpeedOnCurrentWp = 0.1f;
};

using myDefinedEvent = std::function<void()>;

class ActionCam : public platform::Component {
 public:
  platform::Ref<platform::GameObject> camPathRootObj;  // its children are the waypoints
  platform::Ref<platform::GameObject> mainCamera;
  platform::Ref<platform::GameObject> actionCam;  // the flying camera
  int32_t currentWayPoint = 0;                    // whose events and pace are current
  int32_t counter = 0;             // the waypoint the segment being flown starts from
  float lerpValue = 0.0f;          // progress along the segment, 0..1
  float speed = 0.1f;              // progress per second of physics time
  bool isNextpath = false;         // the segment is finished
  bool isMovingCam = false;        // the flight runs
  bool isActionCamActive = false;  // the flying camera still has to be switched in
  myDefinedEvent myEvent;          // the last waypoint callback built
  bool callMyCustomEvent = false;  // waypoint events and paces are used

  void ActiveMainCamera();
  void ActiveActionCamera();
  void CallMyDefinedEvent(const myDefinedEvent& myEvent_);
  void AddEventsOnAllWaypoints();
  void ClearEventsOnAllWaypoints();
  // Fires the events of waypoint currentWayPoint, when events are used.
  void CallCustomEvent();
  void StartActionCam();
  void StartActionCam(platform::GameObject& pathRoot);
  // Pauses the flight where it is.
  void StopActionCam();
  // Ready to fly again from the first segment.
  void OnCompleteReset();

  void OnFirstTick() override;
  void OnPhysicsTick() override;

 private:
  int32_t WaypointCount() const;
  platform::GameObject* Waypoint(int32_t index) const;
  AddActionCamEvents* EventsOf(int32_t index) const;
  // The pace of the segment ahead from that waypoint; a waypoint without
  // events (or with a pace that would never arrive) keeps the current one.
  void TakePaceOf(int32_t index);
  void FireEventsOf(int32_t index);
  void MoveActionCam(int32_t pathObjIndex, int32_t pathObjNextIndex);
  void EndFlight();
};

}  // namespace game
