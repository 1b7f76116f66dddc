/*
 * Maps a button's type to one action on the scene's active player vehicle. The engine buttons call
 * the vehicle's methods; the others write its single indicators field, so a new state replaces the
 * old one.
 */
#include "platform/vehicle/DashboardButton.h"

#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleSceneManager.h"

namespace platform {
namespace {

// Compares the whole state: Left pressed during Hazard gives Left, and pressed again gives Off.
IndicatorState Toggled(IndicatorState current, IndicatorState side) {
  return current == side ? IndicatorState::Off : side;
}

}  // namespace

void DashboardButton::Press(VehicleSceneManager& scene) const {
  VehicleController* vehicle = scene.activePlayerVehicle.get();
  if (vehicle == nullptr) return;
  switch (buttonType) {
    case ButtonType::StartEngine:
      vehicle->StartEngine();
      break;
    case ButtonType::StopEngine:
      vehicle->StopEngine();
      break;
    case ButtonType::RightIndicator:
      vehicle->indicators = Toggled(vehicle->indicators, IndicatorState::Right);
      break;
    case ButtonType::LeftIndicator:
      vehicle->indicators = Toggled(vehicle->indicators, IndicatorState::Left);
      break;
    case ButtonType::HazardLights:
      vehicle->indicators = Toggled(vehicle->indicators, IndicatorState::Hazard);
      break;
    case ButtonType::IndicatorsOff:
      vehicle->indicators = IndicatorState::Off;
      break;
  }
}

}  // namespace platform
