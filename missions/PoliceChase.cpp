/*
 * Runs a police chase as passes spread over frames. Start marks the mission as a chase when there
 * is a player vehicle, and Tick launches ChasePass, which clears calculateState while it works and
 * sets it again at its end. A pass gathers distances, feeds them to the escape meter and the
 * nearest one to the sight meter; a full meter leads to Evaded or Busted. PoliceDestroyed is a
 * separate path, on which wrecks win.
 */
#include "missions/PoliceChase.h"

#include <algorithm>

#include "ads/GlobleEvents.h"
#include "core/GameManager.h"
#include "core/SessionLookups.h"
#include "missions/ContentRequests.h"
#include "missions/MissionScreens.h"
#include "missions/MissionsManager.h"
#include "platform/core/Math.h"
#include "platform/core/Runtime.h"
#include "platform/log/Log.h"
#include "platform/tasks/Waits.h"

namespace game {
namespace {

// Full starts at 10 - 0.3 = 9.7, so a meter need not reach its clamp at 10 to count.
bool IsFull(float meter) {
  return meter >= PoliceChase::kMeterMax - PoliceChase::kMeterFullMargin;
}

float Constrained(float meter) {
  return platform::Clamp(meter, 0.0f, PoliceChase::kMeterMax);
}

float DistanceBetween(const platform::GameObject& a, const platform::GameObject& b) {
  return platform::Distance(a.transform().position(), b.transform().position());
}

}  // namespace

void PoliceChase::Start() {
  StartCalculateCopCarsDistance();
  if (MissionScreens* screens = MissionScreens::current()) {
    screens->EnableDisableCopStatusPanel(true);
  }
  // Raised last, so listeners find the chase state set and the panel already requested.
  InvokeGlobal(&GlobleEventsData::onStartCopMissions);
}

void PoliceChase::StartCalculateCopCarsDistance() {
  platform::log::Info("Cop distance Calculation");
  mission_.activePlayerCar = PlayerVehicleObject();
  const bool hasPlayer = static_cast<bool>(mission_.activePlayerCar);
  mission_.isCopMission = hasPlayer;
  calculateState = hasPlayer;
}

void PoliceChase::Tick() {
  if (calculateState) mission_.StartTask(ChasePass());
}

// From 10 to 15 m the meter holds its value. It is fed once a pass with a single frame's time: at
// 1/60 s a near pass adds 0.05, and a far one takes off about 0.017.
bool PoliceChase::UpdateCopVision(float distance_) {
  const float dt = mission_.runtime().clock().deltaTime;
  if (distance_ < kVisionNear) {
    copVision = Constrained(copVision + kVisionRise * dt);
  } else if (distance_ > kVisionFar) {
    copVision = Constrained(copVision - dt);
  }
  ShowMeters();
  return IsFull(copVision);
}

bool PoliceChase::UpdateCopEvade(float distance_) {
  if (distance_ >= kEvadeDistance) {
    // With a scaled fixed step of 0.02 s each call adds 0.04, so about 243 calls fill the meter
    // from zero. Below 300 m it holds; only ResetToZeroCopEvade empties it.
    copEvade =
        Constrained(copEvade + kEvadeRise * mission_.runtime().clock().scaledFixedDeltaTime());
  }
  ShowMeters();
  return IsFull(copEvade);
}

void PoliceChase::ResetToZeroCopEvade() {
  copEvade = 0.0f;
  ShowMeters();
}

void PoliceChase::ResetOutcome() {
  isBusted_ = false;
  isEvaded_ = false;
}

void PoliceChase::ShowMeters() const {
  if (MissionScreens* screens = MissionScreens::current())
    screens->ShowCopBars(copVision, copEvade);
}

// One pass: the distances are gathered one police vehicle a frame, then
// evaluated one a frame; the sight is fed once, with the nearest. The escape
// counts only once a whole pass has gone by with no police vehicle near.
platform::ResumableTask<> PoliceChase::ChasePass() {
  // Cleared before the first wait, or Tick would start a second pass over the same minMaxDistance
  // on the next frame.
  calculateState = false;
  float nearest = 0.0f;
  GameManager* session = GameManager::instance();
  if (!mission_.activePlayerCar || session == nullptr || session->copVehicles.empty()) co_return;

  // The list may shrink while we wait.
  for (size_t i = 0; i < session->copVehicles.size(); ++i) {
    // Both vehicles are fetched anew each round, since either may be released between frames.
    platform::GameObject* cop = session->copVehicles[i]->copVehicle.get();
    platform::GameObject* player = mission_.activePlayerCar.get();
    if (cop == nullptr || player == nullptr) break;
    minMaxDistance.push_back(DistanceBetween(*player, *cop));
    co_await platform::NextFrame{};
  }

  for (size_t i = 0; i < minMaxDistance.size(); ++i) {
    // Distances of 350, 400 and 90 m give a nearest of 90, so every step zeroes the escape. With
    // 350 and 200 m nothing is near, and only the 350 feeds it.
    nearest = *std::min_element(minMaxDistance.begin(), minMaxDistance.end());
    if (nearest < kCopNearDistance) {
      evadeState = false;
      ResetToZeroCopEvade();
    } else if (evadeState && UpdateCopEvade(minMaxDistance[i]) && !isEvaded_) {
      Evaded();
    }
    co_await platform::NextFrame{};
  }

  if (UpdateCopVision(nearest) && !isBusted_) Busted();
  evadeState = true;
  minMaxDistance.clear();
  calculateState = true;
}

MissionScreens* PoliceChase::EndChase() {
  mission_.isCopMission = false;
  calculateState = false;
  MissionScreens* screens = MissionScreens::current();
  if (screens != nullptr) screens->EnableDisableCopStatusPanel(false);
  return screens;
}

void PoliceChase::Evaded() {
  isEvaded_ = true;
  // EndChase clears isCopMission before the police are unloaded, so a PoliceDestroyed call from
  // here on cannot show the success panel again.
  if (MissionScreens* screens = EndChase()) screens->ActiveSuccesPanel(kSuccessPanelDelay);
  if (ContentRequests* content = ContentRequests::current()) content->UnloadAllPoliceVehicles();
  mission_.events.onEvadeCop.Invoke();
  InvokeGlobal(&GlobleEventsData::onEvadeCop);
}

void PoliceChase::Busted() {
  isBusted_ = true;
  if (MissionScreens* screens = EndChase()) screens->ActiveFailPanel(MissionScreens::kBustedText);
  mission_.events.onBusted.Invoke();
  InvokeGlobal(&GlobleEventsData::onBusted);
}

void PoliceChase::PoliceDestroyed() {
  MissionScreens* screens = MissionScreens::current();
  if (screens == nullptr) return;
  // Comes before the chase check, so the screens hear of a wreck even after the chase has ended.
  const int32_t destroyed = screens->UpdateDestroyedCopCars();
  // Only a chase still under way can be won: not one already lost or escaped.
  GameManager* session = GameManager::instance();
  const MissionsManager* chase = session != nullptr ? session->selectedMission_.get() : nullptr;
  if (chase == nullptr || !chase->isCopMission) return;
  if (destroyed == screens->TotalCopCars()) screens->ActiveSuccesPanel(kSuccessPanelDelay);
}

}  // namespace game
