/*
 * Passes indicator requests to the vehicle package's scene manager, which applies them to the
 * active player vehicle. The three public methods differ only in the button type and state they
 * hand to Indicate; callers find the object through instance(), which is set at the first tick.
 */
#include "ai/VdcCustomUiControl.h"

#include "platform/core/Runtime.h"
#include "platform/vehicle/VehicleSceneManager.h"

namespace game {

using platform::DashboardButton;
using platform::IndicatorState;

platform::Ref<VdcCustomUiControl> VdcCustomUiControl::instance_;

void VdcCustomUiControl::OnFirstTick() {
  instance_ = this;
}

void VdcCustomUiControl::TurnOnRightIndicator() {
  Indicate(DashboardButton::ButtonType::RightIndicator, IndicatorState::Right);
}

void VdcCustomUiControl::TurnOnLeftIndicator() {
  Indicate(DashboardButton::ButtonType::LeftIndicator, IndicatorState::Left);
}

void VdcCustomUiControl::TurnOffAllIndicators() {
  Indicate(DashboardButton::ButtonType::HazardLights, IndicatorState::Off);
}

// Without a scene manager module, only the recorded button type changes.
void VdcCustomUiControl::Indicate(DashboardButton::ButtonType type, IndicatorState state) {
  uIDashboardButton.buttonType = type;
  // Without an active player vehicle the scene manager changes nothing.
  if (auto* vehicles = runtime().GetModule<platform::VehicleSceneManager>()) {
    vehicles->SetActivePlayerIndicators(state);
  }
}

}  // namespace game
