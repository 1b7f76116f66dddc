#pragma once
// What the SDK module, its ads and its banner views share: the behaviour of
// the run, the seeded choices, the SDK thread and the main-thread queue.
// Every choice (fill, latency, which adapter answers, the paid value) is drawn
// when the game asks, on the game's thread, so a seed replays the same
// answers; only the threads' timing varies from run to run.

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <random>
#include <string>

#include "platform/sdk/ads/AdTypes.h"
#include "platform/sdk/ads/SdkWorker.h"
#include "platform/sdk/behaviour/SdkBehaviour.h"
#include "platform/tasks/MainThreadQueue.h"

namespace platform::sdk {

struct MobileAdsSettings {
  AdsBehaviour behaviour;
  uint64_t seed = 1;
  double timeFactor = 1.0;    // real seconds per simulated second
  double videoSeconds = 15;   // length of a full-screen ad
  double showDelay = 0.3;     // from a show call to the ad on screen (or its failure)
  bool appLovinReady = true;  // the mediation adapter initialises
  // A player in front of the screen ends each full-screen ad with its close button, which
  // shows once the video has played (a rewarded video has then earned its reward); the watch
  // behaviour then only decides whether it shows at all. Otherwise the simulated player
  // closes it as the watch behaviour says.
  bool closedByPlayer = false;
};

class FullScreenAd;

// The answer to one load request, drawn when it is made.
struct LoadAnswer {
  bool filled = false;
  double latency = 0;        // simulated seconds
  std::string adapterClass;  // the adapter that filled it
  AdValue value;             // what its impression pays
};

class AdsSimulation {
 public:
  explicit AdsSimulation(const MobileAdsSettings& settings);

  LoadAnswer DrawLoad();
  double DrawInitLatency();
  WatchBehaviour watch() const;
  void SetWatch(WatchBehaviour watch);

  const MobileAdsSettings settings;
  const std::shared_ptr<platform::MainThreadQueue> mainThread =
      std::make_shared<platform::MainThreadQueue>();
  // Main thread: a full-screen ad covers the game (true) or leaves it (false).
  std::function<void(bool)> appCovered;
  // Main thread: puts an ad that opened on the screen (set and read there only).
  std::function<void(std::shared_ptr<FullScreenAd>)> presenter;
  // Full-screen ads asked to show that have not closed or failed yet.
  std::atomic<int> fullScreenShows{0};
  // Rewards the SDK has reported as earned, for the device's side of the books.
  std::atomic<int> rewardsGranted{0};

 private:
  double Uniform();  // holding mutex_

  mutable std::mutex mutex_;
  std::mt19937_64 random_;
  WatchBehaviour watch_;

 public:
  // Last, so its thread stops before anything it uses goes.
  SdkWorker worker;
};

}  // namespace platform::sdk
