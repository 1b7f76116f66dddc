#pragma once
// The screen's sleep time-out, as a phone has it: the system's setting, or
// never while the game runs. A window applies it to its display.

#include "platform/core/RuntimeModule.h"

namespace platform {

class ScreenSleep : public RuntimeModule {
 public:
  static constexpr int kNeverSleep = -1;
  static constexpr int kSystemSetting = -2;

  int sleepTimeout = kSystemSetting;
};

}  // namespace platform
