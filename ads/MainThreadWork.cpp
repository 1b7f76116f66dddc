/*
 * Keeps a locked list of jobs that RunPending takes as one batch.
 */
#include "ads/MainThreadWork.h"

#include <utility>

namespace game {

void MainThreadWork::Post(std::function<void()> work) {
  std::lock_guard<std::mutex> lock(mutex_);
  pending_.push_back(std::move(work));
}

void MainThreadWork::RunPending() {
  std::vector<std::function<void()>> now;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    now.swap(pending_);
  }
  // Runs outside the lock, so a job may call Post itself without deadlocking.
  for (std::function<void()>& work : now) work();
}

}  // namespace game
