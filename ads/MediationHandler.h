#pragma once
// The abstract ad interface every screen uses. The SDK-backed ad manager is
// its one implementation in the game; tests put a double behind it.

#include <cstdint>
#include <functional>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace game {

enum class AdLoadingStatus : int32_t { NotLoaded = 0, Loading = 1, Loaded = 2, NoInventory = 3 };

// A screen position of the ad SDK.
enum class AdPosition : int32_t {
  Top = 0,
  Bottom = 1,
  TopLeft = 2,
  TopRight = 3,
  BottomLeft = 4,
  BottomRight = 5,
  Center = 6
};

class MediationHandler : public platform::Component {
 public:
  // A payout: runs once, when the SDK reports the reward as earned.
  using RewardUserDelegate = std::function<void()>;

  // Per-format loading statuses; only the interstitial, the two banners and the
  // rewarded video ever change.
  static AdLoadingStatus iAdStatus;
  static AdLoadingStatus smallBannerStatus;
  static AdLoadingStatus smallAdaptiveBannerStatus;
  static AdLoadingStatus smallSmartBannerStatus;
  static AdLoadingStatus mediumBannerStatus;
  static AdLoadingStatus vAdStatus;
  static AdLoadingStatus rAdStatus;
  static AdLoadingStatus riAdStatus;
  static AdLoadingStatus adsStatus;

  virtual void ShowAppOpenAd() = 0;
  virtual void LoadAppOpenAd() = 0;
  virtual bool IsRewardedAdReady() = 0;
  virtual bool IsMediumBannerReady() = 0;
  virtual bool IsSmallBannerReady() = 0;
  virtual bool IsInterstitialAdReady() = 0;
  virtual void LoadSmallBanner() = 0;
  virtual void LoadMediumBanner() = 0;
  virtual void LoadInterstitial() = 0;
  virtual void LoadRewardedVideo() = 0;
  virtual void ShowInterstitial() = 0;
  virtual void ShowSmallBanner(AdPosition pos) = 0;
  virtual void ShowMediumBanner(AdPosition pos) = 0;
  // The medium banner at a position of the caller's, not the manager's own.
  virtual void ShowCustomMediumBanner(AdPosition position) = 0;
  virtual void HideSmallBannerEvent() = 0;
  virtual void HideMediumBannerEvent() = 0;
  virtual void ShowRewardedVideo(RewardUserDelegate _delegate) = 0;

  void ShowSbanner(AdPosition pos) { ShowSmallBanner(pos); }
  void ShowMbanner(AdPosition pos) { ShowMediumBanner(pos); }
  void hideSmallBanner() { HideSmallBannerEvent(); }
  void hideMediumBanner() { HideMediumBannerEvent(); }

  // The game's ad manager, or null while there is none. The SDK-backed manager
  // registers itself when it is created; a test registers its double.
  static MediationHandler* AdManager() { return adManager_.get(); }
  static void RegisterAdManager(MediationHandler* manager) { adManager_ = manager; }

 private:
  static platform::Ref<MediationHandler> adManager_;
};

}  // namespace game
