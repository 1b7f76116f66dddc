/*
 * Collects actions under a mutex and runs them in batches on the draining thread.
 */
#include "platform/tasks/MainThreadQueue.h"

namespace platform {

void MainThreadQueue::Post(std::function<void()> action) {
  std::lock_guard<std::mutex> lock(mutex_);
  pending_.push_back(std::move(action));
}

size_t MainThreadQueue::Drain() {
  std::vector<std::function<void()>> due;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // Taking the batch under the lock but running it after release lets an action call Post
    // without deadlocking.
    due.swap(pending_);
  }
  for (const auto& action : due) action();
  return due.size();
}

bool MainThreadQueue::empty() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return pending_.empty();
}

}  // namespace platform
