/*
 * Gives the game its entry points to the shared ad simulation. Initialisation, loads and app-state
 * changes are queued on the SDK worker, which later runs the caller's callbacks. Random answers
 * are drawn before queueing, on the calling thread, so the order of the calls fixes them. The
 * three full-screen loads differ only in the format they pass on.
 */
#include "platform/sdk/ads/MobileAds.h"

#include "platform/core/Runtime.h"

namespace platform::sdk {

MobileAds::MobileAds(Runtime& runtime, MobileAdsSettings settings)
    : runtime_(runtime), simulation_(std::make_shared<AdsSimulation>(settings)) {
  // Ads post this call to the main-thread queue, so the runtime pauses and resumes when
  // FrameStarted drains it.
  simulation_->appCovered = [this](bool covered) { runtime_.SetApplicationPaused(covered); };
}

void MobileAds::Initialize(std::function<void(const InitializationStatus&)> done) {
  const bool appLovinReady = simulation_->settings.appLovinReady;
  // The action calls done unchecked, so it must hold a function.
  simulation_->worker.After(simulation_->DrawInitLatency(), [done, appLovinReady] {
    const InitializationStatus status{
        {kNetworkAdapterClass, {AdapterState::Ready, "Ready"}},
        {kAppLovinAdapterClass,
         {appLovinReady ? AdapterState::Ready : AdapterState::NotReady,
          appLovinReady ? "Ready" : "Timeout"}}};
    done(status);
  });
}

void MobileAds::LoadFullScreen(AdFormat format, FullScreenLoaded done) {
  const LoadAnswer answer = simulation_->DrawLoad();
  // A strong pointer inside a queued action would let the simulation keep itself alive through its
  // own worker, so the action and the ad get a weak one.
  std::weak_ptr<AdsSimulation> simulation = simulation_;
  simulation_->worker.After(answer.latency, [simulation, format, answer, done] {
    // The callback gets either an ad and no error, or a null ad and an error.
    if (!answer.filled) return done(nullptr, AdError{"No fill."});
    done(std::make_shared<FullScreenAd>(simulation, format, answer), std::nullopt);
  });
}

void MobileAds::LoadInterstitial(const std::string& /*adUnitId*/, const AdRequest& /*request*/,
                                 FullScreenLoaded done) {
  LoadFullScreen(AdFormat::Interstitial, std::move(done));
}

void MobileAds::LoadRewarded(const std::string& /*adUnitId*/, const AdRequest& /*request*/,
                             FullScreenLoaded done) {
  LoadFullScreen(AdFormat::Rewarded, std::move(done));
}

void MobileAds::LoadAppOpen(const std::string& /*adUnitId*/, bool /*landscape*/,
                            const AdRequest& /*request*/, FullScreenLoaded done) {
  LoadFullScreen(AdFormat::AppOpen, std::move(done));
}

std::shared_ptr<BannerView> MobileAds::CreateBannerView(const std::string& adUnitId, AdSize size,
                                                        AdPosition position) {
  auto view = std::make_shared<BannerView>(simulation_, adUnitId, size, position);
  // The list does not own the views; one that its users have let go simply expires and is pruned
  // by bannerViews().
  banners_.push_back(view);
  return view;
}

std::vector<std::shared_ptr<BannerView>> MobileAds::bannerViews() {
  std::vector<std::shared_ptr<BannerView>> live;
  // One pass both drops the expired or destroyed entries and collects strong pointers to the rest,
  // so the returned views stay alive while the caller uses them.
  std::erase_if(banners_, [&live](const std::weak_ptr<BannerView>& weak) {
    std::shared_ptr<BannerView> view = weak.lock();
    if (view == nullptr || view->destroyed()) return true;
    live.push_back(std::move(view));
    return false;
  });
  return live;
}

void MobileAds::SubscribeAppState(AppStateListener listener) {
  std::lock_guard<std::mutex> lock(listenersMutex_);
  appStateListeners_.push_back(std::move(listener));
}

size_t MobileAds::appStateListenerCount() const {
  std::lock_guard<std::mutex> lock(listenersMutex_);
  return appStateListeners_.size();
}

void MobileAds::SetAppForeground(bool foreground) {
  std::vector<AppStateListener> listeners;
  {
    std::lock_guard<std::mutex> lock(listenersMutex_);
    // Copied so that listeners run without the lock and may subscribe others; a listener added
    // after this point first hears the next change.
    listeners = appStateListeners_;
  }
  const AppState state = foreground ? AppState::Foreground : AppState::Background;
  simulation_->worker.After(0, [listeners, state] {
    for (const auto& listener : listeners) listener(state);
  });
}

}  // namespace platform::sdk
