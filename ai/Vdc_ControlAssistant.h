#pragma once
// Sits beside a vehicle controller. While the vehicle drives itself it gives a
// steady throttle, handles obstacles (HurdleDetection), lets the waypoint
// driver turn it along its route (WaypointSystemVdc), respawns it when it has
// stood still too long and shows its door button when the player is close. In
// every mode it adds the high-speed turn assist: hard steering above a speed
// limit pulls the handbrake and lights the indicators.

#include "ai/HurdleDetection.h"
#include "ai/VdcPhysicsControl.h"
#include "ai/WaypointSystemVdc.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/physics/Rigidbody.h"
#include "platform/vehicle/VehicleController.h"

namespace game {

class Vdc_ControlAssistant : public platform::Component {
 public:
  bool isAutoControl = false;                                // the vehicle drives itself
  platform::Ref<platform::VehicleController> carController;  // found on this object when unset
  platform::Ref<platform::Rigidbody> rb;                     // found at the first tick
  float gasInput = 0.9f;                                     // throttle while driving itself
  float autoBrakeSpeedLimit = 200.0f;  // km/h above which the turn assist acts
  float steerInput = 0.0f;             // -1..1, copied to the controller on every change
  bool isOnBreak = false;              // the assistant holds the brake; no throttle
  platform::Ref<platform::GameObject> DoorEnterButton;  // shown when the player is close
  HurdleDetection hurdleDetection;
  WaypointSystemVdc waypointSystemVdc;
  VdcPhysicsControl physicsControl;
  // The player's placement; unset, the vehicle package's active player vehicle.
  platform::Ref<platform::GameObject> activePlayer;
  float brakeDelay = 0.0f;  // s, timer of the turn assist

  Vdc_ControlAssistant();

  void ApplyGassInput();
  void ApplyBrakeInput();
  void ReleaseBrake();
  void TurnSmootOnTopSpeed();
  void TurnVehicleOnHurdleInput(float input);
  // The player has left the vehicle: it drives itself from now on.
  void onPlayerExitFromVehicle();
  void EnableDisableDoorEnterButton(bool state);
  float DistanceFromTarget(const platform::Vec3& target) const;
  // Infinitely far while there is no player.
  float DistanceFromPlayer() const;

  // steerInput := value, copied to the controller.
  void SetSteerInput(float value);
  // steerInput eased towards 0 by this step's share, copied to the controller.
  void RelaxSteering();

  void OnCreated() override;
  void OnFirstTick() override;
  void OnDeactivated() override;
  void OnPhysicsTick() override;

 private:
  const platform::GameObject* Player() const;
  float BodySpeed() const;  // m/s; 0 without a body
  void HoldHardTurn(platform::VehicleController& car, float dt);
};

}  // namespace game
