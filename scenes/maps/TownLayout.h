#pragma once
// The street grid of the town map: square blocks between straight two-way
// roads, the map centred on the origin. Missions, traffic and tests place
// things by it.

#include <vector>

#include "platform/core/Math.h"

namespace game::town {

inline constexpr int kBlocks = 8;           // per side
inline constexpr float kBlockSize = 60.0f;  // sidewalk square, m
inline constexpr float kRoadWidth = 14.0f;  // kerb to kerb, m
inline constexpr float kPitch = kBlockSize + kRoadWidth;
inline constexpr float kHalfExtent = (kBlocks * kBlockSize + (kBlocks + 1) * kRoadWidth) * 0.5f;
inline constexpr float kKerbHeight = 0.15f;
inline constexpr float kLaneOffset = kRoadWidth * 0.25f;  // lane centre from the road centre

// Centre line of road i (0..kBlocks) along either axis.
inline float RoadCentre(int i) {
  return -kHalfExtent + kRoadWidth * 0.5f + i * kPitch;
}

// Centre of block (i, j), 0..kBlocks-1 each.
inline platform::Vec3 BlockCentre(int i, int j) {
  return {RoadCentre(i) + kPitch * 0.5f, 0.0f, RoadCentre(j) + kPitch * 0.5f};
}

// Whether a point, seen from above, stands within the sidewalk square of one
// of the blocks (off every road).
bool OnBlock(const platform::Vec3& p);

// The corners of a clockwise loop (seen from above) around the rectangle of
// blocks [i0, i1] x [j0, j1], on the right-hand lane, at road height.
std::vector<platform::Vec3> LoopAround(int i0, int j0, int i1, int j1);

}  // namespace game::town
