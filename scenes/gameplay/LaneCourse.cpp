#include "scenes/gameplay/LaneCourse.h"

#include <cmath>
#include <numbers>

#include "scenes/maps/TownLayout.h"

namespace game::scene {
namespace {

using platform::Vec3;

Vec3 Centre(Crossing c) {
  return {town::RoadCentre(c.i), 0.0f, town::RoadCentre(c.j)};
}

Vec3 Heading(Crossing from, Crossing to) {
  return platform::Normalized(Centre(to) - Centre(from));
}

// On the ground, facing +Z the right is +X.
Vec3 RightOf(const Vec3& heading) {
  return {heading.z, 0.0f, -heading.x};
}

}  // namespace

float LanePoint::yaw() const {
  return std::atan2(heading.x, heading.z) * 180.0f / std::numbers::pi_v<float>;
}

LanePoint OnRoad(Crossing from, Crossing to, float along) {
  const Vec3 heading = Heading(from, to);
  return {Centre(from) + heading * along + RightOf(heading) * town::kLaneOffset, heading};
}

LanePoint LaneCourse::OnLeg(int leg, float along) const {
  return OnRoad(crossings[static_cast<size_t>(leg)], crossings[static_cast<size_t>(leg) + 1],
                along);
}

LanePoint LaneCourse::End() const {
  return OnLeg(legCount() - 1, endAlong);
}

std::vector<Vec3> LaneCourse::Corners() const {
  std::vector<Vec3> corners;
  for (size_t k = 1; k + 1 < crossings.size(); ++k) {
    const Vec3 in = Heading(crossings[k - 1], crossings[k]);
    const Vec3 out = Heading(crossings[k], crossings[k + 1]);
    // At a right-angle turn the lane in and the lane out cross a lane offset
    // from the road centres both ways; going straight on there is no corner.
    if (platform::Dot(in, out) > 0.5f) continue;
    corners.push_back(Centre(crossings[k]) + (RightOf(in) + RightOf(out)) * town::kLaneOffset);
  }
  return corners;
}

float LaneCourse::Length() const {
  float length = 0.0f;
  Vec3 at = Start().position;
  for (const Vec3& corner : Corners()) {
    length += platform::Distance(at, corner);
    at = corner;
  }
  return length + platform::Distance(at, End().position);
}

LanePoint Offset(const LanePoint& p, float across, float back) {
  return {p.position + RightOf(p.heading) * across - p.heading * back, p.heading};
}

}  // namespace game::scene
