// The game-wide mission event lists: registration at the first tick, the
// activation list, and invoking a list only when there is one to invoke.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ads/GlobleEvents.h"
#include "platform/core/Runtime.h"
#include "tests/support/Harness.h"

namespace {

using game::GlobleEvents;
using game::GlobleEventsData;
using game::InvokeGlobal;
using platform::GameObject;
using platform::Ref;
using platform::SceneEvent;
using testing_support::Harness;

// Checks how the game-wide list holder is found and used. A GlobleEvents component becomes the one
// returned by instance() in its first tick, not when it is added, and InvokeGlobal goes through
// that registration to run one list picked by a member pointer. A later component takes the place
// over in its own first tick, and destroying an object clears the registration only if it is the
// current one. The tests therefore run a frame before they expect an invocation to reach a list.
TEST(GlobleEventsRegistration, RegistersAtItsFirstTickAndTheLatestWins) {
  Harness h;
  const Ref<GlobleEvents> first = &h.Create("Events").AddComponent<GlobleEvents>();
  EXPECT_EQ(nullptr, GlobleEvents::instance()) << "not before its first tick";
  h.RunFrames(1);
  EXPECT_EQ(first.get(), GlobleEvents::instance());

  // Adding a second component does not displace the first; the switch waits for the second one's
  // own first tick.
  const Ref<GlobleEvents> second = &h.Create("Events 2").AddComponent<GlobleEvents>();
  EXPECT_EQ(first.get(), GlobleEvents::instance());
  h.RunFrames(1);
  EXPECT_EQ(second.get(), GlobleEvents::instance());

  // The older object goes first, while the second is registered. A teardown that cleared the
  // registration without checking whose it was would fail here.
  h.runtime.Destroy(&first->gameObject());
  EXPECT_EQ(second.get(), GlobleEvents::instance()) << "an older one leaving changes nothing";
  h.runtime.Destroy(&second->gameObject());
  EXPECT_EQ(nullptr, GlobleEvents::instance());
}

TEST(GlobleEventsRegistration, BelongsToItsSceneAndIsGoneAfterASceneChange) {
  Harness h;
  h.runtime.scenes().Register("GamePlay", 2, [](platform::Runtime& rt, platform::Scene&) {
    rt.CreateObject("Global events").AddComponent<GlobleEvents>();
  });
  // This scene creates no GlobleEvents, so after the change only the teardown of the old scene can
  // have emptied the registration.
  h.runtime.scenes().Register(
      "MainMenu", 1, [](platform::Runtime& rt, platform::Scene&) { rt.CreateObject("Ground"); });
  ASSERT_TRUE(h.runtime.scenes().LoadScene("GamePlay"));
  h.RunFrames(2);
  ASSERT_NE(nullptr, GlobleEvents::instance());

  ASSERT_TRUE(h.runtime.scenes().LoadScene("MainMenu"));
  h.RunFrames(2);
  EXPECT_EQ(nullptr, GlobleEvents::instance());
  InvokeGlobal(&GlobleEventsData::onMissionComplete);  // nothing to invoke, no harm
}

TEST(GlobleEventsRegistration, FirstTickGivesAMissingRaceCompleteListAnEmptyOne) {
  struct Case {
    const char* name;
    bool bound;  // scene data bound one callback
    size_t callbacks;
  };
  for (const Case& c : std::vector<Case>{{"left out", false, 0}, {"bound", true, 1}}) {
    SCOPED_TRACE(c.name);
    int ran = 0;
    Harness h;
    GlobleEvents& events = h.Create("Events").AddComponent<GlobleEvents>();
    SceneEvent<>& list = events.globleEventsData.onCompleteRaceMissions;
    // Unset stands for a list the scene data left out, which is not the same as a set list with
    // nothing bound. In the bound case the listener is added afterwards, and a count of 1 after
    // the tick shows that the first tick keeps an existing list.
    list = SceneEvent<>::Unset();
    if (c.bound) list.AddListener([&ran] { ++ran; });

    h.RunFrames(1);
    EXPECT_TRUE(list.IsSet());
    EXPECT_EQ(c.callbacks, list.Count());
    InvokeGlobal(&GlobleEventsData::onCompleteRaceMissions);
    EXPECT_EQ(static_cast<int>(c.callbacks), ran);
  }
}

TEST(GlobleEventsActivation, InvokesOnEnableEachTimeItIsActivated) {
  int enabled = 0;
  Harness h;
  GameObject* object = nullptr;
  GlobleEvents* events = nullptr;
  {
    platform::Runtime::BuildScope scope(h.runtime);  // scene data binds before it wakes
    object = &h.Create("Events");
    events = &object->AddComponent<GlobleEvents>();
    events->globleEventsData.onEnable.AddListener([&enabled] { ++enabled; });
    EXPECT_EQ(0, enabled);
  }
  EXPECT_EQ(1, enabled);

  // The object's own switch and the component's switch are tried in turn, and each off and on adds
  // exactly one call: 1 after waking, 2 here, 3 below.
  object->SetActive(false);
  object->SetActive(true);
  EXPECT_EQ(2, enabled);
  events->SetEnabled(false);
  events->SetEnabled(true);
  EXPECT_EQ(3, enabled);

  // Left unset, activation skips it.
  events->globleEventsData.onEnable = SceneEvent<>::Unset();
  object->SetActive(false);
  object->SetActive(true);
  EXPECT_EQ(3, enabled);
}

// Records which lists ran.
struct GlobalLists : ::testing::Test {
  // Declared before the harness, so it is destroyed after it: the bound callbacks write into this
  // vector.
  std::vector<std::string> ran;
  Harness h;
  GlobleEvents& events = h.Create("Events").AddComponent<GlobleEvents>();

