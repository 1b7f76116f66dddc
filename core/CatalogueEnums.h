#pragma once
// The enumerations that go with the content catalogue.

#include <cstdint>

namespace game {

// The kind of a mission, by the opponents it spawns.
enum class AiVehicleTypes : int32_t {
  None = 0,            // no computer-driven opponents: a checkpoint mission
  RacingVehicles = 1,  // computer racers: a sprint race
  CopVehicles = 2,     // police vehicles: a police chase
};

// The two kinds of map a session's environments hold.
enum class mapType : int32_t {
  Garage = 0,       // the garage map of the menu
  GamePlayMap = 1,  // a map driven in the gameplay scene
};

}  // namespace game
