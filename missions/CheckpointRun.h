#pragma once
// A checkpoint run's rules. It starts with its status on screen and its
// clock, the scene's mission timer counting down the time limit; the player
// collects checkpoints by driving through them; the run is complete once the
// required number is in, and fails when the clock runs out first. The
// checkpoints collected are the session's list, which outlives the scene;
// every step taken with it is here.

#include <cstdint>

#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

namespace game {

class CustomTimer;
class GameManager;
class MissionsManager;

class CheckpointRun {
 public:
  static constexpr float kMinimumTimeLimit = 1.0f;  // a limit this short marks no checkpoint run
  static constexpr float kSuccessPanelDelay = 2.0f;
  static constexpr float kResetCheckpointsDelay = 1.5f;  // then the checkpoints come back
  static constexpr const char* kTimeUpText = "时间到了";

  explicit CheckpointRun(MissionsManager& mission) : mission_(mission) {}
  CheckpointRun(const CheckpointRun&) = delete;
  CheckpointRun& operator=(const CheckpointRun&) = delete;

  // The run's checkpoints (scene data); the ones left go when the time is up.
  platform::Ref<platform::GameObject> checkpoints;

  // The checkpoint panel and count show; the clock counts down the time limit.
  void Start();
  // The outcome showed: the clock stops.
  void Ended();

  // The player drove through a checkpoint, in a run or not: it goes and is
  // listed; in a run it counts and may complete it.
  static void Collect(platform::GameObject& checkpoint);
  // Completes the running checkpoint run once its checkpoints are in: the
  // success screen follows, the panel goes, and 1.5 s later the session
  // brings the checkpoints back. True when it did. The session manager's
  // CheckMissionStatus takes this step.
  static bool CompleteRunning(GameManager& session);
  // The clock ran out: a run still under way fails, and what is left of it
  // cannot be collected any more.
  static void TimeIsUp();
  // Every run, and free driving, starts from no collected checkpoints.
  static void ClearCollected();

 private:
  bool Complete(GameManager& session);

  MissionsManager& mission_;
  platform::Ref<CustomTimer> clock_;  // the timer this run started
};

}  // namespace game
