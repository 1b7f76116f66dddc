#pragma once
// The thread the simulated services answer on, as real SDKs answer on their
// own: jobs run in the order of their due times, each after its delay of real
// time. Destroying it drops the jobs not yet run and joins the thread.

#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <thread>

namespace platform::sdk {

class CallbackThread {
 public:
  using Clock = std::chrono::steady_clock;

  CallbackThread();
  ~CallbackThread();
  CallbackThread(const CallbackThread&) = delete;
  CallbackThread& operator=(const CallbackThread&) = delete;

  void Post(std::chrono::microseconds delay, std::function<void()> job);
  bool onThread() const { return std::this_thread::get_id() == thread_.get_id(); }

 private:
  void Run();

  std::mutex mutex_;
  std::condition_variable wake_;
  // Equal due times keep their posting order.
  std::multimap<Clock::time_point, std::function<void()>> jobs_;
  bool stopping_ = false;
  std::thread thread_;  // last: it starts once the rest exists
};

}  // namespace platform::sdk