  // Takes the list as a member pointer, the same way InvokeGlobal names it, and records the given
  // name when that list runs.
  void Bind(SceneEvent<> GlobleEventsData::*list, std::string name) {
    (events.globleEventsData.*list).AddListener([this, name] { ran.push_back(name); });
  }
};

TEST_F(GlobalLists, InvokeGlobalRunsOnlyTheNamedListOfTheRegisteredObject) {
  Bind(&GlobleEventsData::onMisisonStart, "start");
  Bind(&GlobleEventsData::onMissionComplete, "complete");
  Bind(&GlobleEventsData::onStartCopMissions, "cops");

  // An invocation without a registered object is dropped, not kept for later: the final record
  // holds "start" once, from the call after the tick.
  InvokeGlobal(&GlobleEventsData::onMisisonStart);
  EXPECT_TRUE(ran.empty()) << "not registered before its first tick";

  h.RunFrames(1);
  InvokeGlobal(&GlobleEventsData::onMisisonStart);
  InvokeGlobal(&GlobleEventsData::onStartCopMissions);
  InvokeGlobal(&GlobleEventsData::onBusted);  // set, with nothing bound
  EXPECT_EQ((std::vector<std::string>{"start", "cops"}), ran);
}

TEST_F(GlobalLists, InvokeGlobalSkipsAnUnsetListAndAMissingObject) {
  events.globleEventsData.onEvadeCop = SceneEvent<>::Unset();
  Bind(&GlobleEventsData::onMisisonFail, "fail");
  h.RunFrames(1);

  InvokeGlobal(&GlobleEventsData::onEvadeCop);
  InvokeGlobal(&GlobleEventsData::onMisisonFail);
  EXPECT_EQ(std::vector<std::string>{"fail"}, ran);

  // The fail list still has its listener when the object goes, so an unchanged record shows that
  // the lost registration stops the call. Both kinds of skip are silent, as the empty error log
  // confirms.
  h.runtime.Destroy(&events.gameObject());
  InvokeGlobal(&GlobleEventsData::onMisisonFail);
  EXPECT_EQ(std::vector<std::string>{"fail"}, ran);
  EXPECT_TRUE(h.log->ErrorLines().empty());
}

}  // namespace
