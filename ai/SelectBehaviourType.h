#pragma once
// The chosen handling preset and the list of presets, one slot per
// VdcBehaviour value. Empty slots are filled one per frame after the object is
// made, then every slot is named after its behaviour.

#include <optional>
#include <vector>

#include "ai/VdcBehaviour.h"
#include "ai/VehicleConfiguration.h"
#include "platform/core/Object.h"
#include "platform/tasks/ResumableTask.h"

namespace game {

class SelectBehaviourType : public platform::Object {
 public:
  VdcBehaviour behaviorType = VdcBehaviour::Simulator;
  // Index = VdcBehaviour value; an empty optional is an empty slot.
  std::vector<std::optional<VehicleConfiguration>> vehicleConfiguration =
      std::vector<std::optional<VehicleConfiguration>>(kVdcBehaviourCount);

  // Starts AssignListInstance, not awaited.
  SelectBehaviourType();

  // A list longer than five is replaced by five empty slots; then each empty
  // slot gets a default preset, one per frame; then the names.
  platform::ResumableTask<> AssignListInstance();
  void SetConfigrationSettings();
};

}  // namespace game
