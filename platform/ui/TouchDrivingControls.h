#pragma once
// On-screen driving controls for touch screens: steering, pedal, handbrake
// and nitro buttons, each a UI element held while a finger (or the pressed
// mouse) lies on it. The UI event system reads the fingers at the start of
// every frame and feeds the input's virtual axes and actions, so the car
// sees them in that same frame's physics steps.
//
// Values are written only when they change, so an autopilot's virtual axes
// stay as it set them while nobody touches the screen.

#include <array>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace platform {

class GameObject;
class Input;

class TouchDrivingControls : public Component {
 public:
  Ref<GameObject> steerLeft;
  Ref<GameObject> steerRight;
  Ref<GameObject> throttle;
  Ref<GameObject> brake;
  Ref<GameObject> handbrake;
  Ref<GameObject> nitro;

  // Every enabled set of controls, in the order enabled.
  static const std::vector<TouchDrivingControls*>& active();

  // Reads the fingers and feeds the input.
  void Feed(Input& input);

  void OnActivated() override;
  void OnDeactivated() override;

 private:
  enum Part { kLeft, kRight, kThrottle, kBrake, kHandbrake, kNitro, kPartCount };
  void Write(Input& input, const std::array<bool, kPartCount>& held);

  std::array<bool, kPartCount> written_{};
};

}  // namespace platform
