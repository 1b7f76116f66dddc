#pragma once
// Keeps the rain above the player's car. The content loader first hangs the
// new rain on the car; two seconds later the assistant takes it off and from
// then on follows the car horizontally only, at the rain's own height.

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/tasks/ResumableTask.h"

namespace game {

class RainAssistant : public platform::Component {
 public:
  static constexpr float kSecondsOnTheCar = 2.0f;

  platform::Ref<platform::GameObject> playerVehicle;  // followed; found after those seconds

  void OnFirstTick() override;
  void OnTick() override;

 private:
  platform::ResumableTask<> FindPlayerVehicle();
};

}  // namespace game
