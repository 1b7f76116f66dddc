/*
 * Counts scaled frame time and shows an interstitial through the ad manager when the interval is
 * up. OnLateTick calls ShowInterstitialAd, which either starts a load or announces the ad and
 * shows it after a short delay.
 */
#include "ads/AutoAdLoader.h"

#include "ads/MediationHandler.h"
#include "platform/core/Runtime.h"
#include "platform/log/Log.h"

namespace game {

platform::Ref<AutoAdLoader> AutoAdLoader::instance_;

void AutoAdLoader::OnActivated() {
  instance_ = this;
  if (!onCompleteTimeInterval.IsSet()) onCompleteTimeInterval = {};
  delay = 0.0f;
  autoAdState = true;
}

void AutoAdLoader::OnDestroyed() {
  if (instance_ == this) instance_.reset();
}

// A delay that lands exactly on the interval counts as due: otherwise the
// loader would stop for good on that value.
void AutoAdLoader::OnLateTick() {
  if (!autoAdState) return;
  // With the default of 60 s, the frame that brings delay to 60 only adds; the next one shows.
  if (delay < maxDelayInSeconds) {
    delay += runtime().clock().deltaTime;
    return;
  }
  ShowInterstitialAd();
  // The wait restarts even if no ad was ready, so the next try comes a full interval later.
  delay = 0.0f;
}

void AutoAdLoader::ShowInterstitialAd() {
  MediationHandler* ads = MediationHandler::AdManager();
  if (ads == nullptr) {
    platform::log::Error("AutoAdLoader: no ad manager to show or load an interstitial");
    return;
  }
  if (!ads->IsInterstitialAdReady()) {
    ads->LoadInterstitial();
    return;
  }
  // Listeners hear of the ad at once and have 2.5 s before LoadInterstetialAd, which shows it,
  // runs.
  InvokeLater("LoadInterstetialAd", kShowDelaySeconds, [this] { LoadInterstetialAd(); });
  platform::log::Info("Ad is Started");
  onCompleteTimeInterval.Invoke();
}

void AutoAdLoader::LoadInterstetialAd() {
  if (MediationHandler* ads = MediationHandler::AdManager()) ads->ShowInterstitial();
}

void AutoAdLoader::StartOrStopAutoAdLoader(bool state) {
  delay = 0.0f;
  autoAdState = state;
}

}  // namespace game
