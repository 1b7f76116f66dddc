#pragma once
// The handle of one asset-loader operation: an asset load, an instance
// creation or a scene load. Completion steps run once, on the main thread,
// in the order they were attached; a task can await the handle. The result is
// typed: asking for another kind than the operation produced gives nothing.
//
// A dropped operation (an instance whose scene went before it was made) has
// no result and runs no steps, and a task waiting for it ends there, as the
// task of a destroyed component does: what follows the wait expects an
// object that will never exist.

#include <coroutine>
#include <functional>
#include <memory>
#include <vector>

#include "platform/assets/Asset.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneManager.h"
#include "platform/tasks/ResumableTask.h"
#include "platform/tasks/Scheduler.h"

namespace platform {

enum class LoadStatus { Pending, Succeeded, Failed, Dropped };

class LoadHandle;

struct LoadOperation {
  LoadStatus status = LoadStatus::Pending;
  std::shared_ptr<Asset> asset;
  Ref<GameObject> object;
  std::shared_ptr<SceneLoadOperation> scene;
  std::vector<std::function<void(const LoadHandle&)>> steps;
  std::vector<std::shared_ptr<RootState>> waiters;  // tasks awaiting it, ended if it is dropped
  bool stepsDone = false;                           // every step attached so far has run
};

class LoadHandle {
 public:
  LoadHandle() = default;  // empty: refers to no operation
  explicit LoadHandle(std::shared_ptr<LoadOperation> operation) : op_(std::move(operation)) {}

  bool IsValid() const { return op_ != nullptr; }
  bool IsDone() const { return op_ != nullptr && op_->status != LoadStatus::Pending; }
  LoadStatus Status() const { return op_ ? op_->status : LoadStatus::Failed; }

  // The created instance; null for other operations, failures, and once the
  // instance is destroyed.
  GameObject* Object() const { return op_ ? op_->object.get() : nullptr; }
  // The loaded asset as T; null when it is not a T.
  template <class T>
  std::shared_ptr<T> AssetAs() const {
    return op_ ? std::dynamic_pointer_cast<T>(op_->asset) : nullptr;
  }
  // The loaded, not yet shown scene of a scene load.
  std::shared_ptr<SceneLoadOperation> SceneLoad() const { return op_ ? op_->scene : nullptr; }

  // Runs `step` when the operation completes, after the steps attached
  // before it; at once if the operation has completed already; never for a
  // dropped one.
  void Completed(std::function<void(const LoadHandle&)> step) const;

  bool await_ready() const noexcept {
    return op_ == nullptr || (op_->stepsDone && op_->status != LoadStatus::Dropped);
  }
  template <TaskPromise P>
  void await_suspend(std::coroutine_handle<P> h) const {
    TaskContext ctx = h.promise().context;
    if (op_->status == LoadStatus::Dropped) {
      ctx.root->cancelled = true;
      return;
    }
    op_->steps.push_back([ctx, h](const LoadHandle&) { ctx.scheduler->Wake(h, ctx.root); });
    op_->waiters.push_back(ctx.root);
  }
  void await_resume() const noexcept {}

  friend bool operator==(const LoadHandle& a, const LoadHandle& b) { return a.op_ == b.op_; }

  // Completes the operation and runs its steps; for the loader.
  static void Finish(const std::shared_ptr<LoadOperation>& operation, LoadStatus status);
  // Ends the operation as dropped: no step runs and its waiting tasks end.
  static void Drop(const std::shared_ptr<LoadOperation>& operation);

 private:
  std::shared_ptr<LoadOperation> op_;
};

}  // namespace platform
