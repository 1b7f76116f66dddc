/*
 * Runs delayed actions one at a time on a single thread, which the constructor starts and the
 * destructor joins. After pushes each action onto a heap under the mutex and wakes the thread; Run
 * pops the front one when its time has come and calls it with the mutex released, so an action may
 * itself call After.
 */
#include "platform/sdk/ads/SdkWorker.h"

#include <algorithm>

namespace platform::sdk {
namespace {

struct Later {
  template <class P>
  bool operator()(const P& a, const P& b) const {
    // The standard heap functions keep the greatest element in front, so the later of two has to
    // compare as the smaller.
    return a.due != b.due ? a.due > b.due : a.order > b.order;
  }
};

}  // namespace

SdkWorker::SdkWorker(double timeFactor) : timeFactor_(timeFactor), thread_([this] { Run(); }) {}

SdkWorker::~SdkWorker() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  thread_.join();
}

void SdkWorker::After(double seconds, std::function<void()> action) {
  const auto delay = std::chrono::duration<double>(std::max(0.0, seconds) * timeFactor_);
  {
    std::lock_guard<std::mutex> lock(mutex_);
    pending_.push_back({Clock::now() + std::chrono::duration_cast<Clock::duration>(delay),
                        nextOrder_++, std::move(action)});
    std::push_heap(pending_.begin(), pending_.end(), Later{});
  }
  wake_.notify_all();
}

bool SdkWorker::idle() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return pending_.empty() && !running_;
}

void SdkWorker::Run() {
  std::unique_lock<std::mutex> lock(mutex_);
  while (!stopping_) {
    if (pending_.empty()) {
      wake_.wait(lock);
      continue;
    }
    // A copy: the heap may grow (and move) while this thread waits.
    const Clock::time_point due = pending_.front().due;
    if (Clock::now() < due) {
      // After may push something earlier during the wait, so the loop then reads the front again.
      wake_.wait_until(lock, due);
      continue;
    }
    std::pop_heap(pending_.begin(), pending_.end(), Later{});
    std::function<void()> action = std::move(pending_.back().action);
    pending_.pop_back();
    running_ = true;
    lock.unlock();
    action();
    action = nullptr;  // its captures go before the worker reads as idle
    lock.lock();
    running_ = false;
  }
}

}  // namespace platform::sdk
