#include "missions/PlayerVehicleStatus.h"

#include "platform/core/GameObject.h"

namespace game {

void PlayerVehicleStatus::OnCreated() {
  if (!carController) carController = gameObject().GetComponent<platform::VehicleController>();
}

void PlayerVehicleStatus::SetPlayerVehicleSpecsInOpenWorld() {
  if (!carController) return;
  carController->maximumSpeed = kOpenWorldTopSpeed;
  carController->InitGears();
}

}  // namespace game
