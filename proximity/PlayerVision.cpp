/*
 * Runs each extra walk to its end within the RunSplit call and leaves its state set, so StartSplit
 * turns down later requests.
 */
#include "proximity/PlayerVision.h"

namespace game {

void PlayerVision::RunSplit(Split split) {
  switch (split) {
    case Split::LeftHalf:
      SplitHalfArayLeftSearch();
      break;
    case Split::LeftQuarter2nd:
      SplitLeft2nd_QuarterSearch();
      break;
    case Split::RightHalf:
      SplitHalfArayRightSearch();
      break;
  }
}

void PlayerVision::SplitWalk(Split split) {
  const size_t leftHalfLimit = objects.size() / 2;
  size_t k = SplitStart(split);
  // With 100 objects the right half is 50 to 99.
  for (; SplitGoesOn(split, k, leftHalfLimit); ++k) Step(k);
}

}  // namespace game
