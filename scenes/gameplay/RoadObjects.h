#pragma once
// Scene objects placed on the town's roads: plain placement points (spawn
// points, waypoints) and trigger volumes across a road.

#include <string>

#include "platform/core/Math.h"
#include "scenes/gameplay/LaneCourse.h"

namespace platform {
class GameObject;
class Runtime;
class Transform;
}  // namespace platform

namespace game::scene {

platform::GameObject& AddPoint(platform::Runtime& runtime, platform::Transform& parent,
                               std::string name, const platform::Vec3& position, float yaw);
platform::GameObject& AddPoint(platform::Runtime& runtime, platform::Transform& parent,
                               std::string name, const LanePoint& p);

// A trigger volume across the whole road at a point on its right-hand lane,
// on the volume layer, carrying `tag` (a registered one). Build it inside a
// build scope: the box reads its fields when it wakes.
platform::GameObject& AddVolumeAcrossRoad(platform::Runtime& runtime, platform::Transform& parent,
                                          std::string name, const LanePoint& p, const char* tag);

}  // namespace game::scene
