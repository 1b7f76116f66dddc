#pragma once
// A stand-in for the ad manager: records every call, answers the readiness
// questions from flags the test sets, and holds the payout of the rewarded
// video "on screen" until the test finishes or closes that video.
//
//   auto& ads = h.Create("Ads").AddComponent<FakeMediation>();  // now the ad manager
//   ads.rewardedReady = true;
//   GlobalEventsListner::instance()->CallRewardedVideo([&] { ++paid; });
//   ads.FinishVideoWithReward();  // paid == 1

#include <optional>
#include <utility>

#include "ads/MediationHandler.h"

namespace testing_support {

class FakeMediation : public game::MediationHandler {
 public:
  // How many times each operation ran.
  struct Calls {
    int ShowAppOpenAd = 0;
    int LoadAppOpenAd = 0;
    int IsRewardedAdReady = 0;
    int IsMediumBannerReady = 0;
    int IsSmallBannerReady = 0;
    int IsInterstitialAdReady = 0;
    int LoadSmallBanner = 0;
    int LoadMediumBanner = 0;
    int LoadInterstitial = 0;
    int LoadRewardedVideo = 0;
    int ShowInterstitial = 0;
    int ShowSmallBanner = 0;
    int ShowMediumBanner = 0;
    int ShowCustomMediumBanner = 0;
    int HideSmallBannerEvent = 0;
    int HideMediumBannerEvent = 0;
    int ShowRewardedVideo = 0;
  };

  // Registers itself as the game's ad manager on creation, as the real one
  // does, unless told not to.
  explicit FakeMediation(bool registerAsAdManager = true)
      : registerAsAdManager_(registerAsAdManager) {}

  // What the readiness questions answer; shows and loads leave them alone.
  bool rewardedReady = false;
  bool interstitialReady = false;
  bool smallBannerReady = false;
  bool mediumBannerReady = false;

  Calls calls;
  std::optional<game::AdPosition> lastSmallBannerPosition;  // empty until a show
  std::optional<game::AdPosition> lastMediumBannerPosition;

  // Whether a rewarded video is on screen with a payout waiting.
  bool HoldsReward() const { return static_cast<bool>(heldReward_); }

  // The player watched to the end: the held payout runs, once. False when no
  // video was on screen.
  bool FinishVideoWithReward() {
    if (!heldReward_) return false;
    RewardUserDelegate payout = std::exchange(heldReward_, nullptr);
    payout();
    return true;
  }
  // The player closed the video early: the payout is dropped unrun.
  void CloseVideoEarly() { heldReward_ = nullptr; }

  void OnCreated() override {
    if (registerAsAdManager_) RegisterAdManager(this);
  }

  void ShowAppOpenAd() override { ++calls.ShowAppOpenAd; }
  void LoadAppOpenAd() override { ++calls.LoadAppOpenAd; }
  bool IsRewardedAdReady() override {
    ++calls.IsRewardedAdReady;
    return rewardedReady;
  }
  bool IsMediumBannerReady() override {
    ++calls.IsMediumBannerReady;
    return mediumBannerReady;
  }
  bool IsSmallBannerReady() override {
    ++calls.IsSmallBannerReady;
    return smallBannerReady;
  }
  bool IsInterstitialAdReady() override {
    ++calls.IsInterstitialAdReady;
    return interstitialReady;
  }
  void LoadSmallBanner() override { ++calls.LoadSmallBanner; }
  void LoadMediumBanner() override { ++calls.LoadMediumBanner; }
  void LoadInterstitial() override { ++calls.LoadInterstitial; }
  void LoadRewardedVideo() override { ++calls.LoadRewardedVideo; }
  void ShowInterstitial() override { ++calls.ShowInterstitial; }
  void ShowSmallBanner(game::AdPosition pos) override {
    ++calls.ShowSmallBanner;
    lastSmallBannerPosition = pos;
  }
  void ShowMediumBanner(game::AdPosition pos) override {
    ++calls.ShowMediumBanner;
    lastMediumBannerPosition = pos;
  }
  void ShowCustomMediumBanner(game::AdPosition position) override {
    ++calls.ShowCustomMediumBanner;
    lastMediumBannerPosition = position;
  }
  void HideSmallBannerEvent() override { ++calls.HideSmallBannerEvent; }
  void HideMediumBannerEvent() override { ++calls.HideMediumBannerEvent; }
  // Like the real manager, one payout at a time: a show replaces the held one.
  // Without a ready video nothing shows and the payout is dropped.
  void ShowRewardedVideo(RewardUserDelegate _delegate) override {
    ++calls.ShowRewardedVideo;
    if (rewardedReady) heldReward_ = std::move(_delegate);
  }

 private:
  RewardUserDelegate heldReward_;
  bool registerAsAdManager_;
};

}  // namespace testing_support
