#pragma once
// Keeps a list of scene objects on only while they are near the player
// vehicle, like DistanceCalculator, but its extra walkers run through their
// part of a long list at once and only once: a single heavy refresh early on,
// then the main walk alone. It logs nothing.

#include "proximity/ProximityActivation.h"

namespace game {

class PlayerVision : public ProximityActivation {
 protected:
  // Kept as it was when the vehicle is missing.
  void TakePlayer(const platform::Ref<platform::GameObject>& vehicle) override {
    if (vehicle) player = vehicle;
  }
  void RunSplit(Split split) override;

 private:
  void SplitHalfArayLeftSearch() { SplitWalk(Split::LeftHalf); }
  void SplitLeft2nd_QuarterSearch() { SplitWalk(Split::LeftQuarter2nd); }
  void SplitHalfArayRightSearch() { SplitWalk(Split::RightHalf); }
  void SplitWalk(Split split);
};

}  // namespace game
