#pragma once
// Fills the gameplay scene when it opens: the map, then either the mission the
// session asks for (player vehicle, opponents one by one, the mission's start)
// or free driving from the open-world start point.

#include <cstdint>
#include <vector>

#include "missions/SceneMissions.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/events/SceneEvent.h"
#include "platform/tasks/ResumableTask.h"

namespace game {

class MissionsManager;

struct DataSpawnerEvents {
  platform::SceneEvent<> onSpawnAllCopVehicles;
  platform::SceneEvent<> onSpawnAllRacingVehicles;
  platform::SceneEvent<> onSpawnGameMap;
};

class DataSpawner : public platform::Component, public SceneMissions {
 public:
  static DataSpawner* instance() { return instance_.get(); }

  std::vector<platform::Ref<MissionsManager>> allMissionsObjets;
  platform::Ref<MissionsManager> selectedMission;
  int32_t currentMissionID = 0;
  bool missionTestState = false;  // always play testMissionIndex
  int32_t testMissionIndex = 0;
  DataSpawnerEvents events;

  void SpawnGameMap();
  void SpawnPlayerVehicle(const platform::GameObject& spawnPoint);
  platform::ResumableTask<> SpawnAiRacingVehicles();
  platform::ResumableTask<> SpawnCopVehicles();

  const std::vector<platform::Ref<MissionsManager>>& AllMissions() const override {
    return allMissionsObjets;
  }

  void OnFirstTick() override;
  void OnDestroyed() override;

 private:
  void StartMission(MissionsManager& mission);
  void SpawnFreeDriving();
  platform::ResumableTask<> AfterPlayerVehicle();
  // Spawns one opponent per spawn point of the selected mission, one after the
  // other; false when the mission has none (or is gone) and nothing may follow.
  enum class Opponents { Racers, Police };
  platform::ResumableTask<bool> SpawnOpponents(Opponents kind);

  static platform::Ref<DataSpawner> instance_;
};

}  // namespace game
