// Named delayed events: entry 0 on activation and deactivation, any entry by name,
// delays on scaled time that end with the object's activity.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Runtime.h"
#include "tests/support/Harness.h"
#include "world/CustomEventsAndProperties.h"

namespace {

using game::callingCustomEvents;
using game::CustomEventsAndProperties;
using platform::GameObject;
using Lines = std::vector<std::string>;

struct EventsFixture : ::testing::Test {
  // Written by deactivation events at teardown: declared before the harness.
  Lines fired;
  testing_support::Harness h;

  callingCustomEvents Entry(const std::string& name, float delay, const std::string& note) {
    callingCustomEvents entry;
    entry.name = name;
    entry.eventCallingDelay = delay;
    entry.callEvent.AddListener([this, note] { fired.push_back(note); });
    return entry;
  }

  // Fields are set before the component wakes, as scene data does.
  CustomEventsAndProperties& Build(std::vector<callingCustomEvents> entries, bool onEnable,
                                   bool onDisable) {
    platform::Runtime::BuildScope scope(h.runtime);
    auto& events = h.Create("Events").AddComponent<CustomEventsAndProperties>();
    events.customEvent = std::move(entries);
    events.onEnableCallEvent = onEnable;
    events.onDisableCallEvent = onDisable;
    return events;
  }
};

TEST_F(EventsFixture, ActivationFiresOnlyEntryZeroAfterItsDelayInGameTime) {
  Build({Entry("first", 1.0f, "first"), Entry("second", 0.0f, "second")}, true, false);
  h.runtime.clock().timeScale = 0.5f;  // one game second takes two real ones
  h.RunSeconds(1.9f);
  EXPECT_TRUE(fired.empty());
  h.RunSeconds(0.2f);
  EXPECT_EQ(fired, Lines{"first"});
  h.RunSeconds(3.0f);
  EXPECT_EQ(fired, Lines{"first"}) << "once per activation; other entries fire only by name";
}

TEST_F(EventsFixture, WithoutTheActivationFlagNothingFiresUntilCalled) {
  CustomEventsAndProperties& events = Build({Entry("first", 0.5f, "first")}, false, false);
  h.RunSeconds(2.0f);
  EXPECT_TRUE(fired.empty());
  events.CallCustomEvent();
  h.RunSeconds(0.6f);
  EXPECT_EQ(fired, Lines{"first"});
}

TEST_F(EventsFixture, EachReactivationStartsEntryZeroAgain) {
  CustomEventsAndProperties& events = Build({Entry("first", 0.2f, "first")}, true, false);
  h.RunSeconds(0.5f);
  events.gameObject().SetActive(false);
  events.gameObject().SetActive(true);
  h.RunSeconds(0.5f);
  EXPECT_EQ(fired, (Lines{"first", "first"}));
}

TEST_F(EventsFixture, CallEventByNameStartsTheFirstExactMatchOnly) {
  struct Case {
    const char* name;
    Lines expected;
  };
  for (const Case& c : std::vector<Case>{
           {"Boom", {"Boom #1"}}, {"boom", {}}, {"Boo", {}}, {"", {}}, {"Other", {"Other"}}}) {
    SCOPED_TRACE(c.name);
    fired.clear();
    CustomEventsAndProperties& events =
        Build({Entry("Other", 0.1f, "Other"), Entry("Boom", 0.1f, "Boom #1"),
               Entry("Boom", 0.1f, "Boom #2")},
              false, false);
    events.CallEventByName(c.name);
    h.RunSeconds(0.3f);
    EXPECT_EQ(fired, c.expected);
    h.runtime.Destroy(&events.gameObject());
  }
}

// Deactivated 1 s into a 3 s delay: the delayed event is dropped, the deactivation
// event (when asked for) fires at once.
TEST_F(EventsFixture, DeactivationDropsAPendingDelayAndFiresEntryZeroAtOnceWhenAsked) {
  for (bool onDisable : {false, true}) {
    SCOPED_TRACE(onDisable ? "with the deactivation event" : "without it");
    fired.clear();
    CustomEventsAndProperties& events =
        Build({Entry("first", 3.0f, "first"), Entry("second", 0.0f, "second")}, true, onDisable);
    h.RunSeconds(1.0f);
    events.gameObject().SetActive(false);
    EXPECT_EQ(fired, onDisable ? Lines{"first"} : Lines{});
    h.RunSeconds(4.0f);
    EXPECT_EQ(fired, onDisable ? Lines{"first"} : Lines{}) << "the delayed call never comes";
    h.runtime.Destroy(&events.gameObject());
  }
}

TEST_F(EventsFixture, AnInactiveObjectOrAnEmptyListStartsNothing) {
  CustomEventsAndProperties& events = Build({Entry("first", 0.0f, "first")}, false, true);
  events.gameObject().SetActive(false);
  fired.clear();
  events.CallCustomEvent();
  h.RunSeconds(0.5f);
  EXPECT_TRUE(fired.empty());

  CustomEventsAndProperties& empty = Build({}, true, true);
  empty.CallCustomEvent();
  empty.CallEventByName("");
  empty.gameObject().SetActive(false);
  h.RunSeconds(0.5f);
  EXPECT_TRUE(fired.empty());
  EXPECT_TRUE(h.log->ErrorLines().empty());
}

// The pending call holds its own copy of the entry, so scene code may rebuild the list
// while it waits.
TEST_F(EventsFixture, APendingEventSurvivesTheListBeingCleared) {
  CustomEventsAndProperties& events =
      Build({Entry("first", 0.5f, "first"), Entry("second", 0.5f, "second")}, true, false);
  events.CallEventByName("second");
  events.customEvent.clear();
  events.customEvent.shrink_to_fit();
  h.RunSeconds(1.0f);
  EXPECT_EQ(fired, (Lines{"first", "second"}));
}

}  // namespace
