#pragma once
// A police chase's rules. Passes over the police vehicles, one at a time,
// feed two meters: the police's sight of the player (full: arrested) and the
// escape (full: escaped, the police released). Each happens at most once.
// Wrecking every police vehicle wins too. The chase owns its state, the two
// meters among it; the screens' police bars mirror the meters.

#include <vector>

#include "platform/tasks/ResumableTask.h"

namespace game {

class MissionScreens;
class MissionsManager;

class PoliceChase {
 public:
  // Both meters run from 0 to kMeterMax and read full within kMeterFullMargin of it.
  static constexpr float kMeterMax = 10.0f;
  static constexpr float kMeterFullMargin = 0.3f;
  static constexpr float kVisionNear = 10.0f;      // m: closer, the police see the player
  static constexpr float kVisionFar = 15.0f;       // m: farther, they lose sight
  static constexpr float kVisionRise = 3.0f;       // x the frame time
  static constexpr float kEvadeDistance = 300.0f;  // m
  static constexpr float kEvadeRise = 2.0f;        // x the fixed step in game time
  static constexpr float kCopNearDistance =
      100.0f;  // m: a police vehicle this near stops the escape
  static constexpr float kSuccessPanelDelay = 2.0f;

  explicit PoliceChase(MissionsManager& mission) : mission_(mission) {}
  PoliceChase(const PoliceChase&) = delete;
  PoliceChase& operator=(const PoliceChase&) = delete;

  float copVision = 0.0f;  // the police's sight of the player
  float copEvade = 0.0f;   // the escape

  // The chase runs, its status shows, the global chase start is raised.
  void Start();
  // Passes run from now on while there is a player vehicle.
  void StartCalculateCopCarsDistance();
  // Per frame after all ticks, while the chase runs: a new pass when none is under way.
  void Tick();
  // The meters' rules; each returns whether the meter is full.
  bool UpdateCopVision(float distance_);
  bool UpdateCopEvade(float distance_);
  void ResetToZeroCopEvade();
  // Arrest and escape may happen again.
  void ResetOutcome();
  // A police vehicle was wrecked and released: the last one wins a chase still under way.
  static void PoliceDestroyed();

  bool isBusted() const { return isBusted_; }
  bool isEvaded() const { return isEvaded_; }

 private:
  platform::ResumableTask<> ChasePass();
  // Arrest or escape: no more passes, the status goes; the screens, if any.
  MissionScreens* EndChase();
  void Evaded();
  void Busted();
  void ShowMeters() const;

  MissionsManager& mission_;
  std::vector<float> minMaxDistance;  // player-to-police distances of this pass
  bool calculateState = false;        // a new pass may start
  bool evadeState = false;            // the last pass ended: the escape counts
  bool isBusted_ = false;
  bool isEvaded_ = false;
};

}  // namespace game
