#pragma once
// What a task can wait for: the next frame, the end of the frame, seconds of
// scaled game time, seconds of real time. Loader operations and other tasks
// are awaitable too (LoadHandle, Task).

#include <coroutine>

#include "platform/tasks/ResumableTask.h"
#include "platform/tasks/Scheduler.h"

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

// A wait for seconds of scaled game time or of real time.
struct TimedWait {
  float seconds;
  bool realTime;
  bool await_ready() const noexcept { return false; }
  template <TaskPromise P>
  void await_suspend(std::coroutine_handle<P> h) const {
    TaskContext& ctx = h.promise().context;
    const SchedulerTime& now = ctx.scheduler->Now();
    ctx.scheduler->WaitUntilTime(h, ctx.root, (realTime ? now.realTime : now.time) + seconds,
                                 realTime);
  }
  void await_resume() const noexcept {}
};

// Seconds of game time: slowed by the time scale, stopped while it is 0.
inline TimedWait WaitSeconds(float seconds) {
  return TimedWait{seconds, false};
}
// Seconds of real time, whatever the time scale.
inline TimedWait WaitRealSeconds(float seconds) {
  return TimedWait{seconds, true};
}

}  // namespace platform
