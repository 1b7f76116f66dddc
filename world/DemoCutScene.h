#pragma once
// The cut scene of the first start: shown once per installation, then the mission
// it leads into is played.

#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

namespace game {

class DemoCutScene : public platform::Component {
 public:
  // The mission the cut scene leads into.
  static constexpr int32_t kCutSceneMissionID = 22;

  platform::Ref<platform::GameObject> timeLineClipObject;  // holds and plays the cut scene
  platform::Ref<platform::GameObject> vdc_CamObject;       // the vehicle camera, off meanwhile

  void OnFirstTick() override;
};

}  // namespace game
