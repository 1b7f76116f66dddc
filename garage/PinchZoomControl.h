#pragma once
// Zooms the chase camera with the mouse wheel or a two-finger pinch: both move its minimum
// field of view, kept within 20 to 40 degrees. Spreading the fingers or turning the wheel
// away zooms in.

#include <cstdint>
#include <optional>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/vehicle/VehicleCamera.h"

namespace game {

class PinchZoomControl : public platform::Component {
 public:
  static constexpr float kMinFieldOfView = 20.0f;
  static constexpr float kMaxFieldOfView = 40.0f;

  float speed = 0.01f;
  float previousMagnitude = 0.0f;  // finger distance at the previous pinch step; 0: none
  int32_t touchCount = 0;          // fingers down among the first two
  platform::Ref<platform::VehicleCamera> vdc_cam;

  // The minimum field of view less `increment`, kept within the limits.
  void CameraZoom(float increment);

  void OnFirstTick() override;
  void OnTick() override;

 private:
  void CountFingers();
  void Pinch();

  std::optional<platform::Vec2> secondFinger_;  // where the second finger was last seen
};

}  // namespace game
