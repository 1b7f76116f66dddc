#pragma once
// What the content loader reports for each vehicle it spawned. The session manager's lists
// hold these records by shared pointer: a record is one object wherever it is listed (the
// selected player vehicle is also an entry of the spawned list), never a copy.

#include <cstdint>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

namespace game {

// In the menu, the garage vehicle the player has chosen; in play, a spawned player vehicle.
struct PlayerVehicles {
  std::string vehicleName_;
  int32_t id = 0;
  platform::Ref<platform::GameObject> playerVehicle_;
};

struct AiRacingVehicles {
  std::string vehicleName = "Name";
  int32_t id = 0;
  platform::Ref<platform::GameObject> racingVehicle;
};

struct AiCopVehicles {
  std::string vehicleName = "Name";
  int32_t id = 0;
  platform::Ref<platform::GameObject> copVehicle;
};

}  // namespace game
