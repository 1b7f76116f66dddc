/*
 * Adds the recovery component to a racer and links it to the car's VehicleAIController, which must
 * be attached beforehand; without one, it logs an error and adds nothing.
 */
#include "ai/ResetAiVehicle.h"
#include "platform/core/GameObject.h"
#include "platform/log/Log.h"
#include "platform/vehicle/VehicleAIController.h"
#include "scenes/vehicles/VehicleParts.h"

namespace game {

void AddRacerRecovery(platform::Runtime&, platform::GameObject& car) {
  auto* ai = car.GetComponent<platform::VehicleAIController>();
  if (ai == nullptr) {
    platform::log::Error("The racer \"" + car.name() +
                         "\" has no computer driver; it gets no recovery");
    return;
  }
  car.AddComponent<ResetAiVehicle>().vDC_AI = ai;
}

}  // namespace game
