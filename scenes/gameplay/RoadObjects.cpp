/*
 * Creates named objects under a given parent at points on the road. Everything goes through the
 * AddPoint that takes a position and yaw; the lane version unpacks its point into it, and the
 * volume builds on the lane version before adding its trigger box.
 */
#include "scenes/gameplay/RoadObjects.h"

#include "platform/core/Runtime.h"
#include "platform/physics/BoxCollider.h"
#include "scenes/GameLayers.h"
#include "scenes/maps/TownLayout.h"

namespace game::scene {
namespace {

constexpr float kVolumeHeight = 4.0f;  // m, standing on the road
constexpr float kVolumeDepth = 3.0f;   // m along the road

}  // namespace

platform::GameObject& AddPoint(platform::Runtime& runtime, platform::Transform& parent,
                               std::string name, const platform::Vec3& position, float yaw) {
  platform::GameObject& point = runtime.CreateObject(std::move(name), &parent);
  point.transform().SetPositionAndRotation(position, platform::Euler(0.0f, yaw, 0.0f));
  return point;
}

platform::GameObject& AddPoint(platform::Runtime& runtime, platform::Transform& parent,
                               std::string name, const LanePoint& p) {
  return AddPoint(runtime, parent, std::move(name), p.position, p.yaw());
}

// The object is turned to the lane's heading, so the box's x runs across the road and its z along
// it, whichever way the road goes.
platform::GameObject& AddVolumeAcrossRoad(platform::Runtime& runtime, platform::Transform& parent,
                                          std::string name, const LanePoint& p, const char* tag) {
  platform::GameObject& volume = AddPoint(runtime, parent, std::move(name), p);
  volume.SetLayer(layers::kVolume);
  volume.SetTag(tag);
  auto& box = volume.AddComponent<platform::BoxCollider>();
  box.isTrigger = true;
  // The centre set next is raised by half the height, so the box spans 0 to 4 m above the point.
  box.size = platform::Vec3(town::kRoadWidth, kVolumeHeight, kVolumeDepth);
  // The point is on the right-hand lane: the road reaches one lane further left.
  box.center = platform::Vec3(-town::kLaneOffset, kVolumeHeight * 0.5f, 0.0f);
  return volume;
}

}  // namespace game::scene
