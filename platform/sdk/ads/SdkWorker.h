#pragma once
// The SDK's own thread: runs actions after delays of simulated seconds, each
// stretched by the time factor into real time (tests shrink it). Actions due
// at the same moment run in the order they were scheduled.

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace platform::sdk {

class SdkWorker {
 public:
  explicit SdkWorker(double timeFactor);
  // Stops the thread; actions not yet due are dropped.
  ~SdkWorker();
  SdkWorker(const SdkWorker&) = delete;
  SdkWorker& operator=(const SdkWorker&) = delete;

  // Any thread.
  void After(double seconds, std::function<void()> action);
  // True while no action waits (tests wait for the SDK to go quiet).
  bool idle() const;

 private:
  using Clock = std::chrono::steady_clock;
  struct Pending {
    Clock::time_point due;
    uint64_t order = 0;
    std::function<void()> action;
  };

  void Run();

  const double timeFactor_;
  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::vector<Pending> pending_;  // a heap, earliest first
  uint64_t nextOrder_ = 0;
  bool running_ = false;  // an action is running outside the lock
  bool stopping_ = false;
  std::thread thread_;
};

}  // namespace platform::sdk
