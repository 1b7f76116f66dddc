/*
 * Finds the session's player vehicle and a vehicle's controller. A missing session, selection or
 * vehicle gives null, and ControllerOf accepts null, so the two can be chained.
 */
#include "core/SessionLookups.h"

#include "core/GameManager.h"

namespace game {

platform::GameObject* PlayerVehicleObject() {
  GameManager* session = GameManager::instance();
  if (session == nullptr || !session->selectedPlayerVehicle) return nullptr;
  return session->selectedPlayerVehicle->playerVehicle_.get();
}

platform::VehicleController* ControllerOf(platform::GameObject* vehicle) {
  if (vehicle == nullptr) return nullptr;
  return vehicle->GetComponentInChildren<platform::VehicleController>(true);
}

}  // namespace game
