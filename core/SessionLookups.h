#pragma once
// Small lookups the game code shares: the session's player vehicle and a
// vehicle object's controller.

#include "platform/core/GameObject.h"
#include "platform/vehicle/VehicleController.h"

namespace game {

// The spawned player vehicle of the session, or null.
platform::GameObject* PlayerVehicleObject();
// The controller of a vehicle object (on it or a child), or null.
platform::VehicleController* ControllerOf(platform::GameObject* vehicle);

}  // namespace game
