#pragma once
// The window's part of the frame: its events are handled in step 1, before
// the application pause is delivered, so focus lost pauses that same frame.

#include "platform/core/RuntimeModule.h"
#include "platform/window/Window.h"

namespace platform {

class WindowEvents : public RuntimeModule {
 public:
  WindowEvents(Window& window, Runtime& runtime) : window_(window), runtime_(runtime) {}

  void FrameStarted() override { window_.PumpEvents(runtime_); }

 private:
  Window& window_;
  Runtime& runtime_;
};

}  // namespace platform
