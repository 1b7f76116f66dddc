#pragma once
// Courses through the town's street grid, driven on the right-hand lane: the
// points where missions put their spawn points, waypoints, finish lines and
// checkpoints.

#include <vector>

#include "platform/core/Math.h"

namespace game::scene {

// The crossing of north-south road i and east-west road j (0..town::kBlocks each).
struct Crossing {
  int i = 0;
  int j = 0;
};

// A point on a leg's right-hand lane, with the heading of the leg.
struct LanePoint {
  platform::Vec3 position{0.0f};
  platform::Vec3 heading{0.0f, 0.0f, 1.0f};  // unit, on the ground
  float yaw() const;                         // degrees, 0 is +Z (north)
};

// From `startAlong` metres past the first crossing, turning at each crossing
// in between, to `endAlong` metres past the second-last crossing. Each leg
// runs along one road: consecutive crossings share i or j.
struct LaneCourse {
  std::vector<Crossing> crossings;  // at least two
  float startAlong = 0.0f;
  float endAlong = 0.0f;

  // `along` metres past crossing `leg` towards crossing `leg` + 1.
  LanePoint OnLeg(int leg, float along) const;
  LanePoint Start() const { return OnLeg(0, startAlong); }
  LanePoint End() const;
  // Where the lanes meet at each crossing the course turns at, in order.
  std::vector<platform::Vec3> Corners() const;
  // Start, corners and end joined by straight lines, in metres.
  float Length() const;
  int legCount() const { return static_cast<int>(crossings.size()) - 1; }
};

// `along` metres past crossing `from` towards crossing `to`, on the right-hand lane.
LanePoint OnRoad(Crossing from, Crossing to, float along);

// Beside `p` on the same road: `across` metres to the right of its heading
// (negative: to the left) and `back` metres behind it.
LanePoint Offset(const LanePoint& p, float across, float back);

}  // namespace game::scene
