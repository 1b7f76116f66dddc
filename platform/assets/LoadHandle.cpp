/*
 * Queues, runs or discards the steps waiting for a load operation. Completed queues a step until
 * Finish runs it or Drop throws it away and cancels the waiting tasks; both set stepsDone, after
 * which no step is queued.
 */
#include "platform/assets/LoadHandle.h"

#include <exception>
#include <string>

#include "platform/log/Log.h"

namespace platform {
namespace {

void RunStep(const std::function<void(const LoadHandle&)>& step, const LoadHandle& handle) {
  // One failing step must not keep the others from running.
  try {
    step(handle);
  } catch (const std::exception& e) {
    log::Error(std::string("A load completion step failed: ") + e.what());
  }
}

}  // namespace

void LoadHandle::Completed(std::function<void(const LoadHandle&)> step) const {
  if (!op_) {
    log::Error("A completion step was attached to an empty load handle; it will not run");
    return;
  }
  if (op_->status == LoadStatus::Dropped) return;
  // Tests stepsDone, not the status: Finish sets the status first, so a step attached by a running
  // step still queues behind the others.
  if (op_->stepsDone) {
    RunStep(step, *this);
    return;
  }
  op_->steps.push_back(std::move(step));
}

void LoadHandle::Finish(const std::shared_ptr<LoadOperation>& operation, LoadStatus status) {
  operation->status = status;
  LoadHandle handle(operation);
  // By index with the size read again: a step may attach further steps, which
  // then run after all the others.
  for (size_t i = 0; i < operation->steps.size(); ++i) {
    // Moved out first, since a step attached while this one runs may reallocate the vector.
    auto step = std::move(operation->steps[i]);
    RunStep(step, handle);
  }
  operation->steps.clear();
  operation->waiters.clear();
  operation->stepsDone = true;
}

void LoadHandle::Drop(const std::shared_ptr<LoadOperation>& operation) {
  operation->status = LoadStatus::Dropped;
  operation->steps.clear();
  for (const std::shared_ptr<RootState>& waiter : operation->waiters) waiter->cancelled = true;
  operation->waiters.clear();
  operation->stepsDone = true;
}

}  // namespace platform
