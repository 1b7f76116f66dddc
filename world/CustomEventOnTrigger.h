#pragma once
// Scene events for the player entering and leaving this object's trigger volume.

#include "platform/core/Component.h"
#include "platform/events/SceneEvent.h"

namespace game {

class CustomEventOnTrigger : public platform::Component {
 public:
  // Unset ones are created empty on activation.
  platform::SceneEvent<> customEventOnTrigger = platform::SceneEvent<>::Unset();  // on entry
  platform::SceneEvent<> onExitTrigger = platform::SceneEvent<>::Unset();         // on exit

  void OnActivated() override;
  void OnVolumeEntered(platform::Collider& other) override;
  void OnVolumeLeft(platform::Collider& other) override;
};

}  // namespace game
