/*
 * Registers the simulated ad module from a behaviour and sets the network's reachability to match,
 * either directly or through a returned callable that then also creates and initialises the ad
 * manager.
 */
#include "app/autoplay/SimulatedAds.h"

#include "ads/AdmobAdsManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/device/Network.h"
#include "platform/sdk/ads/MobileAds.h"

namespace game::autoplay {

void AddSimulatedAdSdk(platform::Runtime& runtime, const platform::sdk::SdkBehaviour& behaviour,
                       double timeFactor, bool closedByPlayer) {
  platform::sdk::MobileAdsSettings settings;
  settings.behaviour = behaviour.ads;
  settings.seed = behaviour.seed;
  settings.timeFactor = timeFactor;
  settings.closedByPlayer = closedByPlayer;
  runtime.AddModule<platform::sdk::MobileAds>(runtime, settings);
  // Without a Network module the ads are still installed; the behaviour's online flag just has
  // nothing to act on.
  if (auto* network = runtime.GetModule<platform::Network>()) {
    network->SetReachabilityOverride(behaviour.online
                                         ? platform::Reachability::ReachableViaLocalAreaNetwork
                                         : platform::Reachability::NotReachable);
  }
}

std::function<void(platform::Runtime&)> SimulatedAds(const platform::sdk::SdkBehaviour& behaviour,
                                                     double timeFactor) {
  // The behaviour is captured by value, so the callable may outlive the caller's argument. The SDK
  // goes in before Init, which works on it.
  return [behaviour, timeFactor](platform::Runtime& runtime) {
    AddSimulatedAdSdk(runtime, behaviour, timeFactor);
    runtime.CreateObject("Ads Manager").AddComponent<AdmobAdsManager>().Init();
  };
}

}  // namespace game::autoplay
