// The frame order, the lifecycle hooks and object destruction.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/tasks/Waits.h"
#include "tests/support/Harness.h"

namespace {

using platform::Component;
using platform::GameObject;
using platform::Ref;
using platform::ResumableTask;
using testing_support::Harness;

using Trace = std::vector<std::string>;

// Writes every hook it receives into a shared trace.
class Recorder : public Component {
 public:
  // The reference ties every recorder to the caller's vector. The id is put in front of each
  // entry, so two recorders can share one trace: with "a." a tick is stored as "a.Tick".
  explicit Recorder(Trace& trace, std::string id = "") : trace_(trace), id_(std::move(id)) {}
  void OnCreated() override { Note("Created"); }
  void OnActivated() override { Note("Activated"); }
  void OnDeactivated() override { Note("Deactivated"); }
  void OnFirstTick() override { Note("FirstTick"); }
  void OnTick() override { Note("Tick"); }
  void OnLateTick() override { Note("LateTick"); }
  void OnPhysicsTick() override { Note("PhysicsTick"); }
  void OnAppPaused(bool paused) override { Note(paused ? "Paused" : "Resumed"); }
  void OnDestroyed() override { Note("Destroyed"); }

  // Public so that delayed calls and tasks can add their own entries among the hook entries, which
  // shows their relative order.
  void Note(const std::string& what) { trace_.push_back(id_ + what); }

 private:
  Trace& trace_;
  std::string id_;
};

class TickOnly : public Component {
 public:
  // The count lives with the caller, so it can still be read after the component has been
  // destroyed.
  explicit TickOnly(int& ticks) : ticks_(ticks) {}
  void OnTick() override { ++ticks_; }

