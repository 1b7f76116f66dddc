#include "scenes/maps/TownLayout.h"

namespace game::town {

std::vector<platform::Vec3> LoopAround(int i0, int j0, int i1, int j1) {
  // Driving clockwise round the blocks keeps them on the right, so the
  // right-hand lane is the inner one.
  const float west = RoadCentre(i0) + kLaneOffset;
  const float east = RoadCentre(i1 + 1) - kLaneOffset;
  const float south = RoadCentre(j0) + kLaneOffset;
  const float north = RoadCentre(j1 + 1) - kLaneOffset;
  return {{west, 0.0f, south}, {west, 0.0f, north}, {east, 0.0f, north}, {east, 0.0f, south}};
}

}  // namespace game::town
