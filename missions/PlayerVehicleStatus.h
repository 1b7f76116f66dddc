#pragma once
// Sits on every player vehicle: its free-driving top speed.

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/vehicle/VehicleController.h"

namespace game {

class PlayerVehicleStatus : public platform::Component {
 public:
  static constexpr float kOpenWorldTopSpeed = 320.0f;  // km/h

  platform::Ref<platform::VehicleController> carController;  // found on this object when unset

  // Lifts any mission speed limit: top speed 320 km/h, gears rebuilt.
  void SetPlayerVehicleSpecsInOpenWorld();

  void OnCreated() override;
};

}  // namespace game
