#include "ads/GlobalEventsListner.h"

#include <atomic>
#include <exception>
#include <memory>
#include <string>
#include <thread>
#include <utility>

#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/log/Log.h"
#include "platform/tasks/Waits.h"

namespace game {
namespace {

// An ad manager that throws must not take the screen that asked for the video
// down with it.
template <class Step>
void Guarded(Step&& step) {
  try {
    step();
  } catch (const std::exception& e) {
    platform::log::Error(std::string("QX >> Rewarded video failed: ") + e.what());
  } catch (...) {
    platform::log::Error("QX >> Rewarded video failed: unknown exception");
  }
}

}  // namespace

platform::Ref<GlobalEventsListner> GlobalEventsListner::instance_;
GlobalEventsListner::StatementPanel GlobalEventsListner::statementPanel_;
platform::MainThreadQueue GlobalEventsListner::earned_;

void GlobalEventsListner::SetStatementPanel(StatementPanel panel) {
  statementPanel_ = std::move(panel);
}

GlobalEventsListner* GlobalEventsListner::instance() {
  if (!instance_) {
    platform::Runtime* runtime = platform::Runtime::CurrentOrNull();
    if (runtime != nullptr && runtime->isPlaying()) {
      runtime->CreateObject("Global Events Listner").AddComponent<GlobalEventsListner>();
    }
  }
  return instance_.get();
}

void GlobalEventsListner::OnCreated() {
  if (instance_) return;  // a later one stays unregistered
  instance_ = this;
  runtime().DontDestroyOnLoad(gameObject());
}

void GlobalEventsListner::OnDestroyed() {
  if (instance_ == this) instance_.reset();
}

void GlobalEventsListner::CallRewardedVideo(MediationHandler::RewardUserDelegate adEvent) {
  MediationHandler* manager = MediationHandler::AdManager();
  if (manager == nullptr) return;
  adEvent = PayOnceOnMainThread(std::move(adEvent));
  Guarded([&] {
    if (manager->IsRewardedAdReady()) {
      manager->ShowRewardedVideo(std::move(adEvent));
      return;
    }
    manager->LoadRewardedVideo();
    if (statementPanel_) statementPanel_(kWaitingText, kRetrySeconds);
    // Detached: the retry outlives whatever screen or object asked for it.
    runtime().StartDetached(RetryRewardedVideo(std::move(adEvent)));
  });
}

// Copies of the returned callback share one "paid" flag, so however often and
// from whichever thread the ad manager reports the reward, the player is paid once.
MediationHandler::RewardUserDelegate GlobalEventsListner::PayOnceOnMainThread(
    MediationHandler::RewardUserDelegate payout) {
  auto paid = std::make_shared<std::atomic<bool>>(false);
  const std::thread::id mainThread = std::this_thread::get_id();
  return [payout = std::move(payout), paid, mainThread] {
    if (paid->exchange(true)) return;
    if (std::this_thread::get_id() == mainThread) {
      payout();
      return;
    }
    earned_.Post(payout);
  };
}

void GlobalEventsListner::OnTick() {
  earned_.Drain();
}

platform::ResumableTask<> GlobalEventsListner::RetryRewardedVideo(
    MediationHandler::RewardUserDelegate adEvent) {
  co_await platform::WaitSeconds(kRetrySeconds);
  // The ad manager as it is now, not as it was when the video was asked for.
  MediationHandler* manager = MediationHandler::AdManager();
  if (manager == nullptr) co_return;
  Guarded([&] { manager->ShowRewardedVideo(std::move(adEvent)); });
}

void GlobalEventsListner::OnCompleteRewaredVideo() {
  if (MediationHandler* manager = MediationHandler::AdManager()) manager->LoadRewardedVideo();
}

void GlobalEventsListner::OnCloseInterstitialAd() {
  MediationHandler* manager = MediationHandler::AdManager();
  if (manager != nullptr && !manager->IsInterstitialAdReady()) manager->LoadInterstitial();
}

}  // namespace game
