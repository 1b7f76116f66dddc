#pragma once
// The simulated ad SDK, standing where a phone's would: it fills, delays and plays as the
// behaviour says, seeded by its seed, and the network is reachable when the behaviour is
// online. The start scene puts the game's ad manager on it (the consent flow starts it);
// SimulatedAds puts one there at once, for a run that opens "GamePlay" directly.

#include <functional>

#include "platform/sdk/behaviour/SdkBehaviour.h"

namespace platform {
class Runtime;
}

namespace game::autoplay {

// The SDK module and the network's answer. `timeFactor`: real seconds per simulated second;
// `closedByPlayer`: a player in front of the screen closes each full-screen ad (see
// MobileAdsSettings), instead of the behaviour's simulated one.
void AddSimulatedAdSdk(platform::Runtime& runtime, const platform::sdk::SdkBehaviour& behaviour,
                       double timeFactor = 1.0, bool closedByPlayer = false);

// For AutoplayOptions::installAds: the SDK, and the ad manager initialised on it.
std::function<void(platform::Runtime&)> SimulatedAds(const platform::sdk::SdkBehaviour& behaviour,
                                                     double timeFactor = 1.0);

}  // namespace game::autoplay
