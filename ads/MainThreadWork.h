#pragma once
// Work the SDKs' threads hand to the main thread: posted from any thread, run
// by the component that owns the queue on its next frame, in posting order.
// Callbacks keep the queue alive by a shared pointer, so one that arrives after
// its component is gone posts into a queue nobody runs.

#include <functional>
#include <mutex>
#include <vector>

namespace game {

class MainThreadWork {
 public:
  void Post(std::function<void()> work);
  // On the main thread; work posted while it runs waits for the next call.
  void RunPending();

 private:
  std::mutex mutex_;
  std::vector<std::function<void()>> pending_;
};

}  // namespace game
