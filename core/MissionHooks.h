#pragma once
// Steps of the mission rules that the session manager takes. The rules live
// with the missions, above the session manager, and hand their steps in here
// as soon as a mission exists; until then the steps do nothing.

namespace game {

class GameManager;

struct MissionHooks {
  // Completes the running checkpoint run once its checkpoints are in (the
  // success screen follows); true when it did.
  static inline bool (*completeCheckpointRun)(GameManager& session) = nullptr;
};

}  // namespace game
