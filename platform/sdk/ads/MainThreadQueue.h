#pragma once
// Actions handed from SDK threads to the game's main thread; the SDK module
// drains the queue at the start of every frame, whatever the time scale.

#include <functional>
#include <mutex>
#include <vector>

namespace platform::sdk {

class MainThreadQueue {
 public:
  // Any thread.
  void Post(std::function<void()> action);
  // Main thread: runs what was posted before the call, in order; actions they
  // post wait for the next drain. Returns how many ran.
  size_t Drain();
  bool empty() const;

 private:
  mutable std::mutex mutex_;
  std::vector<std::function<void()>> pending_;
};

}  // namespace platform::sdk
