#pragma once
// Slows time down smoothly when the player crosses the finish of a race, then
// opens the success screen.

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace game {

class SlowmoController : public platform::Component {
 public:
  // Registered at its first tick.
  static SlowmoController* instance() { return instance_.get(); }

  void StartSlowMoComplete(float speed_);
  void StopSlowMoPause();
  void ResetTimeScale();
  bool slowingDown() const { return smoothComplete; }

  void OnFirstTick() override;
  void OnPhysicsTick() override;
  void OnDestroyed() override;

 private:
  float speed = 2.0f;  // time-scale decrease per second of physics time
  bool smoothComplete = false;
  static platform::Ref<SlowmoController> instance_;
};

}  // namespace game
