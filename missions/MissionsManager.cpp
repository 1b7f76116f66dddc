#include "missions/MissionsManager.h"

#include <algorithm>
#include <limits>

#include "ads/GlobleEvents.h"
#include "core/GameManager.h"
#include "core/SessionLookups.h"
#include "missions/ContentRequests.h"
#include "missions/MissionScreens.h"
#include "missions/NPC_Status.h"
#include "platform/core/Runtime.h"
#include "platform/log/Log.h"
#include "platform/tasks/Waits.h"
#include "world/MapScript.h"

namespace game {

namespace {

constexpr float kCopNearDistance = 100.0f;  // a police vehicle this near stops the escape
constexpr float kMoodFaceSeconds = 5.0f;    // the racers' faces hold this long
constexpr float kStartCountdownImageSeconds = 1.0f;
constexpr float kAskForSuccessDelay = 2.0f;

platform::GameObject* LastChild(platform::GameObject* container) {
  if (container == nullptr || container->transform().childCount() == 0) return nullptr;
  const auto& children = container->transform().children();
  return &children.back()->gameObject();
}

void SetAcceptsInput(platform::GameObject* vehicle, bool accepts) {
  if (platform::VehicleController* controller = ControllerOf(vehicle)) {
    controller->acceptsInput = accepts;
  }
}

void SetTopSpeed(platform::GameObject* vehicle, float kmh) {
  platform::VehicleController* controller = ControllerOf(vehicle);
  if (controller == nullptr) return;
  controller->maximumSpeed = kmh;
  controller->InitGears();
}

float DistanceBetween(const platform::GameObject& a, const platform::GameObject& b) {
  return platform::Distance(a.transform().position(), b.transform().position());
}

}  // namespace

void MissionsManager::OnFirstTick() {
  isBusted_ = false;
  isEvaded_ = false;
}

void MissionsManager::StartRaceMission() {
  isRaceMission = true;
  StartCalculatePlayerPosition();
  InvokeGlobal(&GlobleEventsData::onStartRaceMissions);
}

void MissionsManager::StartCalculatePlayerPosition() {
  finishLine_ = LastChild(AiVehicleWaypoints.get());
  activePlayerCar = PlayerVehicleObject();
  calculateRaceResult_ = true;
}

void MissionsManager::FinishCalculeteRacePositions() {
  calculateRaceResult_ = false;
}

void MissionsManager::StartRaceMissionCounter() {
  StartTask(StartCounter(Opponents::Racers));
}

void MissionsManager::StartCopMissionCounter() {
  StartTask(StartCounter(Opponents::Police));
}

platform::ResumableTask<> MissionsManager::StartCounter(Opponents released) {
  SetAcceptsInput(PlayerVehicleObject(), false);
  if (MissionScreens* screens = MissionScreens::current()) {
    // A copy: the images stay referenced even if the screens go meanwhile.
    const std::vector<platform::Ref<platform::Image>> images = screens->CountdownImages();
    for (const auto& image : images) {
      if (image) image->gameObject().SetActive(true);
      co_await platform::WaitSeconds(kStartCountdownImageSeconds);
      if (image) image->gameObject().SetActive(false);
    }
  }
  SetAcceptsInput(PlayerVehicleObject(), true);
  GameManager* session = GameManager::instance();
  if (session == nullptr) co_return;
  if (released == Opponents::Racers) {
    for (const auto& racer : session->racingVehicles)
      SetAcceptsInput(racer->racingVehicle.get(), true);
  } else {
    for (const auto& cop : session->copVehicles) SetAcceptsInput(cop->copVehicle.get(), true);
  }
}

void MissionsManager::StartCopMission() {
  StartCalculateCopCarsDistance();
  if (MissionScreens* screens = MissionScreens::current()) {
    screens->EnableDisableCopStatusPanel(true);
  }
  InvokeGlobal(&GlobleEventsData::onStartCopMissions);
}

void MissionsManager::StartCalculateCopCarsDistance() {
  platform::log::Info("Cop distance Calculation");
  activePlayerCar = PlayerVehicleObject();
  const bool hasPlayer = static_cast<bool>(activePlayerCar);
  isCopMission = hasPlayer;
  calculateState = hasPlayer;
}

void MissionsManager::SetAiVehiclesSpecs() {
  GameManager* session = GameManager::instance();
  if (session == nullptr) return;
  platform::Random& random = runtime().random();
  auto randomTopSpeed = [&] {
    return static_cast<float>(random.RangeInclusive(aiVehiclesSpeed, aiVehiclesSpeed + 9));
  };
  for (const auto& racer : session->racingVehicles)
    SetTopSpeed(racer->racingVehicle.get(), randomTopSpeed());
  for (const auto& cop : session->copVehicles) SetTopSpeed(cop->copVehicle.get(), randomTopSpeed());
}

void MissionsManager::SetPlayerVehicleSpecs() {
  SetTopSpeed(PlayerVehicleObject(), static_cast<float>(playerVehicleSpeed));
}

void MissionsManager::StartNavigation_OnMap() {
  if (!finishLine_) finishLine_ = LastChild(AiVehicleWaypoints.get());
  MapScript* map = MapScript::instance();
  if (map != nullptr && finishLine_) map->StartNavigation(*finishLine_);
}

void MissionsManager::ResetMissionsStuff() {
  isCopMission = false;
  isRaceMission = false;
  if (MapScript* map = MapScript::instance()) map->StopNavigation();
  isBusted_ = false;
  isEvaded_ = false;
  if (MissionScreens* screens = MissionScreens::current()) {
    screens->EnableDisableCheckpointsPanel(false);
    screens->EnableDisableCopStatusPanel(false);
    screens->EnableDisableRaceStatusPanel(false);
  }
}

void MissionsManager::AssignMissionID() {
  if (GameManager* session = GameManager::instance()) session->currentMissionID = missionID;
  if (MissionScreens* screens = MissionScreens::current()) {
    screens->AssignMissionNameInMissionPanel(missionName);
  }
}

void MissionsManager::OnLateTick() {
  if (isCopMission) {
    if (calculateState) StartTask(ChasePass());
  } else if (calculateRaceResult_) {
    RankRace();
  }
}

// --- race ranking ---------------------------------------------------------

void MissionsManager::RankRace() {
  GameManager* session = GameManager::instance();
  if (!finishLine_ || session == nullptr) return;
  const platform::GameObject& finish = *finishLine_;
  for (const auto& racer : session->racingVehicles) {
    platform::GameObject* vehicle = racer->racingVehicle.get();
    if (vehicle == nullptr) {
      onRaceVehicles.clear();
      return;
    }
    onRaceVehicles.push_back({0, DistanceBetween(*vehicle, finish), vehicle, racer->vehicleName});
  }
  platform::GameObject* player = activePlayerCar.get();
  onRaceVehicles.push_back({0, player != nullptr ? DistanceBetween(*player, finish) : 0.0f, player,
                            session->playerName});
  std::sort(
      onRaceVehicles.begin(), onRaceVehicles.end(),
      [](const OnRaceVehicles& a, const OnRaceVehicles& b) { return a.distance < b.distance; });

  if (player != nullptr) ShowRanking(*player);
  onRaceVehicles.clear();
}

// The table is rebuilt once with every rank in place, then each vehicle shows
// its own place. The faces change together and then hold kMoodFaceSeconds of
// game time, however many racers there are.
void MissionsManager::ShowRanking(const platform::GameObject& player) {
  const int32_t entries = static_cast<int32_t>(onRaceVehicles.size());
  for (int32_t i = 0; i < entries; ++i) onRaceVehicles[i].vehicleID = i + 1;
  MissionScreens* screens = MissionScreens::current();
  if (screens != nullptr) screens->UpdateRaceStatus(onRaceVehicles);

  const bool newFaces = changeBehaveDelay <= 0.0f;
  if (newFaces) changeBehaveDelay = kMoodFaceSeconds;
  for (const OnRaceVehicles& entry : onRaceVehicles) {
    if (entry.vehicle.get() == &player) {
      if (screens != nullptr) screens->UpDatePlayerPositionInRace(entry.vehicleID);
      continue;
    }
    NPC_Status* status = entry.vehicle ? entry.vehicle->GetComponent<NPC_Status>() : nullptr;
    if (status == nullptr) continue;
    status->npcRaceData.UpdateNpcStatus(entry.vehicleName, entry.vehicleID);
    if (newFaces && screens != nullptr) ShowMoodFace(*screens, *status, entry.vehicleID, entries);
  }
  changeBehaveDelay -= runtime().clock().deltaTime;
}

void MissionsManager::ShowMoodFace(const MissionScreens& screens, NPC_Status& status, int32_t rank,
                                   int32_t entries) {
  // The leader teases, the second-last is sad, everyone else is aggressive.
  using Mood = MissionScreens::Mood;
  const Mood mood = rank == 1 ? Mood::Tease : rank == entries - 1 ? Mood::Sad : Mood::Aggressive;
  const auto& faces = screens.MoodFaces(mood);
  if (faces.empty()) return;
  const int32_t pick = runtime().random().Range(0, static_cast<int32_t>(faces.size()));
  status.npcRaceData.UpdateNPC_Behaviour(faces[pick]);
}

// --- police chase -----------------------------------------------------------

platform::ResumableTask<> MissionsManager::ChasePass() {
  calculateState = false;
  float nearest = 0.0f;
  GameManager* session = GameManager::instance();
  if (!activePlayerCar || session == nullptr || session->copVehicles.empty()) co_return;

  // Gather, one police vehicle a frame; the list may shrink while we wait.
  for (size_t i = 0; i < session->copVehicles.size(); ++i) {
    platform::GameObject* cop = session->copVehicles[i]->copVehicle.get();
    platform::GameObject* player = activePlayerCar.get();
    if (cop == nullptr || player == nullptr) break;
    minMaxDistance.push_back(DistanceBetween(*player, *cop));
    co_await platform::NextFrame{};
  }

  // Evaluate, one distance a frame.
  for (size_t i = 0; i < minMaxDistance.size(); ++i) {
    nearest = *std::min_element(minMaxDistance.begin(), minMaxDistance.end());
    MissionScreens* screens = MissionScreens::current();
    if (nearest < kCopNearDistance) {
      evadeState = false;
      if (screens != nullptr) screens->ResetToZeroCopEvade();
    } else if (evadeState && screens != nullptr && screens->UpdateCopEvade(minMaxDistance[i]) &&
               !isEvaded_) {
      Evaded();
    }
    co_await platform::NextFrame{};
  }

  MissionScreens* screens = MissionScreens::current();
  if (screens != nullptr && screens->UpdateCopVision(nearest) && !isBusted_) Busted();
  evadeState = true;
  minMaxDistance.clear();
  calculateState = true;
}

void MissionsManager::Evaded() {
  isEvaded_ = true;
  isCopMission = false;
  calculateState = false;
  if (MissionScreens* screens = MissionScreens::current()) {
    screens->EnableDisableCopStatusPanel(false);
    screens->ActiveSuccesPanel(kAskForSuccessDelay);
  }
  if (ContentRequests* content = ContentRequests::current()) content->UnloadAllPoliceVehicles();
  events.onEvadeCop.Invoke();
  InvokeGlobal(&GlobleEventsData::onEvadeCop);
}

void MissionsManager::Busted() {
  isBusted_ = true;
  isCopMission = false;
  calculateState = false;
  if (MissionScreens* screens = MissionScreens::current()) {
    screens->EnableDisableCopStatusPanel(false);
    screens->ActiveFailPanel(MissionScreens::kBustedText);
  }
  events.onBusted.Invoke();
  InvokeGlobal(&GlobleEventsData::onBusted);
}

}  // namespace game
