#pragma once
// Actions handed from SDK threads to the game's main thread: posted from any
// thread, run by whoever owns the queue on the main thread (the ads SDK module at
// the start of every frame, a component on its tick), in posting order.
// A callback that holds the queue by a shared pointer and arrives after its
// owner is gone posts into a queue nobody runs.

#include <functional>
#include <mutex>
#include <vector>

namespace platform {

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

}  // namespace platform
