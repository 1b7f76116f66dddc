#pragma once
// The ad manager on the simulated SDK in a fresh runtime, with time shrunk so
// a 15 s video plays in a couple of milliseconds. The SDK answers on its own
// thread; Settle runs frames until it has nothing left to say.

#include <chrono>
#include <cstdint>
#include <functional>
#include <random>
#include <thread>

#include "ads/AdmobAdsManager.h"
#include "platform/device/Network.h"
#include "platform/sdk/ads/MobileAds.h"
#include "tests/support/Harness.h"

namespace testing_support {

inline void ResetAdStatics() {
  using game::AdLoadingStatus;
  using game::AdmobAdsManager;
  for (AdLoadingStatus* status :
       {&AdmobAdsManager::iAdStatus, &AdmobAdsManager::smallBannerStatus,
        &AdmobAdsManager::mediumBannerStatus, &AdmobAdsManager::rAdStatus}) {
    *status = AdLoadingStatus::NotLoaded;
  }
  AdmobAdsManager::Instance = nullptr;
  AdmobAdsManager::ForeGroundedAD = false;
  AdmobAdsManager::isSmallBannerLoaded = false;
  AdmobAdsManager::isMediumBannerLoaded = false;
  AdmobAdsManager::NotifyReward = nullptr;
  game::MediationHandler::RegisterAdManager(nullptr);
}

inline platform::sdk::MobileAdsSettings FastAds(float fill, uint64_t seed = 1) {
  platform::sdk::MobileAdsSettings settings;
  settings.behaviour.fill = fill;
  settings.seed = seed;
  settings.timeFactor = 1e-4;
  return settings;
}

class AdsRun {
 public:
  explicit AdsRun(const platform::sdk::MobileAdsSettings& settings, bool online = true) {
    ResetAdStatics();
    h.runtime.AddModule<platform::Network>(h.runtime).SetReachabilityOverride(
        online ? platform::Reachability::ReachableViaLocalAreaNetwork
               : platform::Reachability::NotReachable);
    ads = &h.runtime.AddModule<platform::sdk::MobileAds>(h.runtime, settings);
    manager = &h.Create("Ads").AddComponent<game::AdmobAdsManager>();
  }
  ~AdsRun() { ResetAdStatics(); }
  AdsRun(const AdsRun&) = delete;
  AdsRun& operator=(const AdsRun&) = delete;

  // Runs frames, letting the SDK thread work in between, until `done` holds.
  bool Wait(const std::function<bool()>& done) {
    return h.RunUntilAnswered(done, std::chrono::microseconds(20), std::chrono::seconds(30));
  }
  // At least one frame (it delivers pauses and resumes asked for), then until
  // nothing waits on the SDK thread and nothing waits for the main thread.
  bool Settle() {
    h.RunFrames(1);
    return Wait([this] { return ads->idle() && ads->mainThread().empty(); });
  }
  // Initialises the SDK and lets the first loads answer.
  bool Start() {
    manager->Init();
    return Wait([this] { return manager->isAdmobInitialized; }) && Settle();
  }
  // One step of a seeded run: a rewarded video asked for with `askVideo` (watched, skipped or
  // never shown), an interstitial, a trip to the background or nothing; then up to three frames
  // with the SDK thread let in between. True when it asked for a video.
  bool RandomStep(std::mt19937& random, const std::function<void()>& askVideo) {
    constexpr platform::sdk::WatchBehaviour kWatches[] = {platform::sdk::WatchBehaviour::Full,
                                                          platform::sdk::WatchBehaviour::Skip,
                                                          platform::sdk::WatchBehaviour::Never};
    const uint32_t action = random() % 4;
    switch (action) {
      case 0:
        ads->SetWatch(kWatches[random() % 3]);
        askVideo();
        break;
      case 1:
        manager->ShowInterstitial();
        break;
      case 2:
        h.runtime.SetApplicationPaused(true);
        ads->SetAppForeground(false);
        h.runtime.SetApplicationPaused(false);
        ads->SetAppForeground(true);
        break;
      default:
        break;
    }
    const int frames = static_cast<int>(random() % 4);
    for (int f = 0; f < frames; ++f) {
      h.RunFrames(1);
      std::this_thread::sleep_for(std::chrono::microseconds(random() % 200));
    }
    return action == 0;
  }

  Harness h;
  platform::sdk::MobileAds* ads = nullptr;
  game::AdmobAdsManager* manager = nullptr;
};

}  // namespace testing_support
