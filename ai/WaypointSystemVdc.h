#pragma once
// The waypoint driver of a self-driving vehicle, owned by its
// Vdc_ControlAssistant: it gathers a route from the children of a scene
// object (one per frame), turns the whole vehicle body towards the current
// waypoint while the assistant gives throttle, goes round the route as a loop,
// and puts the vehicle back on the route when asked to.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/core/Ref.h"
#include "platform/tasks/ResumableTask.h"

namespace game {

class Vdc_ControlAssistant;

// One route entry.
struct WaypointsVdc {
  int32_t id = 0;  // index among the children of the route's parent
  platform::Ref<platform::GameObject> waypoint;
};

class WaypointSystemVdc : public platform::Object {
 public:
  platform::Ref<Vdc_ControlAssistant> controlAssistant;  // the owner, set when it is made
  bool followWaypoints = false;                          // steering runs only while true
  bool waypointsAreAssigned = false;
  platform::Ref<platform::GameObject> waypointsParentObj;  // its children, in order, are the route
  float autoMovingSpeed = 15.0f;                           // km/h, the self-driving top speed
  float turnSpeed = 1.0f;  // rate factor of the turn towards the waypoint, per second
  std::string instruction01 = "better if you set accuracy as 2";
  float accuracy = 2.0f;  // m: arrival radius of a waypoint
  int32_t count = 0;
  int32_t currentWayPoint = 0;  // scene data may start elsewhere than 0
  int32_t totalChildOFWaypoints = 0;
  float distanceBetweenObjects = 0.0f;  // m, latest distance to the current waypoint
  std::vector<WaypointsVdc> waypointsVdc;
  platform::Ref<platform::GameObject>
      registredWaypointPosition;  // where a respawn puts the vehicle

  // Waits for the end of the frame, then starts AssignWayPoints (not awaited).
  platform::ResumableTask<> Start();
  // Builds the route once, one waypoint per frame.
  platform::ResumableTask<> AssignWayPoints();
  // One physics step: steers while the route is assigned and followed.
  void Update();
  void FollowWaypoints();
  // Back to the registered waypoint, with the controller ready to drive.
  void ReSpawnVehicle();

 private:
  // The route entry of the registered waypoint; -1 when it is not on the route.
  int32_t RegisteredEntry() const;
};

}  // namespace game
