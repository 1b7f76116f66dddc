#pragma once
// The world-space canvas that floats over a car (a racer's name tag, a police
// car's health bar): `height` metres above the car's root, growing upwards
// from its bottom edge so it stays clear of the roof, `size` canvas units
// large, turned to the camera and hidden out of view by its FloatingTag.

#include <string>

#include "platform/core/Math.h"

namespace platform {
class GameObject;
class Runtime;
}  // namespace platform

namespace game {

platform::GameObject& AddFloatingCanvas(platform::Runtime& runtime, platform::GameObject& car,
                                        std::string name, float height, platform::Vec2 size);

}  // namespace game
