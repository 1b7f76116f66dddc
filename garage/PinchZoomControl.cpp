#include "garage/PinchZoomControl.h"

#include <algorithm>

#include "platform/core/Runtime.h"
#include "platform/input/Input.h"
#include "platform/log/Log.h"

namespace game {
namespace {

constexpr size_t kPinchFingers = 2;

}  // namespace

void PinchZoomControl::CameraZoom(float increment) {
  if (!vdc_cam) return;
  vdc_cam->minimumFieldOfView =
      std::clamp(vdc_cam->minimumFieldOfView - increment, kMinFieldOfView, kMaxFieldOfView);
}

void PinchZoomControl::OnFirstTick() {
  vdc_cam = runtime().FindObjectOfType<platform::VehicleCamera>();
  if (vdc_cam) platform::log::Info("VDC_Cam" + vdc_cam->gameObject().name());
}

void PinchZoomControl::OnTick() {
  const platform::Input* input = runtime().GetModule<platform::Input>();
  if (input == nullptr) return;
  const platform::Vec2 scroll = input->mouseScrollDelta();
  if (scroll != platform::Vec2(0.0f)) CameraZoom(scroll.y * speed);
  CountFingers();
  Pinch();
}

void PinchZoomControl::CountFingers() {
  const auto& touches = runtime().GetModule<platform::Input>()->touches();
  for (size_t i = 0; i < std::min(kPinchFingers, touches.size()); ++i) {
    switch (touches[i].phase) {
      case platform::TouchPhase::Began:
        ++touchCount;
        break;
      case platform::TouchPhase::Ended:
      case platform::TouchPhase::Cancelled:
        // A tap that began and ended between two frames was never counted.
        touchCount = std::max(0, touchCount - 1);
        previousMagnitude = 0.0f;
        break;
      default:
        break;
    }
  }
  // No finger left (a lost focus lets go of all of them without ending each).
  if (touches.empty()) touchCount = 0;
}

void PinchZoomControl::Pinch() {
  const auto& touches = runtime().GetModule<platform::Input>()->touches();
  if (touches.size() < kPinchFingers) {
    secondFinger_.reset();
    return;
  }
  const platform::Vec2 second = touches[1].position;
  if (secondFinger_ == second) return;  // steps follow the second finger's moves
  secondFinger_ = second;
  if (touchCount < 2) return;
  const float distance = platform::Distance(touches[0].position, second);
  if (previousMagnitude == 0.0f) previousMagnitude = distance;  // a new pinch starts here
  CameraZoom((distance - previousMagnitude) * speed);
  previousMagnitude = distance;
}

}  // namespace game
