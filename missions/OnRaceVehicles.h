#pragma once
// One entry of the live race ranking.

#include <cstdint>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

namespace game {

struct OnRaceVehicles {
  int32_t vehicleID = 0;  // the 1-based rank once ranked
  float distance = 0.0f;  // metres to the finish line, in a straight line
  platform::Ref<platform::GameObject> vehicle;
  std::string vehicleName;
};

}  // namespace game
