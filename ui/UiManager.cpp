/*
 * Drives the screens shown during play: status displays, the success and failure panels, reward
 * payouts and the pause panel. Each tick handles the pause key and then moves the focus to
 * whichever panel is on top. Success and failure run as tasks that wait before they show their
 * panel. The police meters belong to the selected mission's chase, so calls about them are passed
 * on to it and ShowCopBars only draws the values it is given. Clock speed and audio are shared by
 * the whole runtime, so the ways back into play must restore both.
 */
#include "ui/UiManager.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <string>

#include "ads/GlobalEventsListner.h"
#include "ads/MediationHandler.h"
#include "ads/Online.h"
#include "core/GameManager.h"
#include "core/SaturatingMath.h"
#include "core/SessionLookups.h"
#include "missions/CheckpointRun.h"
#include "missions/MissionOutcome.h"
#include "missions/MissionsManager.h"
#include "missions/PlayAnalytics.h"
#include "missions/PlayerVehicleStatus.h"
#include "missions/SceneChanges.h"
#include "platform/audio/Audio.h"
#include "platform/core/Runtime.h"
#include "platform/input/Input.h"
#include "platform/log/Log.h"
#include "platform/tasks/Waits.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiEventSystem.h"
#include "ui/ControlsScreen.h"

namespace game {
namespace {

// At this scale a wait of 2.5 s of game time would take 2500 s of real time.
constexpr float kPausedTimeScale = 0.001f;  // timers crawl rather than stop
constexpr float kFailDelay = 2.5f;          // seconds of game time

void SetText(const platform::Ref<platform::Text>& text, const std::string& value) {
  if (text) text->text = value;
}

void SetText(const platform::Ref<platform::Text>& text, int64_t value) {
  SetText(text, std::to_string(value));
}

void SetActive(const platform::Ref<platform::GameObject>& object, bool state) {
  if (object) object->SetActive(state);
}

// Asks about the whole hierarchy, so a panel under a hidden parent counts as hidden.
bool Shown(const platform::Ref<platform::GameObject>& object) {
  return object && object->activeInHierarchy();
}

// Looked up afresh on each call, because the selected mission can change. Null without a session
// or a mission; callers then report false or do nothing.
PoliceChase* RunningChase() {
  GameManager* session = GameManager::instance();
  MissionsManager* mission = session != nullptr ? session->selectedMission_.get() : nullptr;
  return mission != nullptr ? &mission->chase() : nullptr;
}

void ShowBar(const platform::Ref<platform::Slider>& bar, float value) {
  if (bar) bar->SetValue(value);
}

void PauseAudio(platform::Runtime& runtime) {
  if (auto* audio = runtime.GetModule<platform::Audio>()) audio->PauseAll();
}

// Stands in for the ad manager's custom small banner until it has one.
void ShowSmallBannerAtBottom() {
  if (MediationHandler* ads = MediationHandler::AdManager()) ads->ShowSbanner(AdPosition::Bottom);
}

void HideMediumBanner() {
  if (MediationHandler* ads = MediationHandler::AdManager()) ads->hideMediumBanner();
}

// The button a panel starts on: going on first, then starting over (a mission's
// or free driving's), else its first button; an ad offer is never the default.
platform::GameObject* FirstChoice(platform::GameObject& panel) {
  for (const char* name : {"ResumeButton", "RestartButton", "RestartFreeDrivingButton"}) {
    platform::Transform* child = panel.transform().Find(name);
    // A named button that is hidden or cannot be pressed gives way to the next name, so a panel
    // without a usable resume button starts on a restart button.
    if (child == nullptr || !child->gameObject().activeInHierarchy()) continue;
    const auto* button = child->gameObject().GetComponent<platform::Button>();
    if (button != nullptr && button->IsInteractable()) return &child->gameObject();
  }
  auto* first = panel.GetComponentInChildren<platform::Button>();
  return first ? &first->gameObject() : nullptr;
}

}  // namespace

platform::Ref<UiManager> UiManager::instance_;

// --- lifecycle -----------------------------------------------------------------

void UiManager::OnCreated() {
  instance_ = this;
  Provide(*this);
  for (const platform::Ref<platform::Slider>& bar : {copVisionBar, evadeBar}) {
    if (!bar) continue;
    // The bars are given raw meter values, so their maximum has to be the meter's own.
    bar->SetMaxValue(PoliceChase::kMeterMax);
    bar->SetValue(0.0f);
  }
  mediation_ = runtime().FindObjectOfType<MediationHandler>();
}

void UiManager::OnFirstTick() {
  // A scene left paused, or on a success or failure panel (which pause the audio at time
  // scale 1), must not start the next one frozen or silent.
  SetTimeScaleAndAudio(1.0f, false);
  HideMediumBanner();
  if (mediation_ && Online()) {
    if (mediation_->IsSmallBannerReady()) {
      ShowSmallBannerAtBottom();
    } else {
      mediation_->LoadSmallBanner();
    }
  }
  CheckpointRun::ClearCollected();
}

void UiManager::OnTick() {
  // Goes first because it can open or close a panel and updates listenedLastTick_, both of which
  // KeepFocus reads in the same tick.
  OnPauseControl();
  KeepFocus();
}

void UiManager::OnDestroyed() {
  // A newer instance that has already taken over keeps its place.
  if (instance_ == this) instance_.reset();
  Withdraw(*this);
}

// --- panels and status displays ------------------------------------------------

void UiManager::EnableDisableCopStatusPanel(bool state) {
  SetActive(copStatusPanel, state);
}

void UiManager::EnableDisableRaceStatusPanel(bool state) {
  SetActive(raceStatusPanel, state);
}

void UiManager::EnableDisableCheckpointsPanel(bool state) {
  SetActive(checkpointsStatusPanel, state);
}

void UiManager::ActiveRaceResultPanel() {
  SetActive(raceResultPanel, true);
}

void UiManager::AssignMissionNameInMissionPanel(const std::string& name_) {
  SetText(missionTriggerPanel_MissionName, name_);
}

void UiManager::UpdateCheckpointsStatus(const MissionsManager& missionScript) {
  if (GameManager* session = GameManager::instance()) {
    SetText(collectedCheckpoints, static_cast<int64_t>(session->collectedCheckpoints.size()));
  }
  SetText(requiredCheckpointsText, missionScript.requiredCheckpoints);
}

void UiManager::UpDateTotalCopCars() {
  GameManager* session = GameManager::instance();
  if (session == nullptr || session->copVehicles.empty()) return;
  // Fixes the starting count that later losses are measured from, so it must run while the list is
  // still complete. An empty list returns above and leaves the old total.
  totalCopCars = SaturateToInt32(static_cast<int64_t>(session->copVehicles.size()));
  SetText(totalCopVehiclesText, totalCopCars);
  UpdateDestroyedCopCars();
}

int32_t UiManager::UpdateDestroyedCopCars() {
  GameManager* session = GameManager::instance();
  const int64_t remaining =
      session != nullptr ? static_cast<int64_t>(session->copVehicles.size()) : 0;
  // With 5 cars at the start and 3 left, 2 are destroyed. The subtraction is done in 64 bits so
  // that it cannot overflow before it is narrowed.
  const int32_t destroyed = SaturateToInt32(int64_t{totalCopCars} - remaining);
  SetText(destroyedCopVehiclesText, destroyed);
  return destroyed;
}

void UiManager::UpdateTotalPlayersInRace() {
  GameManager* session = GameManager::instance();
  if (session == nullptr || session->racingVehicles.empty()) return;
  // Shows one more than the size of the list: 4 entries give 5.
  SetText(totalAiPlayersText, static_cast<int64_t>(session->racingVehicles.size()) + 1);
}

void UiManager::UpDatePlayerPositionInRace(int32_t number) {
  SetText(playerPositionText, number);
}

void UiManager::UpdateRaceStatus(const std::vector<OnRaceVehicles>& onRaceVehicles) {
  ++raceStatusRebuilds_;
  // The shorter list sets the limit: 8 vehicles on a table of 6 rows fill 6. With fewer vehicles
  // than rows, the remaining rows keep their old text.
  const size_t rows = std::min(onRaceVehicles.size(), raceStatus.size());
  for (size_t i = 0; i < rows; ++i) {
    SetText(raceStatus[i].playerRankText, onRaceVehicles[i].vehicleID);
    SetText(raceStatus[i].playerNameText, onRaceVehicles[i].vehicleName);
  }
}

// --- police bars ---------------------------------------------------------------

bool UiManager::UpdateCopVision(float distance_) {
  // False also when no mission is selected.
  PoliceChase* chase = RunningChase();
  return chase != nullptr && chase->UpdateCopVision(distance_);
}

bool UiManager::UpdateCopEvade(float distance_) {
  PoliceChase* chase = RunningChase();
  return chase != nullptr && chase->UpdateCopEvade(distance_);
}

void UiManager::ResetToZeroCopEvade() {
  if (PoliceChase* chase = RunningChase()) chase->ResetToZeroCopEvade();
}

void UiManager::ShowCopBars(float copVision, float copEvade) {
  ShowBar(copVisionBar, copVision);
  ShowBar(evadeBar, copEvade);
}

// --- success and failure -------------------------------------------------------

void UiManager::ActiveSuccesPanel(float delay) {
  SetOpenWorldSpecs(PlayerVehicleObject());
  StartTask(SuccessSequence(delay));
}

platform::ResumableTask<> UiManager::SuccessSequence(float delay) {
  // Full speed first, or the wait below would crawl if the clock had been slowed.
  runtime().clock().timeScale = 1.0f;
  // Paid before the wait, so the amount is already in the text when the panel appears.
  SetText(cashPrice, reward_.PayReward(runtime()));

  co_await platform::WaitSeconds(delay);

  platform::log::Info("Success call");
  SetActive(successPanel, true);
  MissionSucceeded(runtime());
  // Sound is stopped only once the panel is up, so it goes on during the delay. The time scale
  // stays at 1.
  PauseAudio(runtime());
  LogPlayEvent(runtime(), PlayEvent::Success);
}

void UiManager::ActiveFailPanel() {
  StartTask(FailSequence());
}

void UiManager::ActiveFailPanel(const std::string& text_) {
  // The text also carries the reason: after its delay FailSequence compares it with kBustedText to
  // recognise an arrest. Without a text object it cannot tell, and treats the failure as an
  // ordinary one.
  SetText(failText, text_);
  ActiveFailPanel();
}

platform::ResumableTask<> UiManager::FailSequence() {
  // The failure events, the panel and the silence all come after this delay.
  co_await platform::WaitSeconds(kFailDelay);

  // An arrest raised its own events before it asked for this panel.
  MissionFailed(runtime(), !failText || failText->text != kBustedText);
  SetActive(failPanel, true);
  PauseAudio(runtime());
  if (Online()) SetActive(loadingForIntersitial, true);
  LogPlayEvent(runtime(), PlayEvent::Fail);
}

// --- what the mission rules put up -------------------------------------------------

const std::vector<std::shared_ptr<platform::Texture>>& UiManager::MoodFaces(Mood mood) const {
  switch (mood) {
    case Mood::Tease:
      return tease;
    case Mood::Sad:
      return sad;
    // Shares the return below the switch, which also gives a value outside the enum a valid list.
    case Mood::Aggressive:
      break;
  }
  return aggressive;
}

void UiManager::ShowPickupNotice(PickupNotice notice, bool shown) {
  // In the order of PickupNotice.
  static constexpr std::array<platform::Ref<platform::GameObject> UiManager::*, 6> kNotices{
      &UiManager::Coins2xImage, &UiManager::Coins4xImage,  &UiManager::Coins6xImage,
      &UiManager::Coins8xImage, &UiManager::Coins10xImage, &UiManager::Coins2xPartical};
  // The enum's value is the index, so a new notice needs its entry at the same position here;
  // otherwise the wrong image is switched or the index runs past the array.
  SetActive(this->*kNotices[static_cast<size_t>(notice)], shown);
}

void UiManager::ShowNitro(float fillAmount) {
  if (nosImageFill) nosImageFill->SetFillAmount(fillAmount);
}

// --- reward multipliers --------------------------------------------------------

void UiManager::DoubleCashOnRewardedAd() {
  // Only names the payout; the money is paid when the video's callback runs it. The other
  // multipliers work the same way.
  OfferMultiplier(&UiManager::DoubleCashPriceOnAd);
}
void UiManager::Cash4XOnRewardedAd() {
  OfferMultiplier(&UiManager::Cash4XPriceOnAd);
}
void UiManager::Cash6XOnRewardedAd() {
  OfferMultiplier(&UiManager::Cash6XPriceOnAd);
}
void UiManager::Cash8XOnRewardedAd() {
  OfferMultiplier(&UiManager::Cash8XPriceOnAd);
}
void UiManager::Cash10XOnRewardedAd() {
  OfferMultiplier(&UiManager::Cash10XPriceOnAd);
}

void UiManager::DoubleCashPriceOnAd() {
  PayMultiplied(2);
}
void UiManager::Cash4XPriceOnAd() {
  PayMultiplied(4);
}
void UiManager::Cash6XPriceOnAd() {
  PayMultiplied(6);
}
void UiManager::Cash8XPriceOnAd() {
  PayMultiplied(8);
}
void UiManager::Cash10XPriceOnAd() {
  PayMultiplied(10);
}

// Takes the payout as a member pointer, so one callback serves every multiplier. Without a
// listener no video is asked for and nothing is paid.
void UiManager::OfferMultiplier(void (UiManager::*payout)()) {
  GlobalEventsListner* listener = GlobalEventsListner::instance();
  if (listener == nullptr) return;
  // The video may end after these screens are gone (a retry comes 8 s later, and the player
  // may leave meanwhile): the payout then has nothing to pay from.
  platform::Ref<UiManager> self = this;
  listener->CallRewardedVideo([self, payout] {
    if (!self) {
      platform::log::Error(
          "A cash multiplier was earned after the game screens closed; nothing paid");
      return;
    }
    (self.get()->*payout)();
  });
}

void UiManager::PayMultiplied(int32_t multiplier) {
  // reward_ works out and pays the amount; the text shows what it returns, in place of the earlier
  // price.
  SetText(cashPrice, reward_.PayMultiplied(multiplier));
}

// --- pause, resume, restart, leave ---------------------------------------------

void UiManager::ActivePausePanel() {
  SetActive(pausePanel, true);
  // The clock keeps a small scale instead of zero, and the sound stops with it. OnResumeButton
  // undoes both.
  SetTimeScaleAndAudio(kPausedTimeScale, true);
  if (Online()) SetActive(loadingForIntersitial, true);
  LogPlayEvent(runtime(), PlayEvent::Pause);
}

void UiManager::OnResumeButton() {
  SetTimeScaleAndAudio(1.0f, false);
  SetActive(pausePanel, false);
  HideMediumBanner();
  LogPlayEvent(runtime(), PlayEvent::Resume);
}

void UiManager::OnDisablePauseFailSuccessPanel() {
  // Restores only the clock and the sound; the panels stay as they are.
  SetTimeScaleAndAudio(1.0f, false);
}

void UiManager::OnRestartLevelButton() {
  RestartMission();
  LogPlayEvent(runtime(), PlayEvent::Restart);
}

void UiManager::RestartGamePlayScene() {
  SetActive(dataLoadingPanel, true);
  RestartFreeDriving();
  LogPlayEvent(runtime(), PlayEvent::FreeDrivingRestart);
}

void UiManager::GoToMainMenu() {
  LeaveForMainMenu();
  HideMediumBanner();
  LogPlayEvent(runtime(), PlayEvent::Home);
}

void UiManager::CallFirebaseEventOnPlayGame() {
  LogPlayEvent(runtime(), PlayEvent::Start);
}

void UiManager::Adcalling() {
  // Offline, the medium banner is left alone too.
  if (!Online()) return;
  SetActive(loadingForIntersitial, true);
  HideMediumBanner();
}

void UiManager::showsmallbannar() {
  ShowSmallBannerAtBottom();
  HideMediumBanner();
}

void UiManager::hidebannar() {
  HideMediumBanner();
}

// --- helpers -------------------------------------------------------------------

// Esc or the controller's Start: pause, resume, or leave the controls screen.
// The key that ended a wait for a new control does nothing more.
void UiManager::OnPauseControl() {
  auto* input = runtime().GetModule<platform::Input>();
  if (input == nullptr) return;
  // The press that sets a new control can still count as a pause press in the tick when listening
  // has just ended. Remembering the previous tick's state lets that press be ignored.
  const bool listened = listenedLastTick_;
  // Updated before any of the early returns that follow, because KeepFocus relies on it too.
  listenedLastTick_ = input->listening().has_value();
  if (listened || listenedLastTick_ || !input->GetActionDown(platform::InputAction::Pause)) return;
  // Tested before the pause panel, so each press goes back one step: the first leaves the controls
  // screen, the next resumes play.
  if (controlsScreen && controlsScreen->isOpen()) {
    controlsScreen->Back();
  } else if (Shown(pausePanel)) {
    // On a success or failure panel neither branch applies, so the key cannot pause or resume
    // there.
    OnResumeButton();
  } else if (!Shown(successPanel) && !Shown(failPanel)) {
    ActivePausePanel();
  }
}

// The panel on top, if any: the one the keyboard and controllers work.
platform::GameObject* UiManager::TopPanel() const {
  const platform::GameObject* controls = controlsScreen ? controlsScreen->panel.get() : nullptr;
  if (controls && controls->activeInHierarchy()) return controlsScreen->panel.get();
  // The order is the priority: failure hides success, and pause goes before the mission panel. The
  // controls screen, tested above, goes before them all.
  for (const auto* panel : {&failPanel, &successPanel, &pausePanel, &missionPanel}) {
    if (Shown(*panel)) return panel->get();
  }
  return nullptr;
}

// While driving nothing has the focus and the steering moves none, so the
// controller's A stays nitro; a panel that comes up takes the focus on its
// first button. A wait for a new control moves no focus either. The touch
// controls work only while the car can be driven.
void UiManager::KeepFocus() {
  platform::GameObject* top = TopPanel();
  // The mission panel is the one panel that leaves the touch controls on.
  if (touchControls) touchControls->SetEnabled(top == nullptr || top == missionPanel.get());
  auto* events = runtime().GetModule<platform::UiEventSystem>();
  if (events == nullptr) return;
  // Set on every tick, before the early return, because a wait for a control can start or end
  // while the same panel stays on top.
  events->sendNavigationEvents = top != nullptr && !listenedLastTick_;
  // Selecting again on each tick would pull the focus back to the first choice whenever the player
  // moved it.
  if (top == focusedPanel_.get()) return;
  focusedPanel_ = top;
  // With no panel the selection is cleared, so no button reacts to the driving keys.
  events->SetSelectedGameObject(top ? FirstChoice(*top) : nullptr);
}

// Sets the clock and the sound in one call so that they cannot drift apart: play uses 1.0 with
// sound, pause uses 0.001 without.
void UiManager::SetTimeScaleAndAudio(float timeScale, bool audioPaused) {
  runtime().clock().timeScale = timeScale;
  if (audioPaused) {
    PauseAudio(runtime());
  } else if (auto* audio = runtime().GetModule<platform::Audio>()) {
    audio->ResumeAll();
  }
}

bool UiManager::Online() const {
  return DeviceOnline(runtime());
}

}  // namespace game
