#include "platform/vehicle/VehicleSceneManager.h"

#include "platform/vehicle/VehicleController.h"

namespace platform {

IndicatorState VehicleSceneManager::activePlayerIndicators() const {
  const VehicleController* vehicle = activePlayerVehicle.get();
  return vehicle != nullptr ? vehicle->indicators : IndicatorState::Off;
}

void VehicleSceneManager::SetActivePlayerIndicators(IndicatorState state) {
  if (VehicleController* vehicle = activePlayerVehicle.get()) vehicle->indicators = state;
}

}  // namespace platform
