#pragma once
// The simulated mobile ad SDK with mediation: the ad network's own adapter and
// the AppLovin adapter answer load requests, filled at the behaviour's rate
// after about its latency. Its callbacks come on the SDK's own thread, as a
// phone's do; what must run on the game's thread goes through mainThread(),
// which this module drains at the start of every frame.

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/RuntimeModule.h"
#include "platform/sdk/ads/AdTypes.h"
#include "platform/sdk/ads/AdsSimulation.h"
#include "platform/sdk/ads/BannerView.h"
#include "platform/sdk/ads/FullScreenAd.h"

namespace platform {
class Runtime;
}

namespace platform::sdk {

// What the game tells the AppLovin adapter about the player.
struct AppLovinPrivacy {
  std::atomic<bool> hasUserConsent{false};
  std::atomic<bool> isAgeRestrictedUser{false};
};

class MobileAds : public RuntimeModule {
 public:
  // The loaded ad, or the load error.
  using FullScreenLoaded =
      std::function<void(std::shared_ptr<FullScreenAd>, std::optional<AdError>)>;
  using AppStateListener = std::function<void(AppState)>;

  MobileAds(Runtime& runtime, MobileAdsSettings settings = {});

  // Each call initialises again and reports every adapter's state.
  void Initialize(std::function<void(const InitializationStatus&)> done);
  void LoadInterstitial(const std::string& adUnitId, const AdRequest& request,
                        FullScreenLoaded done);
  void LoadRewarded(const std::string& adUnitId, const AdRequest& request, FullScreenLoaded done);
  void LoadAppOpen(const std::string& adUnitId, bool landscape, const AdRequest& request,
                   FullScreenLoaded done);
  std::shared_ptr<BannerView> CreateBannerView(const std::string& adUnitId, AdSize size,
                                               AdPosition position);

  // The app-state notifier: every listener hears each background and foreground.
  void SubscribeAppState(AppStateListener listener);
  size_t appStateListenerCount() const;
  // The device sends the game to the background or brings it back.
  void SetAppForeground(bool foreground);

  platform::MainThreadQueue& mainThread() { return *simulation_->mainThread; }
  std::shared_ptr<platform::MainThreadQueue> mainThreadQueue() const {
    return simulation_->mainThread;
  }
  AppLovinPrivacy& appLovin() { return appLovin_; }
  void SetWatch(WatchBehaviour watch) { simulation_->SetWatch(watch); }
  // Nothing waits on the SDK thread (the main-thread queue may still hold work).
  bool idle() const { return simulation_->worker.idle(); }
  int rewardsGranted() const { return simulation_->rewardsGranted.load(); }
  // A full-screen ad was asked to show and has not closed or failed yet.
  bool fullScreenShowing() const { return simulation_->fullScreenShows.load() > 0; }
  // Main thread: who puts each full-screen ad that opens on the screen (null: nobody).
  void SetFullScreenPresenter(std::function<void(std::shared_ptr<FullScreenAd>)> presenter) {
    simulation_->presenter = std::move(presenter);
  }
  // Main thread: the banner views not destroyed, in the order they were created.
  std::vector<std::shared_ptr<BannerView>> bannerViews();

  void FrameStarted() override { simulation_->mainThread->Drain(); }

 private:
  void LoadFullScreen(AdFormat format, FullScreenLoaded done);

  Runtime& runtime_;
  AppLovinPrivacy appLovin_;
  mutable std::mutex listenersMutex_;
  std::vector<AppStateListener> appStateListeners_;
  std::vector<std::weak_ptr<BannerView>> banners_;
  std::shared_ptr<AdsSimulation> simulation_;  // last: its thread stops first
};

}  // namespace platform::sdk
