#pragma once
// Traffic without the vehicle physics package: each physics step the vehicle
// is pushed forwards (a force on its body or a plain translation), turned
// towards its current waypoint, and its tyres spin and steer. At each arrival
// it moves on along the route; at the end it stops, loops, or vanishes for a
// second and comes back at the start. Scene data can bind an event to each
// waypoint and ask for the waypoints to be settled onto the road.
//
// Given layers to look out for, it casts one ray straight ahead every few
// steps and keeps a time gap behind what it finds there: it slows for it,
// stands a few metres behind it, and drives on along its route once the way
// is clear.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/events/SceneEvent.h"
#include "platform/physics/RaycastHit.h"
#include "platform/physics/Rigidbody.h"
#include "platform/tasks/ResumableTask.h"

namespace game {

enum class movingBehaviour : int32_t { byForce = 0, byTranslate = 1 };

// The local axis the rear tyres spin about.
enum class tiresRotationAxes : int32_t { rotationAtX = 0, rotationAtY = 1, rotationAtZ = 2 };

// The event of one waypoint; entry i fires when the vehicle sets off towards waypoint i.
struct WpSystem_ {
  platform::SceneEvent<> myEvent_;
  platform::Ref<platform::GameObject> waypoint;
};

using callMyDefinedMethod = std::function<void()>;

class MySimpleWpSystem : public platform::Component {
 public:
  static constexpr const char* kInstruction = "better if you set accuracy as 2";
  static constexpr float kForcePerSpeed = 2000.0f;   // N per unit of speed, times the step
  static constexpr float kTranslatePerSpeed = 6.0f;  // speed / this = m/s
  static constexpr float kSteerDeadZone = 15.0f;     // degrees either side of straight ahead
  static constexpr float kFullSteer = 50.0f;         // front tyres' yaw at full lock, degrees
  static constexpr float kSinkStep = 0.1f;           // m a waypoint drops per missed ray
  static constexpr float kResetDelay = 1.0f;         // s hidden before coming back at the start
  static constexpr float kBodyDrag = 0.2f;
  static constexpr float kBodyMass = 80.0f;

  movingBehaviour movingBehaviourType = movingBehaviour::byTranslate;
  tiresRotationAxes tiresRotation = tiresRotationAxes::rotationAtX;
  callMyDefinedMethod method;  // the last waypoint callback built
  platform::RaycastHit hitDown;
  // Its children, in order, form the route.
  platform::Ref<platform::GameObject> waypointsParentObj;
  std::vector<platform::Ref<platform::GameObject>> waypoints;
  std::vector<WpSystem_> wayPointsAndEvents_;  // index = waypoint index
  platform::Ref<platform::GameObject> frontTyre1;
  platform::Ref<platform::GameObject> frontTyre2;
  platform::Ref<platform::GameObject> rearTyre3;
  platform::Ref<platform::GameObject> rearTyre4;
  float speed = 2.0f;
  float turnSpeed = 1.0f;
  std::string instruction01 = kInstruction;
  float accuracy = 2.0f;  // arrival radius, m
  // The height given to every waypoint, and the reach of the road-settling ray.
  float setHightOfWayPointsFromGround = 0.3f;
  int32_t count = 0;  // waypoints in the route
  float distanceBetweenObjects = 0.0f;
  int32_t currentWayPoint = 0;
  int32_t totalChildOFWaypoints = 0;
  bool setWpAcordingToRoad = false;
  bool hasTires = false;
  bool rotateTires = true;
  bool isMoving = false;
  bool _setHightOfAllWayPointsFromGround = false;
  bool autoSetTurnSpeed = false;
  bool resetToInitialPosition = false;
  bool stopAtDestinPoint = false;
  bool loopedWaypoints = false;
  bool callMyMethod = false;
  bool wayPointsAreAssigned = false;
  bool eventsAreAssigned = false;
  float turnLerp = 0.0f;
  float resetTurnLerp = 0.0f;
  float upDatedTurn = 0.0f;         // degrees
  float frontTiresRotation = 0.0f;  // degrees
  platform::Vec3 movingVelocity{0.0f};
  float tyreRotationSpeed = 10.0f;  // degrees per physics step
  platform::Ref<platform::Rigidbody> rb;
  // What it keeps its distance from; nothing when 0.
  uint32_t aheadObjectsLayer = 0;
  float noseDistance = 0.0f;        // m from its origin forward to its front
  float lookAheadDistance = 12.0f;  // m ahead of its front it looks
  float standingGap = 2.5f;         // m it stands behind what it found
  float followingTime = 1.0f;       // s it keeps behind it beyond that gap
  // Physics steps between looks: a look costs a ray cast, and within a few
  // steps what is ahead hardly moves.
  int32_t lookAheadSteps = 4;

  void StartMovingVehicle() { isMoving = true; }
  // Builds the route from the parent's children, one a frame; runs on whatever
  // happens to the vehicle.
  void AssignWayPoints();
  void AssignEvents();
  void VehicleMove();
  void MyMethodAtDesiredWp(const callMyDefinedMethod& callback);
  void SimplePrint();
  void ResetInitialPosition();
  // One pass over the route, a waypoint a frame, lowering waypoints that do not
  // reach the road; runs on whatever happens to the vehicle.
  void SetDistanceBtwn_WPAndRoads();
  void SetHightOfAllwpFromGround();
  void SetMaxHightOfAllWaPoints(int32_t index);
  void RotateTyres();
  void StopProcess() { setWpAcordingToRoad = false; }
  void TurnTires();
  // m/s it may go at most for what is ahead; infinite with the way clear.
  float SpeedAllowedAhead() const;

  void OnFirstTick() override;
  void OnPhysicsTick() override;

 private:
  static platform::ResumableTask<> AssignWayPointsTask(platform::Ref<MySimpleWpSystem> self);
  static platform::ResumableTask<> SettleOnRoadTask(platform::Ref<MySimpleWpSystem> self);
  platform::GameObject* WaypointAt(int32_t index) const;  // null when absent or missing
  void ArriveAtWaypoint();
  void EndOfRoute();
  void SetFrontTyres(float yaw);
  // SpeedAllowedAhead, looked up afresh every lookAheadSteps steps.
  float SpeedAllowedNow();

  float allowedAhead_ = 0.0f;
  int32_t stepsToLook_ = 0;
};

}  // namespace game
