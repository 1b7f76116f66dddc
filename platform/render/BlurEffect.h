#pragma once
// A focus blur over what the camera on the same object draws; speed effects
// grow it and switch it off again (the component's enabled flag).

#include "platform/core/Component.h"

namespace platform {

class BlurEffect : public Component {
 public:
  float blurSize = 1.0f;  // spread of the blur; 0 is sharp
};

}  // namespace platform
