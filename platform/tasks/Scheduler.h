#pragma once
// Runs resumable tasks and delayed work on the main thread.
//
// The runtime calls SetNow at the start of each frame, RunDue in step 5 of the
// frame and RunEndOfFrame at its end. Every resumption happens from these loops.

#include <coroutine>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/tasks/ResumableTask.h"

namespace platform {

struct SchedulerTime {
  int64_t frame = 0;    // frame counter, starting at 1 for the first frame
  double time = 0;      // scaled game time in seconds
  double realTime = 0;  // real time since start in seconds
};

class Scheduler {
 public:
  Scheduler() = default;
  ~Scheduler();
  Scheduler(const Scheduler&) = delete;
  Scheduler& operator=(const Scheduler&) = delete;

  // Starts a root task at once; it runs until its first wait. Whoever keeps
  // the returned state can cancel the task (components cancel theirs when
  // their object is deactivated); a task nobody cancels runs to its end.
  std::shared_ptr<RootState> Start(ResumableTask<> task,
                                   std::shared_ptr<RootState> state = nullptr);

  void SetNow(const SchedulerTime& now) { now_ = now; }
  const SchedulerTime& Now() const { return now_; }

  // Step 5: tasks whose wait is over, in the order they began waiting, and
  // the tasks they wake, until nothing is ready.
  void RunDue();
  // End of the frame: tasks waiting for it.
  void RunEndOfFrame();
  // Drains tasks woken by completions (loader handles, finished children).
  void RunReady();

  // Any thread: runs `fn` on the main thread in the next RunDue.
  void Post(std::function<void()> fn);

  size_t RootCount() const { return roots_.size(); }

  // Waits; called by the awaiters.
  void WaitFrames(std::coroutine_handle<> h, const std::shared_ptr<RootState>& root);
  void WaitUntilTime(std::coroutine_handle<> h, const std::shared_ptr<RootState>& root, double due,
                     bool realTime);
  void WaitEndOfFrame(std::coroutine_handle<> h, const std::shared_ptr<RootState>& root);
  void Wake(std::coroutine_handle<> h, const std::shared_ptr<RootState>& root);

 private:
  struct Waiter {
    std::coroutine_handle<> handle;
    std::shared_ptr<RootState> root;
    int64_t frame = 0;
    double due = 0;
  };
  struct Root {
    std::coroutine_handle<> handle;
    std::shared_ptr<RootState> state;
  };

  void Resume(const Waiter& waiter);
  void RunPosted();
  void RunTimed(std::vector<Waiter>& list, double now);
  void Sweep();

  SchedulerTime now_;
  std::vector<Root> roots_;
  std::vector<Waiter> nextFrame_;
  std::vector<Waiter> scaled_;
  std::vector<Waiter> real_;
  std::vector<Waiter> endOfFrame_;
  std::deque<Waiter> ready_;
  std::vector<Waiter> scratch_;       // due timed waiters of one pass
  std::vector<Waiter> frameScratch_;  // frame waiters of one pass
  int depth_ = 0;                     // > 0 while a task runs; roots are only freed at depth 0

  std::mutex postedMutex_;
  std::vector<std::function<void()>> posted_;
  std::vector<std::function<void()>> postedScratch_;
};

}  // namespace platform
