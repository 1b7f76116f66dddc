#pragma once
// Package-wide handling: when overrideBehaviour is on, every vehicle
// controller whose own behaviourOverride is off drives with the selected
// preset. One per runtime (runtime.AddModule<VehicleSettings>()), so a fresh
// runtime starts with the defaults.

#include <vector>

#include "platform/core/RuntimeModule.h"
#include "platform/vehicle/VehicleBehaviour.h"

namespace platform {

class VehicleSettings : public RuntimeModule {
 public:
  bool overrideBehaviour = false;
  int selectedBehaviourIndex = 0;  // into behaviours; see BehaviourPreset
  std::vector<VehicleBehaviour> behaviours = DefaultVehicleBehaviours();
  // Where frames are drawn, chase cameras follow their target where it is
  // drawn (between its last two fixed-step placements) instead of where the
  // last step left it; headless runs keep the step's placement.
  bool camerasFollowDrawnPlacement = false;

  // The preset controllers use now, or null when the override is off. An
  // index out of range gets one error line (per bad index) and null.
  const VehicleBehaviour* ActiveBehaviour() const;

 private:
  mutable int reportedIndex_ = -1;
};

}  // namespace platform
