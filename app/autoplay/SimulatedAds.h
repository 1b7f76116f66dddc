#pragma once
// The game's ad manager on the simulated ad SDK, for a run with `--ads`: the SDK fills, delays
// and plays as the behaviour says, seeded by its seed; the network is reachable when it is
// online; the manager starts as the start scene's consent flow starts it.

#include <functional>

#include "platform/sdk/behaviour/SdkBehaviour.h"

namespace platform {
class Runtime;
}

namespace game::autoplay {

// For AutoplayOptions::installAds. `timeFactor`: real seconds per simulated second of the SDK.
std::function<void(platform::Runtime&)> SimulatedAds(const platform::sdk::SdkBehaviour& behaviour,
                                                     double timeFactor = 1.0);

}  // namespace game::autoplay
