/*
 * Runs the extra walkers as tasks beside the main walk. RunSplit starts the one StartSplit asks
 * for, and its SplitWalk steps one object, waits a frame, then checks the limit, the next object
 * and the player again. With 200 objects the walkers cover 0 to 99, 50 to 99 and 100 to 199.
 */
#include "proximity/DistanceCalculator.h"

#include "platform/log/Log.h"
#include "platform/tasks/Waits.h"

namespace game {

void DistanceCalculator::RunSplit(Split split) {
  switch (split) {
    case Split::LeftHalf:
      StartTask(SplitHalfArayLeftSearch());
      break;
    case Split::LeftQuarter2nd:
      StartTask(SplitLeft2nd_QuarterSearch());
      break;
    case Split::RightHalf:
      StartTask(SplitHalfArayRightSearch());
      break;
  }
}

void DistanceCalculator::Report(const char* line) {
  platform::log::Info(line);
}

// Stopped tasks do not reach the line that clears their state, so without this StartSplit would go
// on refusing them.
void DistanceCalculator::WalksStopped() {
  splitLeftHalfState = false;
  splitRightHalfState = false;
  splitLeftQuarter2ndState = false;
}

platform::ResumableTask<> DistanceCalculator::SplitHalfArayLeftSearch() {
  return SplitWalk(Split::LeftHalf, "Splited Left half sate is completed ");
}

platform::ResumableTask<> DistanceCalculator::SplitLeft2nd_QuarterSearch() {
  return SplitWalk(Split::LeftQuarter2nd, "Splited Left Quarter 2nd part sate is completed");
}

platform::ResumableTask<> DistanceCalculator::SplitHalfArayRightSearch() {
  return SplitWalk(Split::RightHalf, "Splited Right half sate is completed");
}

platform::ResumableTask<> DistanceCalculator::SplitWalk(Split split, const char* endMessage) {
  const size_t leftHalfLimit = objects.size() / 2;
  for (size_t k = SplitStart(split); SplitGoesOn(split, k, leftHalfLimit); ++k) {
    Step(k);
    co_await platform::NextFrame();
  }
  // Lets StartSplit start this walker again.
  SplitState(split) = false;
  platform::log::Info(endMessage);
}

}  // namespace game
