#pragma once
// The player vehicle's reactions to what it touches: it collects
// checkpoints, wins a race at its finish line, damages (and at speed throws)
// the police vehicles it rams, and knocks over street furniture.

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/vehicle/VehicleController.h"

namespace game {

class NPC_Status;

class OnPlayerHitObjects : public platform::Component {
 public:
  static constexpr float kThrowAboveSpeed = 100.0f;   // km/h
  static constexpr float kThrowImpulse = 5000.0f;     // N·s along the player's up
  static constexpr float kFinishBrakeDrag = 1.5f;     // 1/s
  static constexpr float kFinishBrakeSeconds = 3.0f;  // s of game time

  void OnFirstTick() override;
  void OnPhysicsTick() override;
  void OnImpact(const platform::Collision& collision) override;
  void OnVolumeEntered(platform::Collider& other) override;

 private:
  void RamPolice(const platform::Collision& collision);
  void CrossFinish();

  platform::Ref<platform::VehicleController> carcontroller;
  float defaultDragForce = 0.01f;
  // km/h as each physics step begins: the speed the car strikes at, before
  // the contact's own step slows it.
  float speedBeforeStep = 0.0f;
  // A ram that touches several parts of a police car in one step is one hit.
  platform::Ref<NPC_Status> lastRammed;
  double lastRamTime = -1.0;
};

}  // namespace game
