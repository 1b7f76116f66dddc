#pragma once
// The vehicle's top speed and handling preset, owned by its
// Vdc_ControlAssistant: a low cruising speed while it drives itself, a higher
// one when driven, and on request one of the five presets written into the
// controller and chosen as the vehicle package's own.

#include "ai/SelectBehaviourType.h"
#include "ai/WaypointSystemVdc.h"
#include "platform/core/Ref.h"

namespace game {

class Vdc_ControlAssistant;

class VdcPhysicsControl {
 public:
  bool overridePhysicsSettings = false;                  // apply the selected preset at the start
  float maxSpeed = 120.0f;                               // km/h when not driving itself
  platform::Ref<Vdc_ControlAssistant> controlAssistant;  // the owner, set when it is made
  // Only its autoMovingSpeed is used: the self-driving top speed.
  WaypointSystemVdc waypointSystemVdc;
  SelectBehaviourType selectBehaviourType;

  // Once, at the owner's first tick, after the waypoint driver has started.
  void Start();
  // speed_ in km/h; a vehicle under external control gets the self-driving
  // speed instead. Four gears are rebuilt for it.
  void SetMaxSpeed(float speed_);
  // The package uses the selected preset for its behaviour, and the preset's
  // list entry (when filled) goes into the owner's controller.
  void OverrideVehicleCofigs();
};

}  // namespace game
