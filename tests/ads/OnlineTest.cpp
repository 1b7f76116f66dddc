// Online for ads: reachable through mobile data or a local network.

#include <gtest/gtest.h>

#include <vector>

#include "ads/Online.h"
#include "platform/device/Network.h"
#include "tests/support/Harness.h"

namespace {

using platform::Reachability;
using testing_support::Harness;

// Checks that DeviceOnline reads the reachability from the runtime's network module and counts
// both mobile data and a local network as online.
TEST(DeviceOnline, FollowsTheReachabilityOfTheNetwork) {
  struct Case {
    Reachability reachability;
    bool online;
  };
  for (const Case& c : std::vector<Case>{{Reachability::NotReachable, false},
                                         {Reachability::ReachableViaCarrierDataNetwork, true},
                                         {Reachability::ReachableViaLocalAreaNetwork, true}}) {
    // The enum value is cast to a number so that a failing case can be named in the trace.
    SCOPED_TRACE(static_cast<int>(c.reachability));
    Harness h;
    h.runtime.AddModule<platform::Network>(h.runtime).SetReachabilityOverride(c.reachability);
    EXPECT_EQ(c.online, game::DeviceOnline(h.runtime));
  }
}

// The harness adds no network module by itself here, and the answer is then offline and not an
// error.
TEST(DeviceOnline, IsOfflineWithoutANetworkModule) {
  Harness h;
  EXPECT_FALSE(game::DeviceOnline(h.runtime));
}

}  // namespace
