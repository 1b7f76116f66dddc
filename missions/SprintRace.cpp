/*
 * Ranks the racers and the player of a sprint race by distance to the last waypoint and shows the
 * places on screen and on the racers. Start turns the race on and fixes the finish line and the
 * player's car; a Tick then builds the list, sorts it, shows it and empties it again.
 * PlayerCrossedFinish takes the place last shown, which a ranking later in the same frame
 * replaces, so EndOfFrame must come after that ranking.
 */
#include "missions/SprintRace.h"

#include <algorithm>

#include "ads/GlobleEvents.h"
#include "core/GameManager.h"
#include "core/SessionLookups.h"
#include "missions/MissionScreens.h"
#include "missions/MissionsManager.h"
#include "missions/NPC_Status.h"
#include "missions/SlowmoController.h"
#include "platform/core/Runtime.h"
#include "world/MapScript.h"

namespace game {
namespace {

platform::GameObject* LastChild(platform::GameObject* container) {
  if (container == nullptr || container->transform().childCount() == 0) return nullptr;
  const auto& children = container->transform().children();
  return &children.back()->gameObject();
}

float DistanceBetween(const platform::GameObject& a, const platform::GameObject& b) {
  return platform::Distance(a.transform().position(), b.transform().position());
}

}  // namespace

void SprintRace::Start() {
  mission_.isRaceMission = true;
  StartCalculatePlayerPosition();
  InvokeGlobal(&GlobleEventsData::onStartRaceMissions);
}

void SprintRace::StartCalculatePlayerPosition() {
  // Without waypoints this is null, and RankRace then does nothing.
  finishLine_ = LastChild(mission_.AiVehicleWaypoints.get());
  mission_.activePlayerCar = PlayerVehicleObject();
  calculateRaceResult_ = true;
}

void SprintRace::StopRanking() {
  calculateRaceResult_ = false;
}

void SprintRace::StartNavigation() {
  // The route may be asked for before the ranking has started, so the finish line is looked up
  // here if needed.
  if (!finishLine_) finishLine_ = LastChild(mission_.AiVehicleWaypoints.get());
  MapScript* map = MapScript::instance();
  if (map != nullptr && finishLine_) map->StartNavigation(*finishLine_);
}

bool SprintRace::PlayerCrossedFinish() {
  if (!mission_.isRaceMission) return false;
  if (SlowmoController* slowmo = SlowmoController::instance()) {
    slowmo->StartSlowMoComplete(kFinishSlowMoSpeed);
  }
  mission_.ResetMissionsStuff();
  // A provisional place; it stays if no ranking follows in this frame.
  rankAtFinish_ = playerRank_;
  finishedThisFrame_ = true;
  return true;
}

void SprintRace::EndOfFrame() {
  finishedThisFrame_ = false;
}

void SprintRace::Tick() {
  RankRace();
}

void SprintRace::RankRace() {
  GameManager* session = GameManager::instance();
  if (!finishLine_ || session == nullptr) return;
  const platform::GameObject& finish = *finishLine_;
  for (const auto& racer : session->racingVehicles) {
    platform::GameObject* vehicle = racer->racingVehicle.get();
    if (vehicle == nullptr) {
      // One racer without a vehicle gives up the ranking for this frame. The entries added so far
      // must go, or the next frame would list them again.
      onRaceVehicles.clear();
      return;
    }
    onRaceVehicles.push_back({0, DistanceBetween(*vehicle, finish), vehicle, racer->vehicleName});
  }
  platform::GameObject* player = mission_.activePlayerCar.get();
  // A missing player enters with distance 0, but the list is then dropped unshown.
  onRaceVehicles.push_back({0, player != nullptr ? DistanceBetween(*player, finish) : 0.0f, player,
                            session->ShownPlayerName()});
  std::sort(
      onRaceVehicles.begin(), onRaceVehicles.end(),
      [](const OnRaceVehicles& a, const OnRaceVehicles& b) { return a.distance < b.distance; });

  if (player != nullptr) ShowRanking(*player);
  onRaceVehicles.clear();
}

// The table is rebuilt once with every rank in place, then each vehicle shows
// its own place. The faces change together and then hold kMoodFaceSeconds of
// game time, however many racers there are.
void SprintRace::ShowRanking(const platform::GameObject& player) {
  const int32_t entries = static_cast<int32_t>(onRaceVehicles.size());
  for (int32_t i = 0; i < entries; ++i) onRaceVehicles[i].vehicleID = i + 1;
  MissionScreens* screens = MissionScreens::current();
  if (screens != nullptr) screens->UpdateRaceStatus(onRaceVehicles);

  // Decided once before the loop: the delay is set again right after, so a test inside the loop
  // would let no racer change.
  const bool newFaces = changeBehaveDelay <= 0.0f;
  if (newFaces) changeBehaveDelay = kMoodFaceSeconds;
  for (const OnRaceVehicles& entry : onRaceVehicles) {
    if (entry.vehicle.get() == &player) {
      playerRank_ = entry.vehicleID;
      // The player finished earlier in this frame, so this fresher ranking settles the place: last
      // shown 2nd but now nearest gives 1.
      if (finishedThisFrame_) rankAtFinish_ = playerRank_;
      if (screens != nullptr) screens->UpDatePlayerPositionInRace(entry.vehicleID);
      continue;
    }
    NPC_Status* status = entry.vehicle ? entry.vehicle->GetComponent<NPC_Status>() : nullptr;
    if (status == nullptr) continue;
    status->npcRaceData.UpdateNpcStatus(entry.vehicleName, entry.vehicleID);
    if (newFaces && screens != nullptr) ShowMoodFace(*screens, *status, entry.vehicleID, entries);
  }
  changeBehaveDelay -= mission_.runtime().clock().deltaTime;
}

void SprintRace::ShowMoodFace(const MissionScreens& screens, NPC_Status& status, int32_t rank,
                              int32_t entries) {
  // The leader teases, the second-last is sad, everyone else is aggressive.
  using Mood = MissionScreens::Mood;
  // The first test wins. Of 4 entries rank 1 teases, 3 is sad, 2 and 4 are aggressive; of 2
  // entries rank 1 still teases, though it is also second-last.
  const Mood mood = rank == 1 ? Mood::Tease : rank == entries - 1 ? Mood::Sad : Mood::Aggressive;
  const auto& faces = screens.MoodFaces(mood);
  // No faces for this mood: the racer keeps the one it has.
  if (faces.empty()) return;
  const int32_t pick = mission_.runtime().random().Range(0, static_cast<int32_t>(faces.size()));
  status.npcRaceData.UpdateNPC_Behaviour(faces[pick]);
}

}  // namespace game
