#pragma once
// Network reachability, as a phone reports it: not reachable, through mobile
// data, or through a local network. Add it once with
// runtime.AddModule<Network>(runtime). Without an override the machine's
// interfaces are probed, at most once per second of real time; tests and
// headless runs set the answer they want.

#include <functional>
#include <optional>

#include "platform/core/RuntimeModule.h"

struct ifaddrs;

namespace platform {

class Runtime;

enum class Reachability {
  NotReachable,
  ReachableViaCarrierDataNetwork,
  ReachableViaLocalAreaNetwork
};

class Network : public RuntimeModule {
 public:
  using Probe = std::function<Reachability()>;

  static constexpr double kProbeIntervalSeconds = 1.0;  // real time between two probes

  // The probe defaults to ProbeInterfaces.
  explicit Network(Runtime& runtime, Probe probe = nullptr);

  Reachability reachability() const;

  // While set, reachability() answers this and the machine is not probed.
  void SetReachabilityOverride(std::optional<Reachability> value) { override_ = value; }
  std::optional<Reachability> reachabilityOverride() const { return override_; }

 private:
  const Runtime& runtime_;
  Probe probe_;
  std::optional<Reachability> override_;
  mutable std::optional<Reachability> probed_;  // the last probe's answer
  mutable double probedAt_ = 0.0;               // real time of that probe
};

// A local network when some interface is up, running, not loopback and has an
// internet address (IPv4 or IPv6); otherwise not reachable.
Reachability ReachabilityOfInterfaces(const ifaddrs* interfaces);

// ReachabilityOfInterfaces over this machine's interfaces; not reachable when
// they cannot be listed.
Reachability ProbeInterfaces();

}  // namespace platform
