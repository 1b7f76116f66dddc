#pragma once
// The session manager: the one object that lives through the whole run, across scene
// changes. It keeps the cash and gold accounts in step with the save store and carries what
// the menu chose (level, vehicle, name, mode) and what the gameplay scene spawned.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/SpawnedRecords.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/tasks/ResumableTask.h"

namespace game {

// The session only holds the running mission; its rules live above, in missions/.
class MissionsManager;

class GameManager : public platform::Component {
 public:
  // Accounts at or below zero are raised to these whenever a session manager is created.
  static constexpr int32_t kStartingCash = 500;
  static constexpr int32_t kStartingGold = 5;

  // The live session manager. While the game runs and none is live, one is created on a new
  // "GameManager" object, so any scene can start the session. Null during teardown, and inside
  // a build scope until the scope ends (the new one registers when it wakes).
  static GameManager* instance();

  // The mission now played; set by the gameplay spawner, empty in the menu and free driving.
  platform::Ref<MissionsManager> selectedMission_;
  // The object of the camera that renders play. An object for now: the camera component
  // arrives with the cameras.
  platform::Ref<platform::GameObject> activeMainCam;
  std::string playerName;
  // The name the menu stores for a blank entry.
  static constexpr char kDefaultPlayerName[] = "Player01";
  // The name shown for the player: playerName, or kDefaultPlayerName while that is blank.
  std::string ShownPlayerName() const;
  // The vehicle the player drives: the garage's choice in the menu, the spawned vehicle's
  // record in play (the same record object as its entry in playerVehicles).
  std::shared_ptr<PlayerVehicles> selectedPlayerVehicle = std::make_shared<PlayerVehicles>();
  std::vector<platform::Ref<platform::GameObject>> environments;  // loaded map instances
  std::vector<std::shared_ptr<PlayerVehicles>> playerVehicles;
  std::vector<std::shared_ptr<AiRacingVehicles>> racingVehicles;
  std::vector<std::shared_ptr<AiCopVehicles>> copVehicles;
  // Checkpoints driven through in the current checkpoint mission, in order of collection.
  std::vector<platform::Ref<platform::GameObject>> collectedCheckpoints;
  bool onMissionState = false;   // a mission is running
  int32_t highScore = 0;         // copy of stored "Score"
  int32_t gold = 0;              // copy of stored "Gold"
  int32_t cash = 0;              // copy of stored "Cash"
  int32_t currentMissionID = 0;  // the level to play
  bool levelIsLoaded = false;    // true: play a mission; false: free driving

  // Stores the chosen level's id and returns it as read back.
  int32_t UpdateCurrentLvl(int32_t lvlNum);
  int32_t UpdateCashAccount();  // cash <- stored "Cash"
  int32_t UpdateGoldAccount();  // gold <- stored "Gold"
  // The amount is not checked: a negative credit lowers the account. Both accounts stop at
  // the 32-bit limits. Cash changes refresh the displays; gold changes do not.
  int32_t CreditCashAccount(int32_t _cash);
  // False, changing nothing, when the account holds less than the amount.
  bool DebitCashAccount(int32_t _cash);
  int32_t CreditGoldAccount(int32_t _gold);
  bool DebitGoldAccount(int32_t _gold);
  // Refreshes every active cash and gold display; a display that fails is logged and skipped.
  void TryToRefreshRecord();
  // A first score is kept as it is; a later one above the kept total is added to it; a
  // smaller or equal one leaves it alone. Returns the kept total.
  int32_t UpdateHighestScore(int32_t _score);
  // Completes the running checkpoint mission when enough checkpoints are in: the success
  // screen follows, the checkpoint panel goes, and the list is reset 1.5 s later. True when
  // it completed the mission. The checkpoint rules live with the missions (MissionHooks).
  bool CheckMissionStatus();
  // Activates the collected checkpoints again, one a frame, then empties the list.
  platform::ResumableTask<> ResetCheckpointsList();

  void OnCreated() override;
  void OnFirstTick() override;
  void OnDestroyed() override;

 private:
  // A Ref, so even a teardown that skipped OnDestroyed could not leave it dangling.
  static platform::Ref<GameManager> instance_;
};

}  // namespace game
