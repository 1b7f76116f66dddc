#pragma once
// A sprint race's rules: the live ranking by straight-line distance to the
// finish line, the racers' name tags and mood faces, the route on the
// minimap, and the finish. The race owns its state; its mission holds the
// scene data (waypoints, names) and the flag that says the race runs.

#include <cstdint>
#include <optional>
#include <vector>

#include "missions/OnRaceVehicles.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

namespace game {

class MissionScreens;
class MissionsManager;
class NPC_Status;

class SprintRace {
 public:
  static constexpr float kMoodFaceSeconds = 5.0f;    // the racers' faces hold this long
  static constexpr float kFinishSlowMoSpeed = 1.5f;  // the slow motion that opens the success

  explicit SprintRace(MissionsManager& mission) : mission_(mission) {}
  SprintRace(const SprintRace&) = delete;
  SprintRace& operator=(const SprintRace&) = delete;

  std::vector<OnRaceVehicles> onRaceVehicles;  // this frame's ranking

  // The race runs and ranks; the global race start is raised.
  void Start();
  // Ranks from now on, towards the last waypoint: the finish line.
  void StartCalculatePlayerPosition();
  // Stops the ranking; the last ranks shown stay.
  void StopRanking();
  // The minimap shows the route to the finish line.
  void StartNavigation();
  // Per frame after all ticks, while ranking.
  void Tick();
  // The player reached a finish line. While the race runs, that wins it
  // whatever the rank: the finish slow motion starts (the success screen
  // follows it) and the mission is reset. True when it did.
  bool PlayerCrossedFinish();
  // Called once a frame, after the ranking: settles the place at the finish.
  void EndOfFrame();

  bool calculateRaceResult() const { return calculateRaceResult_; }
  platform::GameObject* finishLine() const { return finishLine_.get(); }
  // The player's place at the finish: as ranked at the end of the frame in
  // which the player reached it. None before.
  std::optional<int32_t> rankAtFinish() const { return rankAtFinish_; }

 private:
  void RankRace();
  void ShowRanking(const platform::GameObject& player);
  void ShowMoodFace(const MissionScreens& screens, NPC_Status& status, int32_t rank,
                    int32_t entries);

  MissionsManager& mission_;
  platform::Ref<platform::GameObject> finishLine_;
  bool calculateRaceResult_ = false;
  float changeBehaveDelay = 0.0f;      // seconds until the racers' mood faces may change
  std::optional<int32_t> playerRank_;  // the place last shown
  std::optional<int32_t> rankAtFinish_;
  bool finishedThisFrame_ = false;
};

}  // namespace game
