// Delayed calls by name: scaled time, cancelling, and their owner's lifetime.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/Harness.h"

namespace {

using platform::Component;
using platform::GameObject;
using testing_support::Harness;

// Schedules named calls on an empty component and steps the harness to see when they run. The
// expected counts fit frames of 0.02 s: a call due at 0.04 s runs in the second frame, one due at
// 0.1 s in the fifth.
class Host : public Component {};

TEST(DelayedCalls, RunOnScaledTimeInDueOrderAndCancelByName) {
  Harness h;
  auto& host = h.Create("o").AddComponent<Host>();
  std::vector<std::string> ran;
  host.InvokeLater("Late", 0.1f, [&] { ran.push_back("Late"); });
  host.InvokeLater("Early", 0.04f, [&] { ran.push_back("Early"); });
  host.InvokeLater("Cancelled", 0.06f, [&] { ran.push_back("Cancelled"); });
  // A second call under the same name is added beside the first; the cancel below must drop both.
  host.InvokeLater("Cancelled", 0.08f, [&] { ran.push_back("Cancelled"); });
  host.CancelInvoke("Cancelled");
  EXPECT_TRUE(host.IsInvoking("Late"));
  EXPECT_FALSE(host.IsInvoking("Cancelled"));

  h.RunFrames(1);
  EXPECT_TRUE(ran.empty());
  h.RunFrames(1);
  EXPECT_EQ(ran, std::vector<std::string>{"Early"});
  h.RunFrames(3);
  EXPECT_EQ(ran, (std::vector<std::string>{"Early", "Late"}));
  EXPECT_FALSE(host.IsInvoking());
}

TEST(DelayedCalls, SlowedByTheTimeScaleAndStoppedWhileItIsZero) {
  Harness h;
  auto& host = h.Create("o").AddComponent<Host>();
  bool ran = false;
  host.InvokeLater("Reset", 1.5f, [&] { ran = true; });
  h.runtime.clock().timeScale = 0.0f;
  // Ten seconds of frames at scale 0 use up none of the delay, so the full 1.5 s are still due
  // afterwards.
  h.RunSeconds(10.0f);
  EXPECT_FALSE(ran);
  h.runtime.clock().timeScale = 1.0f;
  h.RunSeconds(1.5f);
  EXPECT_TRUE(ran);
}

TEST(DelayedCalls, SurviveDeactivationAndEndWithTheirComponent) {
  Harness h;
  GameObject& o = h.Create("o");
  auto& host = o.AddComponent<Host>();
  int ran = 0;
  host.InvokeLater("A", 0.02f, [&] { ++ran; });
  // Deactivation does not cancel delayed calls, whereas destroying the component below does.
  o.SetActive(false);
  h.RunFrames(2);
  EXPECT_EQ(ran, 1);

  o.SetActive(true);
  host.InvokeLater("B", 0.02f, [&] { ++ran; });
  h.runtime.Destroy(&host);
  h.RunFrames(2);
  EXPECT_EQ(ran, 1);
}

TEST(DelayedCalls, RepeatingCallsKeepTheirRhythmUntilCancelled) {
  Harness h;
  auto& host = h.Create("o").AddComponent<Host>();
  int ran = 0;
  // Due at 0.1, 0.3 and 0.5 s. The third run cancels the series from inside its own callback, so
  // the last 2 s add just that one run.
  host.InvokeRepeating("Ad", 0.1f, 0.2f, [&] {
    if (++ran == 3) host.CancelInvoke("Ad");
  });
  h.RunSeconds(0.1f);
  EXPECT_EQ(ran, 1);
  h.RunSeconds(0.2f);
  EXPECT_EQ(ran, 2);
  h.RunSeconds(2.0f);
  EXPECT_EQ(ran, 3);
}

TEST(DelayedCalls, ACallCancelledByAnEarlierOneInTheSameFrameDoesNotRun) {
  Harness h;
  auto& a = h.Create("a").AddComponent<Host>();
  auto& b = h.Create("b").AddComponent<Host>();
  bool bRan = false;
  // Both calls are due at the same time and this one was scheduled first, so it runs first and
  // must still stop the other.
  a.InvokeLater("First", 0.02f, [&] { b.CancelInvoke("Second"); });
  b.InvokeLater("Second", 0.02f, [&] { bRan = true; });
  h.RunFrames(2);
  EXPECT_FALSE(bRan);
}

}  // namespace
