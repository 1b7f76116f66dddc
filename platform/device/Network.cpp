/*
 * Answers reachability from an override if there is one, else from a cached probe result that is
 * renewed on request once it is old enough. Nothing runs in the background: the probe is called
 * inside reachability() itself. The interface probe tells only two of the three answers apart; the
 * carrier network can come only from an override or a custom probe.
 */
#include "platform/device/Network.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <utility>

#include "platform/core/Runtime.h"
#include "platform/log/Log.h"

namespace platform {
namespace {

bool CarriesTraffic(const ifaddrs& entry) {
  const unsigned flags = entry.ifa_flags;
  if ((flags & IFF_UP) == 0 || (flags & IFF_RUNNING) == 0 || (flags & IFF_LOOPBACK) != 0) {
    return false;
  }
  // Link-layer entries list every interface, addressed or not.
  return entry.ifa_addr != nullptr &&
         (entry.ifa_addr->sa_family == AF_INET || entry.ifa_addr->sa_family == AF_INET6);
}

}  // namespace

Network::Network(Runtime& runtime, Probe probe)
    : runtime_(runtime), probe_(probe ? std::move(probe) : Probe(ProbeInterfaces)) {}

Reachability Network::reachability() const {
  if (override_) return *override_;
  const double now = runtime_.clock().realtimeSinceStartup;
  // The first call probes at any time, as probed_ is still empty; after that an answer 0.9 seconds
  // old is reused and one 1.0 seconds old is replaced.
  if (!probed_ || now - probedAt_ >= kProbeIntervalSeconds) {
    probed_ = probe_();
    probedAt_ = now;
  }
  return *probed_;
}

Reachability ReachabilityOfInterfaces(const ifaddrs* interfaces) {
  for (const ifaddrs* entry = interfaces; entry != nullptr; entry = entry->ifa_next) {
    if (CarriesTraffic(*entry)) return Reachability::ReachableViaLocalAreaNetwork;
  }
  return Reachability::NotReachable;
}

Reachability ProbeInterfaces() {
  ifaddrs* interfaces = nullptr;
  if (getifaddrs(&interfaces) != 0) {
    log::Error(std::string("Network interfaces cannot be listed: ") + std::strerror(errno));
    return Reachability::NotReachable;
  }
  Reachability result = ReachabilityOfInterfaces(interfaces);
  freeifaddrs(interfaces);
  return result;
}

}  // namespace platform
