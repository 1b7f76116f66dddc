// The on-screen clock: its text, the count-down's end frame, counting up, the shared
// instance and the text object's activity.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "platform/core/Runtime.h"
#include "platform/ui/Text.h"
#include "tests/support/Harness.h"
#include "world/CustomTimer.h"

namespace {

using game::CustomTimer;
using game::TimerType;
using platform::GameObject;
using platform::Text;

// Builds timers under one harness and counts finish events across all of them in a single counter,
// so a test with several timers sees only their total.
struct TimerFixture : ::testing::Test {
  // Members are destroyed in reverse order, so the counter outlives the harness and its timers,
  // whose listeners write to it through a captured pointer.
  int finished = 0;
  testing_support::Harness h;

  // A timer and its text as scene data leaves them: the text hidden, the clock stopped.
  CustomTimer& Build(TimerType type, bool withText = true, const std::string& name = "Timer") {
    // The scope stays open until the return, so the type and the text are in place before the
    // component wakes.
    platform::Runtime::BuildScope scope(h.runtime);
    auto& timer = h.Create(name).AddComponent<CustomTimer>();
    timer.timerType = type;
    if (withText) {
      GameObject& label = h.Create(name + " text");
      // A label that starts hidden lets a test see that ActiveTimer is what shows it.
      label.SetActive(false);
      timer.timerText = &label.AddComponent<Text>();
    }
    return timer;
  }
  void CountFinishes(CustomTimer& timer) {
    // Each call adds another listener, so calling this twice for one timer would count its finish
    // twice.
    timer.onFinishTime.AddListener([this] { ++finished; });
  }
};

// 10 - 0.02 n stays in float: it first reaches 0.9 or below on the 455th frame.
TEST_F(TimerFixture, ACountDownOfTenSecondsEndsOnThe455thFrameAndFiresOnce) {
  CustomTimer& timer = Build(TimerType::countDown);
  CountFinishes(timer);
  timer.ActiveTimer(10.0f);
  EXPECT_TRUE(timer.timerText->gameObject().activeSelf());

  // After 454 steps the value is about 10 - 9.08 = 0.92, still above the end; one more step brings
  // it to about 0.90.
  h.RunFrames(454);
  EXPECT_TRUE(timer.timerState);
  EXPECT_EQ(0, finished);
  EXPECT_GT(timer.timeInSeconds, CustomTimer::kCountDownEnd);
  h.RunFrames(1);
  EXPECT_FALSE(timer.timerState);
  EXPECT_EQ(1, finished);
  EXPECT_LE(timer.timeInSeconds, CustomTimer::kCountDownEnd);
  // The last text was written from the 0.92 before the final step, and its whole seconds are 0.
  EXPECT_EQ("0 : 0", timer.timerText->text);

  // Exact float equality is right here, because a stopped clock takes no further step at all.
  const float stoppedAt = timer.timeInSeconds;
  h.RunFrames(100);
  EXPECT_EQ(1, finished);
  EXPECT_EQ(stoppedAt, timer.timeInSeconds);
}

// The pause screen slows the game to a crawl; the clock counts game time.
TEST_F(TimerFixture, A100FramePauseCostsTheClockNextToNothing) {
  constexpr float kPaused = 0.001f;
  for (TimerType type : {TimerType::countDown, TimerType::simpleTimer}) {
    SCOPED_TRACE(type == TimerType::countDown ? "count-down" : "counting up");
    CustomTimer& timer = Build(type);
    timer.ActiveTimer(50.0f);
    // These frames come before the reading because a simple timer drops its starting value at its
    // first tick; reading earlier would catch the 50.
    h.RunFrames(10);
    const float before = timer.timeInSeconds;
    h.runtime.clock().timeScale = kPaused;
    h.RunFrames(100);
    // A hundred paused frames add up to 100 * 0.02 * 0.001 = 0.002 s; the extra 1e-5 allows for
    // float rounding.
    EXPECT_NEAR(before, timer.timeInSeconds, 100 * 0.02f * kPaused + 1e-5f);
    h.runtime.clock().timeScale = 1.0f;
    h.RunFrames(10);
    // Ten normal frames move the clock by 0.2 s and the pause has already moved it by 0.002 s,
    // which the 0.003 tolerance covers. The absolute value serves both directions of counting.
    EXPECT_NEAR(0.2f, std::fabs(timer.timeInSeconds - before), 0.003f) << "and runs on after it";
    h.runtime.Destroy(&timer.gameObject());
  }
}

TEST_F(TimerFixture, APausedCountDownStillEndsOnItsOwn455thRunningFrame) {
  CustomTimer& timer = Build(TimerType::countDown);
  CountFinishes(timer);
  timer.ActiveTimer(10.0f);
  h.RunFrames(200);
  h.runtime.clock().timeScale = 0.001f;
  h.RunFrames(100);
  h.runtime.clock().timeScale = 1.0f;
  // 200 + 254 makes 454 running frames. With the 0.002 s lost during the pause the clock stands
  // near 0.918, so the end still falls on the next running frame, near 0.898.
  h.RunFrames(254);
  EXPECT_TRUE(timer.timerState);
  EXPECT_EQ(0, finished);
  h.RunFrames(1);
  EXPECT_FALSE(timer.timerState);
  EXPECT_EQ(1, finished);
}

// Minutes and seconds are cut toward zero and not padded: 65 gives "1 : 5", and -75.5 gives a
// minus sign on both parts. The 1.0 case pins the order of work, since after the step the value
// would be 0.98 and read "0 : 0". At the limits, 2147483647 is 35791394 * 60 + 7, while the
// negative limit is one further from zero and so ends in -8.
TEST_F(TimerFixture, TheTextShowsWholeMinutesAndSecondsFromBeforeTheFramesStep) {
  struct Case {
    float value;
    const char* text;
  };
  constexpr float kInf = std::numeric_limits<float>::infinity();
  for (const Case& c : std::vector<Case>{{75.5f, "1 : 15"},
                                         {65.0f, "1 : 5"},
                                         {59.99f, "0 : 59"},
                                         {60.0f, "1 : 0"},
                                         {1.0f, "0 : 1"},
                                         {3600.0f, "60 : 0"},
                                         {-75.5f, "-1 : -15"},
                                         // beyond 32 bits: held at the limit
                                         {1e12f, "35791394 : 7"},
                                         {kInf, "35791394 : 7"},
                                         {-kInf, "-35791394 : -8"}}) {
    SCOPED_TRACE(c.text);
    CustomTimer& timer = Build(TimerType::countDown);
    timer.ActiveTimer(c.value);
    h.RunFrames(1);
    EXPECT_EQ(c.text, timer.timerText->text);
    EXPECT_EQ(c.text, timer.minutes + " : " + timer.seconds);
    // The step is checked only where it can show: near 1e12 neighbouring floats lie 65536 apart,
    // so taking away 0.02 changes nothing.
    if (std::isfinite(c.value) && std::fabs(c.value) < 1e6f) {
      EXPECT_FLOAT_EQ(c.value - 0.02f, timer.timeInSeconds);
    }
    h.runtime.Destroy(&timer.gameObject());
  }
}

// Comparisons with a not-a-number value are false, so such a clock never counts as having reached
// its end. Converting it to an integer is undefined in C++, so the zero text must not come from a
// plain cast.
TEST_F(TimerFixture, ANotANumberValueReadsZeroAndNeverEnds) {
  CustomTimer& timer = Build(TimerType::countDown);
  CountFinishes(timer);
  timer.ActiveTimer(std::numeric_limits<float>::quiet_NaN());
  h.RunFrames(3);
  EXPECT_EQ("0 : 0", timer.timerText->text);
  EXPECT_TRUE(timer.timerState);
  EXPECT_EQ(0, finished);
}

TEST_F(TimerFixture, ASimpleTimerStartsFromZeroAtItsFirstTickAndCountsUp) {
  CustomTimer& timer = Build(TimerType::simpleTimer);
  CountFinishes(timer);
  // The 30 is discarded at the first tick. The count then begins below the count-down's end value,
  // yet the timer neither stops nor fires, because that end applies to count-downs only.
  timer.ActiveTimer(30.0f);
  h.RunFrames(176);  // the last text shows 175 steps: 3.5 s
  EXPECT_EQ("0 : 3", timer.timerText->text);
  // The value is one step ahead of the text: 176 * 0.02 = 3.52.
  EXPECT_NEAR(3.52f, timer.timeInSeconds, 1e-4f);
  EXPECT_TRUE(timer.timerState);
  EXPECT_EQ(0, finished);
}

// One fixed step per rendered frame, whatever the frame lasted.
TEST(CustomTimerPace, TheClockAdvancesOneFixedStepPerRenderedFrame) {
  struct Case {
    float frameSeconds;
    float fixedStep;
  };
  // In the first case 100 frames last 1 s but the clock gains 2 s; in the last they last 2 s and
  // it gains 5 s.
  for (const Case& c : std::vector<Case>{{0.01f, 0.02f}, {0.05f, 0.02f}, {0.02f, 0.05f}}) {
    SCOPED_TRACE(std::to_string(c.frameSeconds) + " s frames, " + std::to_string(c.fixedStep) +
                 " s steps");
    // The fixed step is a construction setting of the runtime, so each case needs a harness of its
    // own.
    testing_support::Harness run(platform::RuntimeSettings{.fixedDeltaTime = c.fixedStep});
    run.frameSeconds = c.frameSeconds;
    auto& timer = run.Create("Timer").AddComponent<CustomTimer>();
    timer.timerType = TimerType::simpleTimer;
    timer.ActiveTimer();
    run.RunFrames(100);
    EXPECT_NEAR(100.0f * c.fixedStep, timer.timeInSeconds, 1e-3f);
  }
}

TEST_F(TimerFixture, TheInstanceIsTheLastTimerToTickFirstAndClearsWithIt) {
  CustomTimer& first = Build(TimerType::countDown, true, "First");
  EXPECT_EQ(nullptr, CustomTimer::instance()) << "registered at the first tick, not at creation";
  h.RunFrames(1);
  EXPECT_EQ(&first, CustomTimer::instance());
  CustomTimer& second = Build(TimerType::countDown, true, "Second");
  // Both timers tick in this frame, but only the second ticks for the first time, so the older one
  // does not take the instance back.
  h.RunFrames(1);
  EXPECT_EQ(&second, CustomTimer::instance());
  // A timer being destroyed clears the instance only if it is the one registered.
  h.runtime.Destroy(&first.gameObject());
  EXPECT_EQ(&second, CustomTimer::instance()) << "another timer's end leaves it";
  h.runtime.Destroy(&second.gameObject());
  EXPECT_EQ(nullptr, CustomTimer::instance());
}

TEST_F(TimerFixture, AnUnsetFinishEventIsCreatedEmptyAndABoundOneKept) {
  CustomTimer& unset = Build(TimerType::countDown, true, "Unset");
  CustomTimer& bound = Build(TimerType::countDown, true, "Bound");
  CountFinishes(bound);
  EXPECT_FALSE(unset.onFinishTime.IsSet());
  h.RunFrames(1);
  EXPECT_TRUE(unset.onFinishTime.IsSet());
  EXPECT_EQ(0u, unset.onFinishTime.Count());
  EXPECT_EQ(1u, bound.onFinishTime.Count());
  unset.ActiveTimer(1.0f);
  bound.ActiveTimer(1.0f);
  // From 1.0 the end is about five steps away, so ten frames are ample for both timers.
  h.RunFrames(10);
  EXPECT_FALSE(unset.timerState);
  EXPECT_EQ(1, finished);
}

TEST_F(TimerFixture, DeactivatingStopsTheClockAndHidesItsText) {
  CustomTimer& timer = Build(TimerType::countDown);
  timer.ActiveTimer(20.0f);
  h.RunFrames(10);
  timer.DactiveTimer();
  EXPECT_FALSE(timer.timerText->gameObject().activeSelf());
  const float held = timer.timeInSeconds;
  h.RunFrames(10);
  EXPECT_EQ(held, timer.timeInSeconds);
  // Called without a value, ActiveTimer keeps the stored time; passing one would restart the
  // clock.
  timer.ActiveTimer();
  EXPECT_TRUE(timer.timerText->gameObject().activeSelf());
  h.RunFrames(1);
  EXPECT_FLOAT_EQ(held - 0.02f, timer.timeInSeconds) << "it goes on from where it stopped";
}

// The display is missing, but a checkpoint run keeps its time limit.
TEST_F(TimerFixture, WithoutATextTheClockStillRunsAndSaysSo) {
  CustomTimer& timer = Build(TimerType::countDown, false);
  CountFinishes(timer);
  // Three steps end this run: 0.93, 0.91, 0.89.
  timer.ActiveTimer(0.95f);
  EXPECT_EQ(h.log->ErrorLines(),
            std::vector<std::string>{"The timer on \"Timer\" has no text to show it"});
  h.RunFrames(5);
  EXPECT_FALSE(timer.timerState);
  EXPECT_EQ(1, finished);
  EXPECT_EQ("0", timer.minutes);
  // Nothing is checked after this call; the test passes if it returns with no text object to hide.
  timer.DactiveTimer();
}

}  // namespace
