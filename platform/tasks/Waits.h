#pragma once
// What a task can wait for: the next frame, the end of the frame, seconds of
// scaled game time, seconds of real time. Loader operations and other tasks
// are awaitable too (LoadHandle, Task).

#include <coroutine>

#include "platform/tasks/Scheduler.h"
#include "platform/tasks/Task.h"

namespace platform {

// Resumes in step 5 of the next frame.
struct NextFrame {
  bool await_ready() const noexcept { return false; }
  template <TaskPromise P>
  void await_suspend(std::coroutine_handle<P> h) const {
    TaskContext& ctx = h.promise().context;
    ctx.scheduler->WaitFrames(h, ctx.root);
  }
  void await_resume() const noexcept {}
};

// Resumes after LateTick and drawing of the current frame.
struct EndOfFrame {
  bool await_ready() const noexcept { return false; }
  template <TaskPromise P>
  void await_suspend(std::coroutine_handle<P> h) const {
    TaskContext& ctx = h.promise().context;
    ctx.scheduler->WaitEndOfFrame(h, ctx.root);
  }
  void await_resume() const noexcept {}
};

// Seconds of game time: slowed by the time scale, stopped while it is 0.
struct WaitSeconds {
  explicit WaitSeconds(float s) : seconds(s) {}
  float seconds;
  bool await_ready() const noexcept { return false; }
  template <TaskPromise P>
  void await_suspend(std::coroutine_handle<P> h) const {
    TaskContext& ctx = h.promise().context;
    ctx.scheduler->WaitUntilTime(h, ctx.root, ctx.scheduler->Now().time + seconds, false);
  }
  void await_resume() const noexcept {}
};

// Seconds of real time, whatever the time scale.
struct WaitRealSeconds {
  explicit WaitRealSeconds(float s) : seconds(s) {}
  float seconds;
  bool await_ready() const noexcept { return false; }
  template <TaskPromise P>
  void await_suspend(std::coroutine_handle<P> h) const {
    TaskContext& ctx = h.promise().context;
    ctx.scheduler->WaitUntilTime(h, ctx.root, ctx.scheduler->Now().realTime + seconds, true);
  }
  void await_resume() const noexcept {}
};

}  // namespace platform
