#pragma once
// One mission of the gameplay scene: a sprint race, a police chase or a
// checkpoint run. The gameplay spawner activates the one whose id the session
// asks for; from then on this component runs it. The start countdown, the
// speed limits and the reset are common to every kind; each kind's rules live
// in its own part (SprintRace, PoliceChase, CheckpointRun), which owns that
// kind's state. Which kind is played is the mission's AiVehicleType, not its
// class.

#include <cstdint>
#include <string>
#include <vector>

#include "core/CatalogueEnums.h"
#include "core/MissionEvents.h"
#include "missions/CheckpointRun.h"
#include "missions/MissionResult.h"
#include "missions/PoliceChase.h"
#include "missions/SprintRace.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/tasks/ResumableTask.h"

namespace game {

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
  MissionEvents events;
  bool isRaceMission = false;  // the race runs
  bool isCopMission = false;   // the chase runs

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

  SprintRace& race() { return race_; }
  const SprintRace& race() const { return race_; }
  PoliceChase& chase() { return chase_; }
  const PoliceChase& chase() const { return chase_; }
  CheckpointRun& checkpointRun() { return checkpointRun_; }

  // The outcome as the screens showed it (at `seconds` of game time); the first one stays.
  void Ended(MissionOutcome outcome, double seconds);
  // What this mission came to so far.
  MissionResult result() const;

  void OnCreated() override;
  void OnFirstTick() override;
  void OnLateTick() override;

 private:
  // The kinds share the player vehicle the running one started with.
  friend class SprintRace;
  friend class PoliceChase;

  enum class Opponents { Racers, Police };
  platform::ResumableTask<> StartCounter(Opponents released);

  platform::Ref<platform::GameObject> activePlayerCar;
  SprintRace race_{*this};
  PoliceChase chase_{*this};
  CheckpointRun checkpointRun_{*this};
  MissionResult result_;
};

// The named mission kinds of the scene: missions with nothing added.
class LevelCheckPoints : public MissionsManager {};
class LevelPoliceChase : public MissionsManager {};
class Level_1SprintRace : public MissionsManager {};
class Level_2SprintRace : public MissionsManager {};

}  // namespace game
