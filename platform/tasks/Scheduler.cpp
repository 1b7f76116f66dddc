/*
 * Resumes coroutines from lists of waiters, one list per kind of wait. An awaiter files its task's
 * handle in a list; RunDue and RunEndOfFrame take the waiters out and resume them, and RunReady
 * then drains the tasks woken meanwhile. While the scheduler lives, root frames are destroyed only
 * in Sweep and only at depth 0, because a coroutine that is still running must not lose its frame.
 */
#include "platform/tasks/Scheduler.h"

#include <algorithm>
#include <string>

#include "platform/log/Log.h"
#include "platform/tasks/DueTime.h"

namespace platform {
namespace detail {

// Only marks the state and logs: the coroutine is still inside its final suspend here, so Sweep
// frees the frame later.
void OnRootFinished(PromiseBase& promise) {
  if (promise.context.root) promise.context.root->done = true;
  if (!promise.error) return;
  try {
    std::rethrow_exception(promise.error);
  } catch (const std::exception& e) {
    log::Error(std::string("Task ended by an exception: ") + e.what());
  } catch (...) {
    log::Error("Task ended by an unknown exception");
  }
}

void ResumeLater(Scheduler& scheduler, std::coroutine_handle<> handle,
                 const std::shared_ptr<RootState>& root) {
  scheduler.Wake(handle, root);
}

}  // namespace detail

Scheduler::~Scheduler() {
  for (Root& root : roots_) {
    root.state->cancelled = true;
    root.handle.destroy();
  }
}

std::shared_ptr<RootState> Scheduler::Start(ResumableTask<> task,
                                            std::shared_ptr<RootState> state) {
  if (!state) state = std::make_shared<RootState>();
  ResumableTask<>::Handle handle = task.Release();
  if (!handle) {
    state->done = true;
    return state;
  }
  // Must precede the first resume, since the awaiters read the scheduler and root from this
  // context.
  handle.promise().context = TaskContext{this, state};
  roots_.push_back(Root{handle, state});
  ++depth_;
  handle.resume();
  --depth_;
  return state;
}

void Scheduler::WaitFrames(std::coroutine_handle<> h, const std::shared_ptr<RootState>& root) {
  nextFrame_.push_back(Waiter{h, root, now_.frame, 0});
}

void Scheduler::WaitUntilTime(std::coroutine_handle<> h, const std::shared_ptr<RootState>& root,
                              double due, bool realTime) {
  (realTime ? real_ : scaled_).push_back(Waiter{h, root, now_.frame, due});
}

void Scheduler::WaitEndOfFrame(std::coroutine_handle<> h, const std::shared_ptr<RootState>& root) {
  endOfFrame_.push_back(Waiter{h, root, now_.frame, 0});
}

void Scheduler::Wake(std::coroutine_handle<> h, const std::shared_ptr<RootState>& root) {
  ready_.push_back(Waiter{h, root, now_.frame, 0});
}

void Scheduler::Post(std::function<void()> fn) {
  std::lock_guard lock(postedMutex_);
  posted_.push_back(std::move(fn));
}

void Scheduler::Resume(const Waiter& waiter) {
  // The cancelled test has to come first: Sweep may already have destroyed a cancelled root's
  // frame, and then the handle must not be touched.
  if (waiter.root->cancelled || waiter.handle.done()) return;
  ++depth_;
  waiter.handle.resume();
  --depth_;
}

void Scheduler::RunPosted() {
  {
    std::lock_guard lock(postedMutex_);
    postedScratch_.swap(posted_);
  }
  // Runs without the lock, so a function may call Post; what it posts waits for the next RunDue.
  for (auto& fn : postedScratch_) fn();
  postedScratch_.clear();
}

void Scheduler::RunTimed(std::vector<Waiter>& list, double now) {
  scratch_.clear();
  // Due waiters leave the list before any is resumed, because a resumed task may add a new wait to
  // this same list.
  std::erase_if(list, [&](const Waiter& w) {
    if (w.root->cancelled) return true;
    if (!IsDue(w.due, now)) return false;
    scratch_.push_back(w);
    return true;
  });
  std::stable_sort(scratch_.begin(), scratch_.end(),
                   [](const Waiter& a, const Waiter& b) { return a.due < b.due; });
  for (const Waiter& w : scratch_) Resume(w);
  scratch_.clear();
}

void Scheduler::RunDue() {
  RunPosted();
  frameScratch_.swap(nextFrame_);
  for (const Waiter& w : frameScratch_) {
    // A wait filed in frame 7 before this loop runs in frame 7 is put back, and resumes in frame
    // 8.
    if (w.frame < now_.frame) {
      Resume(w);
    } else if (!w.root->cancelled) {
      nextFrame_.push_back(w);
    }
  }
  frameScratch_.clear();
  // Comes after the frame waiters, so a zero-second wait begun by one of them ends in this same
  // pass.
  RunTimed(scaled_, now_.time);
  RunTimed(real_, now_.realTime);
  RunReady();
}

void Scheduler::RunReady() {
  while (!ready_.empty()) {
    Waiter w = ready_.front();
    ready_.pop_front();
    Resume(w);
  }
  Sweep();
}

void Scheduler::RunEndOfFrame() {
  // A task that waits for the end of the frame again while being resumed lands in the emptied list
  // and so runs next frame.
  frameScratch_.swap(endOfFrame_);
  for (const Waiter& w : frameScratch_) Resume(w);
  frameScratch_.clear();
  RunReady();
}

void Scheduler::Sweep() {
  if (depth_ > 0) return;
  std::erase_if(roots_, [](Root& root) {
    if (!root.state->done && !root.state->cancelled) return false;
    root.handle.destroy();
    return true;
  });
}

}  // namespace platform
