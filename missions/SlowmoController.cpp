/*
 * Lowers the clock's time scale a little on physics ticks once a finish asks for it, then raises
 * the race-complete event and opens the success screen. The scale then stays near zero; in this
 * class only StopSlowMoPause and ResetTimeScale set it back to 1.
 */
#include "missions/SlowmoController.h"

#include "ads/GlobleEvents.h"
#include "missions/MissionScreens.h"
#include "platform/core/Runtime.h"

namespace game {

namespace {
constexpr float kSlowestBeforeStop = 0.1f;  // below this the slow motion ends
constexpr float kHeldTimeScale = 0.001f;    // play crawls while the success screen opens
}  // namespace

platform::Ref<SlowmoController> SlowmoController::instance_;

void SlowmoController::OnFirstTick() {
  instance_ = this;
}

void SlowmoController::OnDestroyed() {
  // A newer controller may have taken the slot, so only the registered one clears it.
  if (instance_.get() == this) instance_.reset();
}

void SlowmoController::StartSlowMoComplete(float speed_) {
  speed = speed_;
  smoothComplete = true;
}

void SlowmoController::StopSlowMoPause() {
  smoothComplete = false;
  runtime().clock().timeScale = 1.0f;
}

void SlowmoController::ResetTimeScale() {
  runtime().clock().timeScale = 1.0f;
}

void SlowmoController::OnPhysicsTick() {
  if (!smoothComplete) return;
  platform::Clock& clock = runtime().clock();
  // At speed 1.5 and a 0.02 s step the scale loses 0.03 a tick: from 1 it passes 0.1 after about
  // 30 ticks.
  clock.timeScale -= clock.fixedDeltaTime * speed;
  if (clock.timeScale >= kSlowestBeforeStop) return;
  clock.timeScale = kHeldTimeScale;
  smoothComplete = false;
  InvokeGlobal(&GlobleEventsData::onCompleteRaceMissions);
  if (MissionScreens* screens = MissionScreens::current()) screens->ActiveSuccesPanel(0.0f);
}

}  // namespace game
