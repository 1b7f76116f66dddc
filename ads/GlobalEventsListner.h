#pragma once
// The one entry point for rewarded videos: a screen passes its payout here and
// the payout runs only when the player has earned it. Lives for the whole run
// once created.

#include <functional>
#include <string>

#include "ads/MediationHandler.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/tasks/MainThreadQueue.h"
#include "platform/tasks/ResumableTask.h"

namespace game {

class GlobalEventsListner : public platform::Component {
 public:
  // Seconds before the one retry when no video was ready.
  static constexpr float kRetrySeconds = 8.0f;
  static constexpr const char* kWaitingText = "等待广告正在加载！";

  // Shows a text on the menu's statement panel for some seconds.
  using StatementPanel = std::function<void(const std::string& text, float seconds)>;
  // The menu's level manager sets it; the gameplay scene has none.
  static void SetStatementPanel(StatementPanel panel);

  // The registered orchestrator; created on a new "Global Events Listner"
  // object when there is none and the game runs.
  static GlobalEventsListner* instance();

  // Shows a rewarded video now, or loads one and tries once more after 8 s.
  // The payout runs at most once, and always on the main thread: one the SDK
  // reports on another thread runs at the start of the next frame.
  void CallRewardedVideo(MediationHandler::RewardUserDelegate adEvent);
  void OnCompleteRewaredVideo();
  void OnCloseInterstitialAd();

  void OnCreated() override;
  void OnTick() override;
  void OnDestroyed() override;

 private:
  static MediationHandler::RewardUserDelegate PayOnceOnMainThread(
      MediationHandler::RewardUserDelegate payout);
  static platform::ResumableTask<> RetryRewardedVideo(MediationHandler::RewardUserDelegate adEvent);
  static platform::Ref<GlobalEventsListner> instance_;
  static StatementPanel statementPanel_;
  // Payouts earned on another thread, waiting for the next frame.
  static platform::MainThreadQueue earned_;
};

}  // namespace game
