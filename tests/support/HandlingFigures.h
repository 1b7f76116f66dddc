#pragma once
// A road test of one vehicle prefab on a proving ground of its own: a flat
// pad and a ramp, with nothing else in the world. It measures what a
// magazine quotes (0-100 km/h, 100-0 km/h, lateral grip and body roll at the
// limit) and whether a parked car stays where it was left. The prefab tests
// check the figures against real cars and the bench prints them, both from
// here.

#include <functional>
#include <string>
#include <vector>

namespace platform {
class GameObject;
class Runtime;
}  // namespace platform

namespace testing_support {

// Builds one vehicle at the origin of the runtime, as the catalogue does.
using VehicleBuild = std::function<platform::GameObject&(platform::Runtime&)>;

struct CatalogueCar {
  std::string name;
  VehicleBuild build;
};

// Every car the game's catalogue offers: the player's, the racers and the police.
const std::vector<CatalogueCar>& CatalogueCars();

struct HandlingFigures {
  float zeroToHundred = 0.0f;  // s from rest at full throttle; infinity if never reached
  float strayed = 0.0f;        // m sideways on that run, steering straight ahead
  float hundredToZero = 0.0f;  // m from 100 km/h to rest at full brake
  float lateralGrip = 0.0f;    // g, held through a full-lock turn at kGripTestSpeed
  float bodyRoll = 0.0f;       // degrees of roll in that turn
};

inline constexpr float kGripTestSpeed = 80.0f;  // km/h

HandlingFigures MeasureHandling(const VehicleBuild& build);

enum class Parking { Released, Handbrake, FootAndHandbrake };

// Metres the car travels along a ramp of `grade` (rise over run: 0.2 is
// 20 %) in `seconds`, standing on it in neutral facing downhill (or uphill)
// with `parking`, after a second to settle on its springs (a released car
// settles on its foot brake).
float RampTravel(const VehicleBuild& build, float grade, Parking parking, bool facingDownhill,
                 float seconds);

}  // namespace testing_support
