#pragma once
// The overlay of the gameplay scene: pause, success and failure panels, the
// race, police and checkpoint status, the police vision and escape bars and
// the mission name. It shows and forwards: the missions drive it through the
// screens they ask for (MissionScreens), and its public operations, which
// buttons in scene data call, hand the reward, the multipliers, the analytics
// events and the scene changes to the services of missions/.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "missions/MissionReward.h"
#include "missions/MissionScreens.h"
#include "missions/OnRaceVehicles.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/render/Texture.h"
#include "platform/tasks/ResumableTask.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/TouchDrivingControls.h"
#include "ui/RaceMissionStatus.h"

namespace game {

class ControlsScreen;
class MediationHandler;

class UiManager : public platform::Component, public MissionScreens {
 public:
  static UiManager* instance() { return instance_.get(); }

  platform::Ref<platform::Image> nosImageFill;
  platform::Ref<platform::GameObject> successPanel;
  platform::Ref<platform::GameObject> failPanel;
  platform::Ref<platform::GameObject> pausePanel;
  platform::Ref<platform::GameObject> dataLoadingPanel;
  platform::Ref<ControlsScreen> controlsScreen;
  platform::Ref<platform::GameObject> missionPanel;  // a mission's name and its start button
  platform::Ref<platform::TouchDrivingControls> touchControls;  // off under the other panels
  platform::Ref<platform::Text> failText;
  platform::Ref<platform::Text> cashPrice;
  platform::Ref<platform::Text> missionTriggerPanel_MissionName;
  platform::Ref<platform::GameObject> copStatusPanel;
  platform::Ref<platform::Slider> copVisionBar;
  platform::Ref<platform::Slider> evadeBar;
  platform::Ref<platform::Text> totalCopVehiclesText;
  platform::Ref<platform::Text> destroyedCopVehiclesText;
  int32_t totalCopCars = 0;
  platform::Ref<platform::Text> collectedCheckpoints;
  platform::Ref<platform::Text> requiredCheckpointsText;
  platform::Ref<platform::GameObject> checkpointsStatusPanel;
  platform::Ref<platform::GameObject> raceStatusPanel;
  platform::Ref<platform::GameObject> raceResultPanel;
  platform::Ref<platform::Text> playerPositionText;
  platform::Ref<platform::Text> totalAiPlayersText;
  std::vector<platform::Ref<platform::Image>> raceCounterImages;  // the start countdown
  std::vector<RaceMissionStatus> raceStatus;                      // one row per place
  std::vector<std::shared_ptr<platform::Texture>> aggressive;     // racers' mood faces
  std::vector<std::shared_ptr<platform::Texture>> tease;
  std::vector<std::shared_ptr<platform::Texture>> sad;
  platform::Ref<platform::GameObject> Coins2xImage;
  platform::Ref<platform::GameObject> Coins4xImage;
  platform::Ref<platform::GameObject> Coins6xImage;
  platform::Ref<platform::GameObject> Coins8xImage;
  platform::Ref<platform::GameObject> Coins10xImage;
  platform::Ref<platform::GameObject> Coins2xPartical;
  platform::Ref<platform::GameObject> Coins4xPartical;
  platform::Ref<platform::GameObject> loadingForIntersitial;  // shows an interstitial

  // Panels and status displays.
  void EnableDisableCopStatusPanel(bool state) override;
  void EnableDisableRaceStatusPanel(bool state) override;
  void EnableDisableCheckpointsPanel(bool state) override;
  void ActiveRaceResultPanel();
  void AssignMissionNameInMissionPanel(const std::string& name_) override;
  void UpdateCheckpointsStatus(const MissionsManager& missionScript) override;
  void UpDateTotalCopCars();
  int32_t UpdateDestroyedCopCars() override;
  int32_t TotalCopCars() const override { return totalCopCars; }
  void UpdateTotalPlayersInRace();
  void UpDatePlayerPositionInRace(int32_t number) override;
  void UpdateRaceStatus(const std::vector<OnRaceVehicles>& onRaceVehicles) override;
  // How often the race table has been rebuilt: once a ranked frame keeps a
  // long field cheap.
  int64_t raceStatusRebuilds() const { return raceStatusRebuilds_; }

  // Police bars. They mirror the running chase's meters, which hold the rules;
  // these feed the meters and return whether they are full (false without a chase).
  bool UpdateCopVision(float distance_);
  bool UpdateCopEvade(float distance_);
  void ResetToZeroCopEvade();
  void ShowCopBars(float copVision, float copEvade) override;

  // Success and failure sequences.
  void ActiveSuccesPanel(float delay) override;
  void ActiveFailPanel();
  void ActiveFailPanel(const std::string& text_) override;

  // What the mission rules put up.
  std::vector<platform::Ref<platform::Image>> CountdownImages() const override {
    return raceCounterImages;
  }
  const std::vector<std::shared_ptr<platform::Texture>>& MoodFaces(Mood mood) const override;
  void ShowPickupNotice(PickupNotice notice, bool shown) override;
  void ShowNitro(float fillAmount) override;

  // Reward multipliers: each plays a rewarded video whose reward runs the payout.
  void DoubleCashOnRewardedAd();
  void Cash4XOnRewardedAd();
  void Cash6XOnRewardedAd();
  void Cash8XOnRewardedAd();
  void Cash10XOnRewardedAd();
  void DoubleCashPriceOnAd();
  void Cash4XPriceOnAd();
  void Cash6XPriceOnAd();
  void Cash8XPriceOnAd();
  void Cash10XPriceOnAd();
  int32_t earnedCash() const { return reward_.earnedCash(); }

  // Pause, resume, restart, leave.
  void ActivePausePanel();
  void OnResumeButton();
  void OnDisablePauseFailSuccessPanel();
  void OnRestartLevelButton();
  void RestartGamePlayScene();
  void GoToMainMenu();
  void CallFirebaseEventOnPlayGame();
  void Adcalling();
  void showsmallbannar();
  void hidebannar();

  void OnCreated() override;
  void OnFirstTick() override;
  // The pause control, and the focus of the keyboard and controllers.
  void OnTick() override;
  void OnDestroyed() override;

 private:
  platform::ResumableTask<> SuccessSequence(float delay);
  platform::ResumableTask<> FailSequence();
  // Shows `multiplier` x the reward and credits the part not yet paid.
  void PayMultiplied(int32_t multiplier);
  void OfferMultiplier(void (UiManager::*payout)());
  void SetTimeScaleAndAudio(float timeScale, bool audioPaused);
  bool Online() const;
  void OnPauseControl();
  platform::GameObject* TopPanel() const;
  void KeepFocus();

  MissionReward reward_;
  int64_t raceStatusRebuilds_ = 0;
  platform::Ref<MediationHandler> mediation_;
  platform::Ref<platform::GameObject> focusedPanel_;
  bool listenedLastTick_ = false;
  static platform::Ref<UiManager> instance_;
};

}  // namespace game
