#pragma once
// The scene's indicator switch: the high-speed turn assist of any vehicle
// lights the indicators of the vehicle the player drives.

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/vehicle/DashboardButton.h"
#include "platform/vehicle/IndicatorState.h"

namespace game {

class VdcCustomUiControl : public platform::Component {
 public:
  // The most recently started one; null before.
  static VdcCustomUiControl* instance() { return instance_.get(); }

  // Set to the button type of each call; attached to nothing.
  platform::DashboardButton uIDashboardButton;

  void TurnOnRightIndicator();
  void TurnOnLeftIndicator();
  void TurnOffAllIndicators();

  void OnFirstTick() override;

 private:
  void Indicate(platform::DashboardButton::ButtonType type, platform::IndicatorState state);

  static platform::Ref<VdcCustomUiControl> instance_;
};

}  // namespace game
