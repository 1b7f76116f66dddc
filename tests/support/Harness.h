#pragma once
// A fresh runtime for one test: in-memory store, fixed frame steps, captured
// log lines. Helpers run frames until a time or a condition.

#include <chrono>
#include <functional>
#include <string>
#include <thread>

#include "platform/core/Runtime.h"
#include "tests/support/LogCapture.h"

namespace testing_support {

class Harness {
 public:
  explicit Harness(platform::RuntimeSettings settings = {}) : runtime(settings) {}

  // Declared first so the runtime's teardown is captured too.
  LogCapture log;
  platform::Runtime runtime;
  float frameSeconds = 0.02f;  // real time of each frame

  void RunFrames(int frames) {
    for (int i = 0; i < frames; ++i) runtime.Frame(frameSeconds);
  }
  // Real seconds, rounded up to whole frames.
  void RunSeconds(float seconds) {
    int frames = static_cast<int>(seconds / frameSeconds + 0.999f);
    RunFrames(frames);
  }
  // Runs frames until `done` holds (checked before each frame); false when
  // maxFrames ran out first.
  bool RunUntil(const std::function<bool()>& done, int maxFrames = 10000) {
    for (int i = 0; i < maxFrames; ++i) {
      if (done()) return true;
      runtime.Frame(frameSeconds);
    }
    return done();
  }
  // Runs frames until `done` holds, resting `pause` of real time after each so that
  // another thread (a service's worker) can answer; false when `timeout` of real
  // time ran out first.
  bool RunUntilAnswered(const std::function<bool()>& done,
                        std::chrono::microseconds pause = std::chrono::microseconds(200),
                        std::chrono::seconds timeout = std::chrono::seconds(5)) {
    const auto end = std::chrono::steady_clock::now() + timeout;
    while (!done()) {
      if (std::chrono::steady_clock::now() > end) return false;
      runtime.Frame(frameSeconds);
      std::this_thread::sleep_for(pause);
    }
    return true;
  }

  platform::GameObject& Create(std::string name, platform::Transform* parent = nullptr) {
    return runtime.CreateObject(std::move(name), parent);
  }
};

}  // namespace testing_support
