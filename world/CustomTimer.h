#pragma once
// A running clock on screen, counting up or down; a count-down fires
// onFinishTime when it runs out. The gameplay spawner uses the shared instance
// as a checkpoint run's time limit.

#include <cstdint>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/events/SceneEvent.h"
#include "platform/ui/Text.h"

namespace game {

enum class TimerType : int32_t { simpleTimer = 0, countDown = 1 };

class CustomTimer : public platform::Component {
 public:
  // The clock stops once a count-down falls to this or below.
  static constexpr float kCountDownEnd = 0.9f;

  // The last started timer (registered at its first tick).
  static CustomTimer* instance() { return instance_.get(); }

  bool timerState = false;  // the clock runs
  TimerType timerType = TimerType::countDown;
  platform::Ref<platform::Text> timerText;
  float timeInSeconds = 0.0f;
  std::string minutes;
  std::string seconds;
  platform::SceneEvent<> onFinishTime = platform::SceneEvent<>::Unset();

  void ActiveTimer();
  void ActiveTimer(float maxTime);
  void DactiveTimer();

  void OnFirstTick() override;
  void OnTick() override;
  void OnDestroyed() override;

 private:
  static platform::Ref<CustomTimer> instance_;
};

}  // namespace game
