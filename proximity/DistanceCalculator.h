#pragma once
// Keeps a list of scene objects on only while they are near the player
// vehicle. Its extra walkers over the halves and the second quarter of a long
// list each walk one object a frame beside the main walk, and can start again
// once they end, so up to four objects are refreshed a frame.

#include "platform/tasks/ResumableTask.h"
#include "proximity/ProximityActivation.h"

namespace game {

class DistanceCalculator : public ProximityActivation {
 protected:
  // Set even when the vehicle is missing.
  void TakePlayer(const platform::Ref<platform::GameObject>& vehicle) override { player = vehicle; }
  void RunSplit(Split split) override;
  void Report(const char* line) override;
  void WalksStopped() override;

 private:
  platform::ResumableTask<> SplitHalfArayLeftSearch();
  platform::ResumableTask<> SplitLeft2nd_QuarterSearch();
  platform::ResumableTask<> SplitHalfArayRightSearch();
  // One object a frame; on its end it clears its state and says so.
  platform::ResumableTask<> SplitWalk(Split split, const char* endMessage);
};

}  // namespace game
