/*
 * Sets up the gameplay scene on the first tick. It asks the content loader for the map, and the
 * map's completion picks either the mission whose id matches the session's or free driving. Both
 * routes request the player vehicle; a mission may also start a task that places opponents one
 * after another and then starts the race or cop run. The copied mission id must be in place before
 * the map is requested, and the chosen mission before any opponent task runs. Callbacks and tasks
 * resume in later frames, so they test again that the spawner, session, loader and mission still
 * exist.
 */
#include "content/DataSpawner.h"

#include "ads/GlobleEvents.h"
#include "content/DataLoader.h"
#include "core/GameManager.h"
#include "core/SessionLookups.h"
#include "missions/MissionScreens.h"
#include "missions/MissionsManager.h"
#include "missions/MissionsManagerAssistant.h"
#include "missions/PlayerVehicleStatus.h"
#include "platform/core/Runtime.h"
#include "platform/log/Log.h"
#include "platform/tasks/Waits.h"
#include "platform/vehicle/VehicleAIController.h"
#include "platform/vehicle/VehicleSceneManager.h"

namespace game {

namespace {
constexpr int32_t kGamePlayMapID = 1;
constexpr float kPlayerSpecsDelay = 1.5f;  // real seconds after the player vehicle exists

// A scene that is being left starts no mission and spawns nothing more: its
// content would only be released again, or miss the release walks.
bool SceneBeingLeft() {
  // With no loader the answer is false, so callers that need one test for it separately.
  const DataLoader* loader = DataLoader::instance();
  return loader != nullptr && loader->LeavingScene();
}
}  // namespace

platform::Ref<DataSpawner> DataSpawner::instance_;

void DataSpawner::OnDestroyed() {
  // A newer spawner may already have taken the slot, and its entry must survive this one's end.
  if (instance_.get() == this) instance_.reset();
  Withdraw(*this);
}

void DataSpawner::OnFirstTick() {
  instance_ = this;
  Provide(*this);
  GameManager* session = GameManager::instance();
  if (session == nullptr) return;
  // The test values have to reach the session before its mission id is copied below, or the copy
  // would hold the old id.
  if (missionTestState) {
    session->levelIsLoaded = true;
    session->currentMissionID = testMissionIndex;
  }
  currentMissionID = session->currentMissionID;
  SpawnGameMap();
}

void DataSpawner::SpawnGameMap() {
  DataLoader* loader = DataLoader::instance();
  if (loader == nullptr) {
    platform::log::Error("The gameplay spawner found no content loader; nothing is spawned");
    return;
  }
  platform::LoadHandle map = loader->InstantiateGameMap(kGamePlayMapID);
  // An empty handle means the catalogue has no such map; the loader has already logged that.
  if (!map.IsValid()) return;
  platform::Ref<DataSpawner> self = this;
  map.Completed([self](const platform::LoadHandle&) {
    if (!self || SceneBeingLeft()) return;
    GameManager* session = GameManager::instance();
    if (session != nullptr && !self->allMissionsObjets.empty() && session->levelIsLoaded) {
      self->selectedMission = nullptr;
      for (const auto& mission : self->allMissionsObjets) {
        // Empty entries are passed over and the first match wins: with ids 3, 5, 5 and current id
        // 5, the second entry is chosen.
        if (mission && mission->missionID == self->currentMissionID) {
          self->selectedMission = mission;
          break;
        }
      }
      if (self->selectedMission) self->StartMission(*self->selectedMission);
    } else {
      self->SpawnFreeDriving();
    }
    // Does not wait for the vehicle loads begun above, so listeners can't count on a player
    // vehicle yet.
    self->events.onSpawnGameMap.Invoke();
  });
}

void DataSpawner::StartMission(MissionsManager& mission) {
  GameManager* session = GameManager::instance();
  session->onMissionState = true;
  // Set before the player vehicle is requested, because AfterPlayerVehicle reads it later to
  // choose between mission and open-world specs.
  session->selectedMission_ = &mission;
  mission.events.onMisisonStart.Invoke();
  InvokeGlobal(&GlobleEventsData::onMisisonStart);
  if (mission.playerSpawnPosition) {
    SpawnPlayerVehicle(*mission.playerSpawnPosition);
  } else {
    platform::log::Error("Mission " + std::to_string(mission.missionID) +
                         " has no player spawn point; the player vehicle is not spawned");
  }
  // Opponents don't wait for the player vehicle; both loads may be under way together.
  switch (mission.AiVehicleType) {
    case AiVehicleTypes::CopVehicles:
      StartTask(SpawnCopVehicles());
      break;
    case AiVehicleTypes::RacingVehicles:
      if (mission.AiVehicleWaypoints) mission.AiVehicleWaypoints->SetActive(true);
      StartTask(SpawnAiRacingVehicles());
      break;
    default:  // a checkpoint run: its time limit starts now
      mission.checkpointRun().Start();
      break;
  }
}

void DataSpawner::SpawnFreeDriving() {
  MissionsManagerAssistant* assistant = MissionsManagerAssistant::instance();
  if (assistant == nullptr || !assistant->playerOpenWorldSpawnpoint) {
    platform::log::Error(
        "The gameplay scene has no open-world spawn point; the player vehicle is "
        "not spawned");
    return;
  }
  SpawnPlayerVehicle(*assistant->playerOpenWorldSpawnpoint);
}

void DataSpawner::SpawnPlayerVehicle(const platform::GameObject& spawnPoint) {
  DataLoader* loader = DataLoader::instance();
  GameManager* session = GameManager::instance();
  if (loader == nullptr || session == nullptr) return;
  platform::LoadHandle vehicle =
      loader->InstantiatePlayerVehicle(session->selectedPlayerVehicle->id, spawnPoint.transform());
  if (!vehicle.IsValid()) return;
  platform::Ref<DataSpawner> self = this;
  vehicle.Completed([self](const platform::LoadHandle& done) {
    if (!self) return;
    // The vehicle package learns which car the player drives: its chase camera
    // follows it and police chase it.
    auto* vehicles = self->runtime().GetModule<platform::VehicleSceneManager>();
    platform::VehicleController* controller = ControllerOf(done.Object());
    if (vehicles != nullptr && controller != nullptr) vehicles->RegisterPlayerVehicle(*controller);
    // Started even when no controller was registered, so the specs are still applied.
    self->StartTask(self->AfterPlayerVehicle());
  });
}

platform::ResumableTask<> DataSpawner::AfterPlayerVehicle() {
  GameManager* session = GameManager::instance();
  if (session == nullptr) co_return;
  auto* vehicles = runtime().GetModule<platform::VehicleSceneManager>();
  if (vehicles != nullptr && vehicles->activeMainCamera) {
    session->activeMainCam = vehicles->activeMainCamera;
  }
  co_await platform::WaitRealSeconds(kPlayerSpecsDelay);
  // The pointer fetched before the wait may no longer be valid, so the session is looked up
  // afresh.
  session = GameManager::instance();
  if (session == nullptr) co_return;
  platform::GameObject* player = PlayerVehicleObject();
  // A mission run without its mission (none matched, or it is gone) drives freely.
  if (player != nullptr && session->levelIsLoaded && session->selectedMission_) {
    session->selectedMission_->SetPlayerVehicleSpecs();
  } else {
    SetOpenWorldSpecs(player);
  }
}

// Fills the mission's spawn points in order, one vehicle at a time. True means that every point
// was visited and selectedMission still exists, which lets the callers use it without a test.
// False covers no mission, no spawn points, no loader or catalogue, and a scene being left.
platform::ResumableTask<bool> DataSpawner::SpawnOpponents(Opponents kind) {
  DataLoader* loader = DataLoader::instance();
  if (!selectedMission || selectedMission->aiVehiclesSpawnPosition.empty() || loader == nullptr ||
      !loader->dataManager) {
    co_return false;
  }
  const SpawningData& catalogue = loader->dataManager->spawningData;
  // Taken by value before the first wait, so the loop never touches the catalogue reference after
  // the loader could have gone.
  const int32_t total =
      static_cast<int32_t>(kind == Opponents::Racers ? catalogue.AI_RacingVehicles.size()
                                                     : catalogue.AI_CopVehicles.size());
  int32_t vehicleIndex = 0;
  // A copy: scene callbacks may edit the mission's list while we wait.
  const std::vector<platform::Ref<platform::GameObject>> spawnPoints =
      selectedMission->aiVehiclesSpawnPosition;
  const platform::Ref<platform::GameObject> waypoints = selectedMission->AiVehicleWaypoints;
  for (const auto& spawnPoint : spawnPoints) {
    // The previous pass suspended, so both the loader and the scene state may have changed.
    loader = DataLoader::instance();
    if (loader == nullptr || SceneBeingLeft()) co_return false;
    if (!spawnPoint) {
      platform::log::Error("Mission " + std::to_string(currentMissionID) +
                           " has a missing opponent spawn point; it is skipped");
      // The index stays put, so the next valid point gets the vehicle this one would have had.
      continue;
    }
    platform::LoadHandle opponent;
    if (kind == Opponents::Racers) {
      opponent = loader->InstantiateAiRacingVehicle(vehicleIndex, spawnPoint->transform());
      if (opponent.IsValid() && waypoints) {
        // The waypoints are captured by value, so this step works without the spawner.
        opponent.Completed([waypoints](const platform::LoadHandle& done) {
          platform::GameObject* racer = done.Object();
          auto* ai =
              racer ? racer->GetComponentInChildren<platform::VehicleAIController>(true) : nullptr;
          if (ai != nullptr && waypoints) ai->waypointContainer = waypoints;
        });
      }
    } else {
      opponent = loader->instantiateAiPoliceVehicle(vehicleIndex, spawnPoint->transform());
    }
    co_await opponent;
    // Wraps round when there are more points than vehicles: 3 vehicles over 5 points give 0, 1, 2,
    // 0, 1.
    vehicleIndex = vehicleIndex + 1 < total ? vehicleIndex + 1 : 0;
    if (kind == Opponents::Police) platform::log::Info("Cops Spawn");
    co_await platform::NextFrame{};
  }
  // Tested once more because the last wait came after the last check in the loop.
  co_return selectedMission && !SceneBeingLeft();
}

platform::ResumableTask<> DataSpawner::SpawnAiRacingVehicles() {
  // Awaited into a local: g++ 12 miscompiles a co_await inside a condition.
  const bool spawned = co_await SpawnOpponents(Opponents::Racers);
  if (!spawned) co_return;
  // No wait lies between the check above and these calls, so the mission is used directly.
  selectedMission->StartRaceMissionCounter();
  selectedMission->StartRaceMission();
  selectedMission->StartNavigation_OnMap();
  selectedMission->SetAiVehiclesSpecs();
  if (MissionScreens* screens = MissionScreens::current()) {
    screens->EnableDisableRaceStatusPanel(true);
  }
  events.onSpawnAllRacingVehicles.Invoke();
}

platform::ResumableTask<> DataSpawner::SpawnCopVehicles() {
  const bool spawned = co_await SpawnOpponents(Opponents::Police);
  if (!spawned) co_return;
  // Listeners hear this before the cop mission starts, whereas the racing event comes after its
  // mission has started.
  events.onSpawnAllCopVehicles.Invoke();
  selectedMission->StartCopMissionCounter();
  selectedMission->StartCopMission();
  selectedMission->SetAiVehiclesSpecs();
}

}  // namespace game
