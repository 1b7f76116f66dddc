#pragma once
// Puts a computer racer back on its route when the vehicle package's AI
// controller has been off it too long: the navigation agent is halted, half a
// second later the vehicle stands on the waypoint it last passed, and the agent
// goes on.

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/vehicle/VehicleAIController.h"

namespace game {

class ResetAiVehicle : public platform::Component {
 public:
  platform::Ref<platform::VehicleAIController> vDC_AI;
  float maxDelay = 3.0f;        // s off the route, summed, before the halt
  float delay = 0.0f;           // the running countdown
  bool nextResetDelay = false;  // true: halted, the respawn countdown runs

  void OnFirstTick() override;
  // Once per rendered frame; each step counts one fixed physics step.
  void OnLateTick() override;

 private:
  static constexpr float kHaltSeconds = 0.5f;

  void ReSpawnVehicle();
};

}  // namespace game
