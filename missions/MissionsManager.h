#pragma once
// One mission of the gameplay scene: a sprint race, a police chase or a
// checkpoint run. The gameplay spawner activates the one whose id the session
// asks for; from then on this component runs its rules: the start countdown,
// the speed limits, the live race ranking and the police chase.

#include <cstdint>
#include <string>
#include <vector>

#include "core/CatalogueEnums.h"
#include "core/MissionEvents.h"
#include "missions/OnRaceVehicles.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/tasks/ResumableTask.h"

namespace game {

class MissionScreens;
class NPC_Status;

class MissionsManager : public platform::Component {
 public:
  std::string missionName = "Mission Name";
  int32_t missionID = 0;  // equals the menu's level id
  platform::Ref<platform::GameObject> playerSpawnPosition;
  // The racers' waypoint container; its last child is the finish line.
  platform::Ref<platform::GameObject> AiVehicleWaypoints;
  float timeInSeconds = 300.0f;  // a checkpoint run's time limit
  int32_t requiredCheckpoints = 0;
  AiVehicleTypes AiVehicleType = AiVehicleTypes::RacingVehicles;
  int32_t playerVehicleSpeed = 140;  // km/h
  int32_t aiVehiclesSpeed = 150;     // km/h, base of the opponents' random top speeds
  std::vector<platform::Ref<platform::GameObject>> aiVehiclesSpawnPosition;
  std::vector<OnRaceVehicles> onRaceVehicles;  // this frame's ranking
  MissionEvents events;
  bool isRaceMission = false;
  bool isCopMission = false;

  void StartRaceMission();
  void StartCalculatePlayerPosition();
  void FinishCalculeteRacePositions();
  void StartRaceMissionCounter();
  void StartCopMissionCounter();
  void StartCopMission();
  void StartCalculateCopCarsDistance();
  void SetAiVehiclesSpecs();
  void SetPlayerVehicleSpecs();
  void StartNavigation_OnMap();
  void ResetMissionsStuff();
  void AssignMissionID();

  // Read by the finish and checkpoint reactions and by tests.
  bool calculateRaceResult() const { return calculateRaceResult_; }
  void StopRaceResult() { calculateRaceResult_ = false; }
  bool isBusted() const { return isBusted_; }
  bool isEvaded() const { return isEvaded_; }
  platform::GameObject* finishLine() const { return finishLine_.get(); }

  void OnFirstTick() override;
  void OnLateTick() override;

 private:
  enum class Opponents { Racers, Police };
  platform::ResumableTask<> StartCounter(Opponents released);
  void RankRace();
  void ShowRanking(const platform::GameObject& player);
  void ShowMoodFace(const MissionScreens& screens, NPC_Status& status, int32_t rank,
                    int32_t entries);
  platform::ResumableTask<> ChasePass();
  void Evaded();
  void Busted();

  std::vector<float> minMaxDistance;  // player-to-police distances of this chase pass
  platform::Ref<platform::GameObject> activePlayerCar;
  platform::Ref<platform::GameObject> finishLine_;
  bool calculateRaceResult_ = false;
  bool calculateState = false;
  bool evadeState = false;
  bool isBusted_ = false;
  bool isEvaded_ = false;
  float changeBehaveDelay = 0.0f;  // seconds until the racers' mood faces may change
};

// The named mission kinds of the scene: missions with nothing added.
class LevelCheckPoints : public MissionsManager {};
class LevelPoliceChase : public MissionsManager {};
class Level_1SprintRace : public MissionsManager {};
class Level_2SprintRace : public MissionsManager {};

}  // namespace game
