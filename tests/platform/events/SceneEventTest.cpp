// Scene events: unset differs from empty; callbacks run as bound when the
// invocation began.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/events/SceneEvent.h"

namespace {

using platform::SceneEvent;

// A default-constructed event counts as set even with no callbacks. An unset one accepts Invoke
// without effect and becomes set with its first listener.
TEST(SceneEvent, UnsetIsDistinctFromSetWithoutCallbacks) {
  SceneEvent<> empty;
  SceneEvent<> unset = SceneEvent<>::Unset();
  EXPECT_TRUE(empty.IsSet());
  EXPECT_FALSE(unset.IsSet());
  unset.Invoke();  // nothing bound, nothing runs
  int ran = 0;
  unset.AddListener([&] { ++ran; });
  EXPECT_TRUE(unset.IsSet());
  unset.Invoke();
  EXPECT_EQ(ran, 1);
}

TEST(SceneEvent, CallbacksRunInBindingOrderWithArgumentsAndRebindingAffectsLaterCalls) {
  SceneEvent<int> onScore;
  std::vector<std::string> ran;
  onScore.AddListener([&](int v) { ran.push_back("a" + std::to_string(v)); });
  onScore.AddListener([&](int v) {
    ran.push_back("b" + std::to_string(v));
    // Bound while Invoke(1) is still running, so it has to wait for a later call: the result is
    // a1, b1 and no c1.
    onScore.AddListener([&](int w) { ran.push_back("c" + std::to_string(w)); });
  });
  onScore.Invoke(1);
  EXPECT_EQ(ran, (std::vector<std::string>{"a1", "b1"}));
  ran.clear();
  // Drops all three callbacks, including the one bound during the call, but leaves the event set.
  onScore.RemoveAllListeners();
  onScore.Invoke(2);
  EXPECT_TRUE(ran.empty());
  EXPECT_TRUE(onScore.IsSet());
}

}  // namespace
