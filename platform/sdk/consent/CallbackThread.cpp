/*
 * Runs posted jobs one at a time on its own thread: Post files each under its due time and wakes
 * the thread, and Run takes the earliest once it is due and calls it without the mutex, so a job
 * may post another.
 */
#include "platform/sdk/consent/CallbackThread.h"

#include <utility>

namespace platform::sdk {

CallbackThread::CallbackThread() : thread_([this] { Run(); }) {}

CallbackThread::~CallbackThread() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  thread_.join();
}

void CallbackThread::Post(std::chrono::microseconds delay, std::function<void()> job) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    jobs_.emplace(Clock::now() + delay, std::move(job));
  }
  wake_.notify_all();
}

void CallbackThread::Run() {
  std::unique_lock<std::mutex> lock(mutex_);
  while (!stopping_) {
    if (jobs_.empty()) {
      wake_.wait(lock);
      continue;
    }
    const auto next = jobs_.begin();
    if (Clock::now() < next->first) {
      // An earlier job may arrive during the wait, so the loop looks up the first one again.
      wake_.wait_until(lock, next->first);
      continue;
    }
    std::function<void()> job = std::move(next->second);
    jobs_.erase(next);
    lock.unlock();
    job();
    lock.lock();
  }
}

}  // namespace platform::sdk
