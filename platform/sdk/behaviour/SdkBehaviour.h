#pragma once
// How the simulated advertising and consent services behave in one run, set by drive's
// `--ads` option (for instance "fill=0.8,latency=1.5,watch=full,online=1,geo=eea,
// consent=required") and made repeatable by the run's seed. The simulations stand where a
// phone's services would; their callbacks come on worker threads, as real ones do.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform::sdk {

// What the simulated player does with a full-screen video.
enum class WatchBehaviour {
  Full,   // watches to the end: a rewarded video pays
  Skip,   // closes it early: no reward
  Never,  // it never gets shown (fails to show)
};

enum class ConsentGeography { Other, Eea };

struct AdsBehaviour {
  float fill = 1.0f;     // chance 0..1 that a load request is filled
  float latency = 1.0f;  // mean seconds of real time from a load request to its answer
  WatchBehaviour watch = WatchBehaviour::Full;
};

struct ConsentBehaviour {
  ConsentGeography geography = ConsentGeography::Other;
  bool required = false;  // the player must answer the consent form before ads are requested
};

struct SdkBehaviour {
  AdsBehaviour ads;
  ConsentBehaviour consent;
  bool online = true;  // the network is reachable
  uint64_t seed = 1;   // drives every random choice of the simulations
};

// Reads the `--ads` text: comma-separated key=value pairs, each key at most once, keys and
// values as above (watch=full|skip|never, online=0|1, geo=eea|other,
// consent=required|notrequired). Unnamed keys keep their defaults. Nothing on an unknown key
// or a bad value; `error` then says which.
std::optional<SdkBehaviour> ParseSdkBehaviour(std::string_view text, std::string* error);

}  // namespace platform::sdk
