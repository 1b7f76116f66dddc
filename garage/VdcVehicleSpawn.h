#pragma once
// Steps through a list of vehicle objects, showing one at a spawn point. Neither end wraps:
// past the last stays on the last, before the first stays on the first.

#include <cstdint>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/tasks/ResumableTask.h"

namespace game {

class VdcVehicleSpawn : public platform::Component {
 public:
  static constexpr float kAddSelectedDelay = 2.0f;  // seconds before the player's car joins

  std::vector<platform::Ref<platform::GameObject>> vdcVehicles;
  platform::Ref<platform::GameObject> spawnPoint;  // its position and rotation
  int32_t index = 0;                               // the vehicle shown

  void NextVehicle();
  void PreviousVehicle();

  // Adds the session's selected vehicle to the list a little after the garage opens.
  void OnFirstTick() override;

 private:
  platform::ResumableTask<> AddSelectedVehicle();
  void Show();
};

}  // namespace game
