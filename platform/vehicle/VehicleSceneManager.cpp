/*
 * Records the player's vehicle and aims the chase camera at it; the indicator calls look that
 * vehicle up each time, so they follow whichever was registered last.
 */
#include "platform/vehicle/VehicleSceneManager.h"

#include "platform/core/Transform.h"
#include "platform/vehicle/VehicleCamera.h"
#include "platform/vehicle/VehicleController.h"

namespace platform {

void VehicleSceneManager::RegisterPlayerVehicle(VehicleController& vehicle) {
  activePlayerVehicle = &vehicle;
  GameObject* camera = activeMainCamera.get();
  // The vehicle is already recorded at this point, so it counts as active even without a camera; a
  // camera set afterwards gets its target only at the next registration.
  if (camera == nullptr) return;
  VehicleCamera* chase = camera->GetComponent<VehicleCamera>();
  if (chase == nullptr)
    chase = camera->transform().root()->gameObject().GetComponent<VehicleCamera>();
  if (chase != nullptr) chase->target = &vehicle.gameObject();
}

IndicatorState VehicleSceneManager::activePlayerIndicators() const {
  const VehicleController* vehicle = activePlayerVehicle.get();
  return vehicle != nullptr ? vehicle->indicators : IndicatorState::Off;
}

void VehicleSceneManager::SetActivePlayerIndicators(IndicatorState state) {
  if (VehicleController* vehicle = activePlayerVehicle.get()) vehicle->indicators = state;
}

}  // namespace platform
