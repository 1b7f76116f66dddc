#pragma once
// The game's ad manager: five formats of the ad SDK behind MediationHandler.
// One lives in the start scene and survives scene changes; a later one
// destroys itself.
//
// The SDK calls back on its own thread. Every callback is handed to the main
// thread through the SDK's queue (drained at the start of each frame), so the
// statuses, the held ads and the reward payout are only touched there: a
// payout changes cash and screens, which belong to the main thread.

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "ads/AdmobId.h"
#include "ads/MediationHandler.h"
#include "platform/core/Ref.h"
#include "platform/device/LocalClock.h"
#include "platform/sdk/ads/AdTypes.h"

namespace platform {
class MainThreadQueue;
}  // namespace platform

namespace platform::sdk {
class BannerView;
class FullScreenAd;
class MobileAds;
}  // namespace platform::sdk

namespace game {

enum class BannerSize : int32_t { Small = 0, Smart = 1, LeaderBoard = 2, Adaptive = 3 };

class AdmobAdsManager : public MediationHandler {
 public:
  static platform::Ref<AdmobAdsManager> Instance;
  // A full-screen ad of this manager is about to cover the game: the next
  // resume ends it and shows no app-open ad.
  static bool ForeGroundedAD;
  static bool isSmallBannerLoaded;
  static bool isMediumBannerLoaded;
  // The payout of the rewarded video being shown; each show request replaces it.
  static RewardUserDelegate NotifyReward;

  static constexpr std::chrono::hours APPOPEN_TIMEOUT{4};

  bool enableTestAds = false;
  bool enableRewardedAds = true;
  AdPosition bannerPos = AdPosition::Bottom;
  AdPosition mediumBannerPos = AdPosition::Center;
  BannerSize _BannerSize = BannerSize::Small;
  std::optional<platform::sdk::AdSize> bannerSize;
  AdmobId AndroidAdmob_ID;
  AdmobId TestAdmob_ID;
  AdmobId ADMOB_ID;
  bool isAdmobInitialized = false;
  bool isAdmobBannerInitialized = false;
  std::shared_ptr<platform::sdk::BannerView> banner;
  std::shared_ptr<platform::sdk::BannerView> mediumbanner;
  std::shared_ptr<platform::sdk::FullScreenAd> interstitialAd;
  std::shared_ptr<platform::sdk::FullScreenAd> rewardedAd;
  std::shared_ptr<platform::sdk::FullScreenAd> appOpenAd;
  platform::LocalClock::TimePoint appOpenExpireTime{};

  void OnCreated() override;
  void OnAppPaused(bool paused) override;

  void Init();
  void initAdmob() { Init(); }
  void MediationAdapterConsent(const std::string& AdapterClassname);
  platform::sdk::AdRequest CreateAdRequest() const { return {}; }

  bool IsBannerAdAvailable() const { return banner != nullptr; }
  bool IsMediumBannerAdAvailable() const { return mediumbanner != nullptr; }
  bool IsInterstitialAdAvailable() { return IsInterstitialAdReady(); }
  bool IsRewardedAdAvailable() { return IsRewardedAdReady(); }
  bool IsAppOpenAdAvailable() const;

  // MediationHandler
  void ShowAppOpenAd() override;
  void LoadAppOpenAd() override;
  bool IsRewardedAdReady() override;
  bool IsMediumBannerReady() override { return isMediumBannerLoaded; }
  bool IsSmallBannerReady() override { return isSmallBannerLoaded; }
  bool IsInterstitialAdReady() override;
  void LoadSmallBanner() override;
  void LoadMediumBanner() override;
  void LoadInterstitial() override;
  void LoadRewardedVideo() override;
  void ShowInterstitial() override;
  void ShowSmallBanner(AdPosition pos) override;
  void ShowMediumBanner(AdPosition pos) override;
  void HideSmallBannerEvent() override;
  void HideMediumBannerEvent() override;
  void ShowRewardedVideo(RewardUserDelegate _delegate) override;

  void ShowCustomSmallBanner(AdPosition position);
  void ShowCustomMediumBanner(AdPosition position) override;
  void LoadBannerAd(const std::string& ID);
  void LoadMediumBannerAd(const std::string& ID);
  void LoadInterAd(const std::string& ID);
  void LoadRewardedAd(const std::string& ID);
  void LoadOpenAd(const std::string& ID);
  void ShowRewardedAd();
  void DestroyBannerAd();
  void DestroyMediumBannerAd();
  void DestroyInterstitialAd();
  void DestroyRewardedlAd();
  void DestroyAppOpenAd();
  // Any thread (the SDK's app-state notifier calls it on its own).
  void OnAppStateChanged(platform::sdk::AppState state);

 private:
  platform::sdk::MobileAds* Sdk();
  bool Online() const;
  // An SDK callback that runs `step` on the main thread, while this manager lives.
  template <class... Args, class Step>
  auto OnMainThread(Step step);

  void OnInitialized(const platform::sdk::InitializationStatus& status);
  void SubscribeSmallBanner();
  void SubscribeMediumBanner();
  void ShowSmallBannerAt(AdPosition position);
  void ShowMediumBannerAt(AdPosition position);
  void OnInterstitialLoaded(std::shared_ptr<platform::sdk::FullScreenAd> ad,
                            std::optional<platform::sdk::AdError> error);
  void OnRewardedLoaded(std::shared_ptr<platform::sdk::FullScreenAd> ad,
                        std::optional<platform::sdk::AdError> error);
  void OnAppOpenLoaded(std::shared_ptr<platform::sdk::FullScreenAd> ad,
                       std::optional<platform::sdk::AdError> error);
  void OnRewardEarned();

  std::shared_ptr<platform::MainThreadQueue> mainThread_;
  // From a rewarded video's show to its closed or failed event. NotifyReward holds one
  // payout, so a second video at the same time would earn a reward with nothing left to pay.
  bool rewardedOnScreen_ = false;
};

}  // namespace game
