// Network reachability: what counts as a usable interface, the override, and
// how often the machine is probed.

#include <gtest/gtest.h>

#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <string>
#include <vector>

#include "platform/device/Network.h"
#include "tests/support/Harness.h"

namespace {

using platform::Network;
using platform::Reachability;
using testing_support::Harness;

// One entry of an interface list as getifaddrs gives it.
struct Entry {
  // The pointer is kept as it is and ends up in ifa_name, so the text must outlive the list built
  // from it. The string literals used here do.
  const char* name;
  unsigned flags;
  int family;  // AF_UNSPEC: no address
};

// An interface needs both flags. The "up, cable out" and "down" rows each leave one of them out.
constexpr unsigned kUpRunning = IFF_UP | IFF_RUNNING;

// Builds the linked list that getifaddrs would return for `entries`.
class InterfaceList {
 public:
  // Both vectors get their full size before any pointer into them is taken. Growing them inside
  // the loop could move the elements and leave ifa_next and ifa_addr dangling.
  explicit InterfaceList(const std::vector<Entry>& entries)
      : nodes_(entries.size()), addresses_(entries.size()) {
    for (size_t i = 0; i < entries.size(); ++i) {
      ifaddrs& node = nodes_[i];
      // ifa_name is a plain char* in the system's struct, hence the cast. The literals behind it
      // must not be written to.
      node.ifa_name = const_cast<char*>(entries[i].name);
      node.ifa_flags = entries[i].flags;
      addresses_[i].ss_family = static_cast<sa_family_t>(entries[i].family);
      // An interface without an address has a null ifa_addr, as getifaddrs may report it, so the
      // code under test has to check the pointer before it reads the family.
      node.ifa_addr =
          entries[i].family == AF_UNSPEC ? nullptr : reinterpret_cast<sockaddr*>(&addresses_[i]);
      // The last node ends the list with null; the others point at their neighbour in the vector.
      node.ifa_next = i + 1 < entries.size() ? &nodes_[i + 1] : nullptr;
    }
  }
  // An empty list is a null head, which is what the "no interfaces" row passes on.
  const ifaddrs* head() const { return nodes_.empty() ? nullptr : &nodes_[0]; }

 private:
  std::vector<ifaddrs> nodes_;
  std::vector<sockaddr_storage> addresses_;
};

// Most rows break one condition of a usable interface. The last row puts three unusable entries
// before a good one, so the search must go on past failures instead of judging by the first entry.
TEST(NetworkInterfaces, ALocalNetworkNeedsAnAddressedInterfaceThatIsUpRunningAndNotLoopback) {
  struct Case {
    const char* name;
    std::vector<Entry> entries;
    Reachability expected;
  };
  const Reachability lan = Reachability::ReachableViaLocalAreaNetwork;
  const Reachability none = Reachability::NotReachable;
  const std::vector<Case> cases = {
      {"no interfaces", {}, none},
      {"loopback only", {{"lo", kUpRunning | IFF_LOOPBACK, AF_INET}}, none},
      {"wired IPv4", {{"eth0", kUpRunning, AF_INET}}, lan},
      {"wireless IPv6", {{"wlan0", kUpRunning, AF_INET6}}, lan},
      {"up, cable out", {{"eth0", IFF_UP, AF_INET}}, none},
      {"down", {{"eth0", IFF_RUNNING, AF_INET}}, none},
      {"link layer only", {{"eth0", kUpRunning, AF_PACKET}}, none},
      {"no address", {{"eth0", kUpRunning, AF_UNSPEC}}, none},
      {"found after others",
       {{"lo", kUpRunning | IFF_LOOPBACK, AF_INET},
        {"eth0", kUpRunning, AF_PACKET},
        {"eth1", IFF_UP, AF_INET},
        {"wlan0", kUpRunning, AF_INET}},
       lan},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    InterfaceList list(c.entries);
    EXPECT_EQ(c.expected, platform::ReachabilityOfInterfaces(list.head()));
  }
}

// A network module whose probe answers what the test says and counts its calls.
struct ProbedNetwork : ::testing::Test {
  // Members are built in the order they are declared. The probe reads probes and machine through
  // this, and network's initialiser needs h.runtime, so network has to stay last.
  int probes = 0;
  Reachability machine = Reachability::ReachableViaLocalAreaNetwork;
  Harness h;
  Network& network = h.runtime.AddModule<Network>(h.runtime, [this] {
    ++probes;
    return machine;
  });
};

// The second query comes at once and gets the remembered answer, so the count stays at 1. After
// 0.9 s the old answer still stands although machine has changed; at 1.1 s in all the next query
// probes again.
TEST_F(ProbedNetwork, ProbesAtMostOncePerSecondOfRealTime) {
  EXPECT_EQ(Reachability::ReachableViaLocalAreaNetwork, network.reachability());
  EXPECT_EQ(Reachability::ReachableViaLocalAreaNetwork, network.reachability());
  EXPECT_EQ(1, probes);

  machine = Reachability::NotReachable;  // the cable comes out
  h.RunSeconds(0.9f);
  EXPECT_EQ(Reachability::ReachableViaLocalAreaNetwork, network.reachability());
  EXPECT_EQ(1, probes);
  h.RunSeconds(0.2f);
  EXPECT_EQ(Reachability::NotReachable, network.reachability());
  EXPECT_EQ(2, probes);

  // At this scale 1.1 s of real time is about 0.001 s of game time. A limit counted in game time
  // would keep the old answer and leave the count at 2.
  h.runtime.clock().timeScale = 0.001f;  // a paused game still sees the network change
  machine = Reachability::ReachableViaCarrierDataNetwork;
  h.RunSeconds(1.1f);
  EXPECT_EQ(Reachability::ReachableViaCarrierDataNetwork, network.reachability());
  EXPECT_EQ(3, probes);
}

TEST_F(ProbedNetwork, AnOverrideAnswersInsteadOfTheMachine) {
  for (Reachability set : {Reachability::NotReachable, Reachability::ReachableViaCarrierDataNetwork,
                           Reachability::ReachableViaLocalAreaNetwork}) {
    network.SetReachabilityOverride(set);
    EXPECT_EQ(set, network.reachability());
    EXPECT_EQ(set, network.reachabilityOverride());
  }
  h.RunSeconds(2.0f);
  // Two seconds is longer than the probe interval, yet the count stays at 0: while an override is
  // set, a query does not reach the probe.
  network.SetReachabilityOverride(Reachability::NotReachable);
  EXPECT_EQ(Reachability::NotReachable, network.reachability());
  EXPECT_EQ(0, probes);

  // An empty optional removes the override. The first probe happens now, on demand, so the count
  // goes from 0 to 1.
  network.SetReachabilityOverride(std::nullopt);
  EXPECT_EQ(Reachability::ReachableViaLocalAreaNetwork, network.reachability());
  EXPECT_EQ(1, probes);
}

TEST(NetworkProbe, WithoutAProbeItListsThisMachinesInterfaces) {
  Harness h;
  Network& network = h.runtime.AddModule<Network>(h.runtime);
  const Reachability seen = network.reachability();
  // What the machine reports is not known in advance, so the module is compared with a direct call
  // of ProbeInterfaces instead of a fixed value.
  EXPECT_EQ(platform::ProbeInterfaces(), seen);
  EXPECT_NE(Reachability::ReachableViaCarrierDataNetwork, seen) << "a desktop has no carrier";
  EXPECT_TRUE(h.log->ErrorLines().empty());
}

}  // namespace
