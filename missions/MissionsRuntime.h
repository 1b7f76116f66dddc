#pragma once
// Small lookups the game code shares: the session's player vehicle, a vehicle
// object's controller, and the player vehicle's free-driving setup.

#include "platform/core/GameObject.h"
#include "platform/vehicle/VehicleController.h"

namespace game {

// The spawned player vehicle of the session, or null.
platform::GameObject* PlayerVehicleObject();
// The controller of a vehicle object (on it or a child), or null.
platform::VehicleController* ControllerOf(platform::GameObject* vehicle);
// Gives a player vehicle its free-driving top speed through its status; nothing
// without a vehicle or a status.
void SetOpenWorldSpecs(platform::GameObject* vehicle);

}  // namespace game
