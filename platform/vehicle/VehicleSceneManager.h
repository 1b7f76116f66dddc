#pragma once
// The vehicle package's view of the running scene: which vehicle the player
// drives and which camera renders it. One per runtime:
// runtime.AddModule<VehicleSceneManager>().

#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/RuntimeModule.h"
#include "platform/vehicle/IndicatorState.h"

namespace platform {

class VehicleController;

class VehicleSceneManager : public RuntimeModule {
 public:
  Ref<VehicleController> activePlayerVehicle;
  Ref<GameObject> activeMainCamera;

  // Makes `vehicle` the one the player drives: police chase it and the main
  // camera's chase camera (on the camera object or its root) follows it.
  void RegisterPlayerVehicle(VehicleController& vehicle);

  // The active player vehicle's indicators; Off when there is none.
  IndicatorState activePlayerIndicators() const;
  // Sets the active player vehicle's indicators; without one nothing changes.
  void SetActivePlayerIndicators(IndicatorState state);
};

}  // namespace platform
