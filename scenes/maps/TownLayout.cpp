#include "scenes/maps/TownLayout.h"

#include <cmath>

namespace game::town {

bool OnBlock(const platform::Vec3& p) {
  const float half = kBlockSize * 0.5f;
  for (int i = 0; i < kBlocks; ++i) {
    for (int j = 0; j < kBlocks; ++j) {
      const platform::Vec3 c = BlockCentre(i, j);
      if (std::abs(p.x - c.x) < half && std::abs(p.z - c.z) < half) return true;
    }
  }
  return false;
}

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
