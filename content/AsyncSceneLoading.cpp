/*
 * Drives a loading bar tick by tick and decides when the next scene is loaded. Activation empties
 * the bar; each tick then adds a timed step until the bar is full or, in background mode, until a
 * held-back load takes over and its progress moves the bar. Both endings set isLoadingDone, after
 * which ticks return at once.
 */
#include "content/AsyncSceneLoading.h"

#include <cmath>

#include "platform/core/Runtime.h"
#include "platform/log/Log.h"

namespace game {
namespace {

// The timed bar's growth divides the speed by this.
constexpr double kTimedDivisor = 5000.0;

}  // namespace

void AsyncSceneLoading::LoadSceneWithoutAsync() {
  runtime().scenes().LoadScene(loadingSceneName);
}

void AsyncSceneLoading::AsyncLoadScene() {
  asyncLoad = runtime().scenes().LoadSceneAsync(loadingSceneName);
}

void AsyncSceneLoading::OnActivated() {
  SetFill(0.0f);
  if (!onStartLoading) onStartLoading.emplace();
  onStartLoading->Invoke();
  // With the mode off, the timed step carries the bar all the way to full.
  if (dontLoadMySceneOnComplete) useAsyncLoading = false;
}

void AsyncSceneLoading::OnTick() {
  if (isLoadingDone) return;
  // Stops once the background load has started, so only one source moves the bar.
  if (!useAsyncLoading || !aSyncLoadingState) {
    // The step grows with the fixed-step clock, so the bar moves faster the longer the game
    // has run.
    const double step = runtime().clock().fixedTime * (static_cast<double>(speed) / kTimedDivisor);
    // At speed 0.1 and fixedTime 100, a tick adds 100 * 0.1 / 5000 = 0.002.
    SetFill(static_cast<float>(static_cast<double>(Fill()) + step));
    ShowPercent();
  }
  const float fill = Fill();
  if (fill >= 1.0f) {
    Complete();
  } else if (fill > kHandOverFill && useAsyncLoading && !dontLoadMySceneOnComplete) {
    FollowBackgroundLoad();
  }
}

void AsyncSceneLoading::Complete() {
  isLoadingDone = true;
  if (!useAsyncLoading && !dontLoadMySceneOnComplete) LoadSceneWithoutAsync();
  onCompleteLoading.Invoke();
}

void AsyncSceneLoading::FollowBackgroundLoad() {
  if (!aSyncLoadingState) {
    AsyncLoadScene();
    if (asyncLoad) asyncLoad->allowSceneActivation = false;
    aSyncLoadingState = true;
  }
  if (!asyncLoad) return;
  const float progress = asyncLoad->progress();
  // Early progress, say 0.1, leaves the bar where the timed step brought it instead of pulling it
  // back.
  if (progress > kFollowProgress) {
    SetFill(progress);
    ShowPercent();
  }
  if (progress >= kReadyProgress) {
    isLoadingDone = true;
    SetFill(1.0f);
    if (percentAgeText) percentAgeText->text = "100";
    aSyncLoadingState = false;
    platform::log::Info("Is done");
    asyncLoad->allowSceneActivation = true;
  }
}

// The image itself holds the progress; there is no separate counter.
float AsyncSceneLoading::Fill() const {
  return fillBar ? fillBar->fillAmount() : 0.0f;
}

void AsyncSceneLoading::SetFill(float amount) {
  if (fillBar) fillBar->SetFillAmount(amount);
}

void AsyncSceneLoading::ShowPercent() {
  if (percentAgeText) {
    // Truncated, not rounded: a fill of 0.999 shows 99.
    percentAgeText->text = std::to_string(static_cast<int>(std::trunc(Fill() * 100.0f)));
  }
}

}  // namespace game
