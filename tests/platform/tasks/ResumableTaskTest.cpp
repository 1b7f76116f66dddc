// Resumable tasks: waits, ownership, results, errors and long await chains.

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/tasks/Waits.h"
#include "tests/support/Harness.h"

namespace {

using platform::Component;
using platform::GameObject;
using platform::NextFrame;
using platform::ResumableTask;
using platform::WaitRealSeconds;
using platform::WaitSeconds;
using testing_support::Harness;

// Runs coroutine tasks either owned by a component or detached on the runtime, and steps frames to
// see where they resume or end. A task runs at once when started, up to its first real wait, so
// effects before that wait are visible before any frame has run. Results and exceptions pass from
// an awaited task to its awaiter; an exception nobody catches ends the task and is logged.
class Host : public Component {};

// Counts once on starting and once per frame after that, so 3 frames give 4.
ResumableTask<> CountFrames(int& counter) {
  for (;;) {
    ++counter;
    co_await NextFrame();
  }
}

TEST(Tasks, OwnedTasksEndOnDeactivationOrDestructionWhileDetachedOnesRunOn) {
  Harness h;
  GameObject& o = h.Create("o");
  auto& host = o.AddComponent<Host>();
  int owned = 0;
  int detached = 0;
  host.StartTask(CountFrames(owned));
  h.runtime.StartDetached(CountFrames(detached));
  h.RunFrames(3);
  EXPECT_EQ(owned, 4);
  EXPECT_EQ(detached, 4);

  // The detached count goes on from 4 to 10 over these six frames, while the owned one stays at 4
  // even after reactivation.
  o.SetActive(false);
  h.RunFrames(3);
  o.SetActive(true);
  h.RunFrames(3);
  EXPECT_EQ(owned, 4) << "a task ended by deactivation does not come back";
  EXPECT_EQ(detached, 10);

  // Starting counts once more, from 4 to 5; the object is then destroyed before a frame can resume
  // the task.
  host.StartTask(CountFrames(owned));
  h.runtime.Destroy(&o);
  h.RunFrames(2);
  EXPECT_EQ(owned, 5);
  EXPECT_EQ(detached, 12);
}

TEST(Tasks, DisablingTheComponentDoesNotStopItsTasks) {
  Harness h;
  auto& host = h.Create("o").AddComponent<Host>();
  int counter = 0;
  host.StartTask(CountFrames(counter));
  // Disabling the component is not deactivating its object: the task counts 1 at the start and 2
  // more in two frames.
  host.SetEnabled(false);
  h.RunFrames(2);
  EXPECT_EQ(counter, 3);
}

TEST(Tasks, RealTimeWaitFinishesWhileTheGameIsPausedButScaledWaitDoesNot) {
  Harness h;
  h.runtime.clock().timeScale = 0.001f;
  bool realDone = false;
  bool scaledDone = false;
  // State is passed as parameters and not captured. Parameters live in the coroutine frame, while
  // captures live in the lambda object, a temporary that is gone by the time the task resumes.
  h.runtime.StartDetached([](bool& done) -> ResumableTask<> {
    co_await WaitRealSeconds(1.5f);
    done = true;
  }(realDone));
  h.runtime.StartDetached([](bool& done) -> ResumableTask<> {
    co_await WaitSeconds(1.5f);
    done = true;
  }(scaledDone));

  // 1.5 s is 75 frames of 0.02 s; checking after 74 and 76 leaves a frame for rounding. At this
  // time scale the scaled wait would need 1500 s.
  h.RunFrames(74);
  EXPECT_FALSE(realDone);
  h.RunFrames(2);
  EXPECT_TRUE(realDone);
  EXPECT_FALSE(scaledDone);
}

TEST(Tasks, ScaledWaitCountsGameTime) {
  Harness h;
  int frameDone = 0;
  h.runtime.StartDetached([](Harness& hh, int& at) -> ResumableTask<> {
    co_await WaitSeconds(0.1f);
    at = static_cast<int>(hh.runtime.clock().frameCount);
  }(h, frameDone));
  h.RunFrames(10);
  EXPECT_EQ(frameDone, 5);
}

ResumableTask<int> AddLater(int a, int b) {
  co_await NextFrame();
  co_return a + b;
}

ResumableTask<int> AddNow(int a, int b) {
  co_return a + b;
}

TEST(Tasks, TasksAwaitTasksAndReceiveTheirResults) {
  Harness h;
  std::vector<int> results;
  h.runtime.StartDetached([](std::vector<int>& out) -> ResumableTask<> {
    out.push_back(co_await AddNow(1, 2));
    out.push_back(co_await AddLater(20, 22));
  }(results));
  // AddNow never waits, so its result is there before any frame has run; AddLater needs one.
  EXPECT_EQ(results, std::vector<int>{3});
  h.RunFrames(1);
  EXPECT_EQ(results, (std::vector<int>{3, 42}));
}

ResumableTask<int> Fails() {
  co_await NextFrame();
  throw std::runtime_error("wheel fell off");
}

TEST(Tasks, AnExceptionEndsTheTaskAndIsLoggedAsAnErrorUnlessTheAwaiterCatchesIt) {
  Harness h;
  bool caught = false;
  bool afterUncaught = false;
  h.runtime.StartDetached([](bool& c) -> ResumableTask<> {
    try {
      co_await Fails();
    } catch (const std::runtime_error&) {
      c = true;
    }
  }(caught));
  h.runtime.StartDetached([](bool& after) -> ResumableTask<> {
    co_await Fails();
    after = true;
  }(afterUncaught));
  h.RunFrames(3);
  EXPECT_TRUE(caught);
  EXPECT_FALSE(afterUncaught);
  // One line for two failures: the exception that was caught in the first task is not logged.
  EXPECT_EQ(h.log->ErrorLines(),
            std::vector<std::string>{"Task ended by an exception: wheel fell off"});
  // Ended tasks must not stay registered with the scheduler, however they ended.
  EXPECT_EQ(h.runtime.scheduler().RootCount(), 0u);
}

TEST(Tasks, AMillionImmediateAwaitsInARowDoNotGrowTheStack) {
  Harness h;
  long long sum = 0;
  h.runtime.StartDetached([](long long& s) -> ResumableTask<> {
    // Adds 1 to 1000000, which is 1000000 * 1000001 / 2 = 500000500000, all inside StartDetached.
    // If each finished child resumed its awaiter by a nested call, the stack would overflow.
    for (int i = 0; i < 1000000; ++i) s += co_await AddNow(i, 1);
  }(sum));
  EXPECT_EQ(sum, 500000500000LL);
}

TEST(Tasks, ALongChainOfDeferredChildrenResumesFromTheSchedulerLoop) {
  Harness h;
  int finished = 0;
  h.runtime.StartDetached([](int& f) -> ResumableTask<> {
    for (int i = 0; i < 20000; ++i) f += co_await AddLater(0, 1);
  }(finished));
  // Each AddLater waits one frame, so 20000 awaits take exactly 20000 frames.
  h.RunFrames(20000);
  EXPECT_EQ(finished, 20000);
}

TEST(Tasks, ATaskThatDeactivatesItsOwnObjectStopsAtItsNextWait) {
  Harness h;
  GameObject& o = h.Create("o");
  auto& host = o.AddComponent<Host>();
  std::vector<std::string> steps;
  host.StartTask([](GameObject& self, std::vector<std::string>& s) -> ResumableTask<> {
    co_await NextFrame();
    // Deactivation does not cut the running code short: the next line still runs, and the task
    // ends at the following co_await.
    self.SetActive(false);
    s.push_back("after deactivation");
    co_await NextFrame();
    s.push_back("never");
  }(o, steps));
  h.RunFrames(3);
  EXPECT_EQ(steps, std::vector<std::string>{"after deactivation"});
}

TEST(Tasks, ATaskThatDeactivatesItsObjectBeforeItsFirstWaitEndsThere) {
  Harness h;
  GameObject& o = h.Create("o");
  auto& host = o.AddComponent<Host>();
  int steps = 0;
  host.StartTask([](GameObject& self, int& s) -> ResumableTask<> {
    // Here the deactivation happens while StartTask is still running the task's first stretch,
    // before it has waited even once.
    self.SetActive(false);
    ++s;
    co_await NextFrame();
    ++s;
  }(o, steps));
  h.RunFrames(2);
  EXPECT_EQ(steps, 1);
}

TEST(Tasks, CallbacksPostedFromAnotherThreadRunOnTheMainThreadInStepFive) {
  Harness h;
  int ran = 0;
  std::thread worker([&] { h.runtime.scheduler().Post([&] { ++ran; }); });
  // Joining proves the callback was posted before the check for 0, so the 0 shows that it waits
  // for a frame.
  worker.join();
  EXPECT_EQ(ran, 0);
  h.RunFrames(1);
  EXPECT_EQ(ran, 1);
}

}  // namespace
