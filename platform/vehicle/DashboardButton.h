#pragma once
// A button of the on-screen dashboard. Pressing it acts on the active player
// vehicle that the vehicle scene manager reports.

#include <cstdint>

namespace platform {

class VehicleSceneManager;

class DashboardButton {
 public:
  enum class ButtonType : uint8_t {
    StartEngine,
    StopEngine,
    RightIndicator,
    LeftIndicator,
    HazardLights,
    IndicatorsOff
  };

  ButtonType buttonType = ButtonType::HazardLights;

  // An indicator button switches its side on, or off when it is already on.
  // Without an active player vehicle nothing happens.
  void Press(VehicleSceneManager& scene) const;
};

}  // namespace platform