 private:
  int& ticks_;
};

TEST(FrameOrder, HooksTasksDelayedCallsAndEndOfFrameRunInTheDocumentedOrder) {
  Trace trace;  // outlives the harness: teardown runs hooks
  Harness h;
  GameObject& o = h.Create("car");
  auto& rec = o.AddComponent<Recorder>(trace);
  h.RunFrames(1);
  EXPECT_EQ(trace, (Trace{"Created", "Activated", "FirstTick", "Tick", "LateTick"}))
      << "a new component's first fixed step comes in the frame after its FirstTick";
  trace.clear();

  // The delay is short enough to run out within the single frame run below.
  rec.InvokeLater("Delayed", 0.01f, [&] { rec.Note("DelayedCall"); });
  // The recorder is passed as an argument, not captured. The closure is a temporary that dies at
  // the end of this statement, while the coroutine resumes in a later frame, so a capture would
  // dangle.
  rec.StartTask([](Recorder& r) -> ResumableTask<> {
    r.Note("TaskStart");
    co_await platform::NextFrame();
    r.Note("TaskResumed");
    co_await platform::EndOfFrame();
    r.Note("EndOfFrame");
  }(rec));
  // The pause only notifies components here: the frame below still runs its full set of ticks.
  h.runtime.SetApplicationPaused(true);

  h.RunFrames(1);
  // TaskStart comes first because the body runs up to its first co_await before the frame begins.
  // NextFrame then resumes between Tick and the delayed call, and EndOfFrame resumes after
  // LateTick in that same frame.
  EXPECT_EQ(trace, (Trace{"TaskStart", "Paused", "PhysicsTick", "Tick", "TaskResumed",
                          "DelayedCall", "LateTick", "EndOfFrame"}));
}

TEST(FrameOrder, FixedStepsFollowScaledTimeAndAreCappedPerFrame) {
  Trace trace;  // outlives the harness: teardown runs hooks
  Harness h;
  h.Create("o").AddComponent<Recorder>(trace);
  // Counts over the whole trace, so the trace has to be cleared before each stage.
  auto physicsTicks = [&] { return std::count(trace.begin(), trace.end(), "PhysicsTick"); };
  // Gets FirstTick out of the way, since fixed steps only reach a component in the frame after it.
  h.RunFrames(1);
  trace.clear();

  h.frameSeconds = 0.06f;
  h.RunFrames(1);
  EXPECT_EQ(physicsTicks(), 3);

  trace.clear();
  h.runtime.clock().timeScale = 0.5f;
  // Each frame adds 0.03 s, one and a half steps of 0.02 s. Three steps in total means the unused
  // half is carried over; dropping it each frame would give only two.
  h.RunFrames(2);  // 0.06 s of game time
  EXPECT_EQ(physicsTicks(), 3);

  trace.clear();
  h.runtime.clock().timeScale = 1.0f;
  h.frameSeconds = 5.0f;  // a stall: at most a third of a second of steps
  h.RunFrames(1);
  // A third of a second holds 16 whole steps of 0.02 s (16.67 rounded down), where the full 5 s
  // would hold 250.
  EXPECT_EQ(physicsTicks(), 16);
  EXPECT_FLOAT_EQ(h.runtime.clock().deltaTime, 1.0f / 3.0f);
}

TEST(Lifecycle, CreatedRunsOnceOnFirstActivationEvenWhenDisabled) {
  Trace trace;  // outlives the harness: teardown runs hooks
  Harness h;
  GameObject& parent = h.Create("parent");
  parent.SetActive(false);
  GameObject& child = h.Create("child", &parent.transform());
  auto& a = child.AddComponent<Recorder>(trace, "a.");
  auto& b = child.AddComponent<Recorder>(trace, "b.");
  // Disabled before its object has ever been active, so b can show which hooks depend on the
  // enabled flag.
  b.SetEnabled(false);
  EXPECT_TRUE(trace.empty());

  parent.SetActive(true);
  // Created follows the object's activity alone, while Activated also needs the component to be
  // enabled. That is why b gets the first and not the second.
  EXPECT_EQ(trace, (Trace{"a.Created", "a.Activated", "b.Created"}));

  trace.clear();
  parent.SetActive(false);
  parent.SetActive(true);
  b.SetEnabled(true);
  // b has no Deactivated entry because it was never activated, and neither component gets Created
  // again on the second activation.
  EXPECT_EQ(trace, (Trace{"a.Deactivated", "a.Activated", "b.Activated"}));
  EXPECT_TRUE(a.isActiveAndEnabled());
}

TEST(Lifecycle, FirstTickOnceBeforeTheFirstTickAndDisabledComponentsGetNoTicks) {
  Trace trace;  // outlives the harness: teardown runs hooks
  Harness h;
  GameObject& o = h.Create("o");
  auto& rec = o.AddComponent<Recorder>(trace);
  h.RunFrames(2);
  rec.SetEnabled(false);
  h.RunFrames(2);
  rec.SetEnabled(true);
  h.RunFrames(1);
  // The trace is never cleared in this test, so both counts cover all five frames: 2 enabled, 2
  // disabled and 1 enabled give 3 ticks.
  int firstTicks = static_cast<int>(std::count(trace.begin(), trace.end(), "FirstTick"));
  int ticks = static_cast<int>(std::count(trace.begin(), trace.end(), "Tick"));
  EXPECT_EQ(firstTicks, 1);
  EXPECT_EQ(ticks, 3);
}

TEST(Lifecycle, BuildScopeLetsSceneDataSetFieldsBeforeCreated) {
  struct Reads : Component {
    int speed = 0;
    // Stays at -1 if OnCreated never runs, which sets that case apart from reading the default
    // speed of 0.
    int seenAtCreation = -1;
    void OnCreated() override { seenAtCreation = speed; }
  };
  Harness h;
  Reads* reads = nullptr;
  {
    // While the scope is open, new objects stay inactive in the hierarchy, so OnCreated waits.
    // Closing the block activates them, after speed has been set.
    platform::Runtime::BuildScope scope(h.runtime);
    GameObject& root = h.Create("root");
    GameObject& child = h.Create("child", &root.transform());
    reads = &child.AddComponent<Reads>();
    reads->speed = 120;
    EXPECT_FALSE(child.activeInHierarchy());
  }
  EXPECT_EQ(reads->seenAtCreation, 120);
  EXPECT_TRUE(reads->gameObject().activeInHierarchy());
}

TEST(Destruction, ReferencesReadMissingAtOnceAndHooksRunForTheWholeTree) {
  Trace trace;  // outlives the harness: teardown runs hooks
  Harness h;
  GameObject& root = h.Create("root");
  GameObject& child = h.Create("child", &root.transform());
  child.AddComponent<Recorder>(trace);
  Ref<GameObject> rootRef = &root;
  Ref<GameObject> childRef = &child;
  // Watches the component separately from its object, since destroying the root must clear
  // references at all three levels.
  Ref<Recorder> recRef = child.GetComponent<Recorder>();
  h.RunFrames(1);
  trace.clear();

  h.runtime.Destroy(&root);
  // No frame has run since Destroy, so the references and the hooks below are checked as effects
  // of the call itself.
  EXPECT_FALSE(rootRef);
  EXPECT_FALSE(childRef);
  EXPECT_FALSE(recRef);
  EXPECT_EQ(trace, (Trace{"Deactivated", "Destroyed"}));
  EXPECT_EQ(h.runtime.Find("root"), nullptr);
  h.RunFrames(2);
  EXPECT_EQ(trace.size(), 2u);  // no ticks after destruction
}

TEST(Destruction, AComponentDestroyedDuringTickIsNotTickedLater) {
  struct Killer : Component {
    Ref<Component> victim;
    void OnTick() override { runtime().Destroy(victim.get()); }
  };
  Harness h;
  GameObject& o = h.Create("o");
  // Added ahead of the victim so that it ticks first. In the opposite order the victim would get
  // one tick before being destroyed and the count would be 1.
  auto& killer = o.AddComponent<Killer>();
  int victimTicks = 0;
  auto& victim = o.AddComponent<TickOnly>(victimTicks);
  killer.victim = &victim;
  Ref<TickOnly> victimRef = &victim;
  h.RunFrames(3);
  EXPECT_EQ(victimTicks, 0);
  EXPECT_FALSE(victimRef);
  EXPECT_EQ(o.GetComponent<TickOnly>(), nullptr);
}

TEST(Destruction, TearingDownTheRuntimeRunsDestroyedHooks) {
  Trace trace;
  {
    // The inner block ends the harness while the trace is still alive to be inspected.
    Harness h;
    h.Create("o").AddComponent<Recorder>(trace);
    h.RunFrames(1);
    EXPECT_TRUE(h.runtime.isPlaying());
  }
  EXPECT_EQ(trace.back(), "Destroyed");
}

TEST(Application, PauseAndResumeReachEveryActiveComponentInOrder) {
  Trace trace;  // outlives the harness: teardown runs hooks
  Harness h;
  h.Create("a").AddComponent<Recorder>(trace, "a.");
  GameObject& b = h.Create("b");
  b.AddComponent<Recorder>(trace, "b.");
  h.RunFrames(1);
  // Done before the trace is cleared, so b's own Deactivated entry doesn't shift the indexes
  // checked below.
  b.SetActive(false);
  trace.clear();
  h.runtime.SetApplicationPaused(true);
  h.runtime.SetApplicationPaused(false);
  h.RunFrames(1);
  // Had the inactive b been notified too, b.Paused would sit at index 1. The entries after these
  // two come from the frame and are not compared.
  EXPECT_EQ(trace[0], "a.Paused");
  EXPECT_EQ(trace[1], "a.Resumed");
}

}  // namespace
