#include "ads/LoadingDelay.h"

#include <cmath>
#include <string>

#include "ads/Online.h"
#include "platform/core/Runtime.h"
#include "platform/log/Log.h"

namespace game {

platform::Ref<LoadingDelay> LoadingDelay::ins_;

void LoadingDelay::OnCreated() {
  ins_ = this;
}

void LoadingDelay::OnDestroyed() {
  if (ins_ == this) ins_.reset();
}

// The bar leaves the time scale alone: a panel opened on the pause screen must
// not let the race run on behind it.
void LoadingDelay::OnActivated() {
  md = runtime().FindObjectOfType<MediationHandler>();
  once = false;
  if (!SliderBar) {
    platform::log::Error("Loading panel \"" + gameObject().name() +
                         "\" has no loading bar; it closes at once");
  }
  if (!md || !DeviceOnline(runtime())) return;
  PrepareAds(*md);
}

void LoadingDelay::PrepareAds(MediationHandler& ads) {
  if (IsInterStitial && !ads.IsInterstitialAdReady()) {
    ads.LoadInterstitial();
  } else {
    Loading_Time = kFastLoadingTime;
  }
  if (IsMediumRactangle && ads.IsMediumBannerReady()) {
    ads.ShowCustomMediumBanner(medRecBannerPosition);
  }
  if (IsRewardVideo && !ads.IsRewardedAdReady()) {
    ads.LoadRewardedVideo();
    return;
  }
  Loading_Time = kFastLoadingTime;
}

// Real time, so the bar fills at the same pace on a paused game as on a running one.
void LoadingDelay::OnTick() {
  if (once) return;
  float fill = 0.0f;
  if (SliderBar) {
    SliderBar->SetFillAmount(SliderBar->fillAmount() +
                             runtime().clock().unscaledDeltaTime * kFillPerSecond * Loading_Time);
    fill = SliderBar->fillAmount();
  }
  if (loadingText) {
    loadingText->text = "<size=65>" + std::to_string(std::lround(fill * 100.0f)) + "%</size>";
  }
  if (!SliderBar || fill >= 1.0f) Close();
}

void LoadingDelay::ShowAds() {
  if (!md || !DeviceOnline(runtime())) return;
  if (IsInterStitial && md->IsInterstitialAdReady()) md->ShowInterstitial();
  // A video this panel shows on its own earns nothing.
  if (IsRewardVideo) md->ShowRewardedVideo([] {});
}

void LoadingDelay::Close() {
  ShowAds();
  once = true;
  gameObject().SetActive(false);
  if (SliderBar) SliderBar->SetFillAmount(0.0f);
  if (loadingText) loadingText->text = "0";
  Loading_Time = kSlowLoadingTime;
}

void LoadingDelay::OnDeactivated() {
  Loading_Time = kSlowLoadingTime;
  if (IsMediumRactangle && md && !IsMediumOnPanel) md->HideMediumBannerEvent();
  if (Police && pOLICEMan) pOLICEMan->SetActive(true);
}

}  // namespace game
