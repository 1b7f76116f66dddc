#pragma once
// Switches the consent flow and the ad manager on once the device is online,
// then switches itself off for good. Offline, nothing about ads starts.

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace game {

class Ads_Active : public platform::Component {
 public:
  bool Active = false;  // the switch has happened
  // The consent component on this object, set by the scene data; enabled
  // with the ad manager.
  platform::Ref<platform::Component> consent;

  void OnTick() override;
};

}  // namespace game
