#include "missions/CoinPicker.h"
#include "missions/OnAiPlayerHitObjects.h"
#include "missions/OnPlayerHitObjects.h"
#include "platform/core/Runtime.h"
#include "scenes/vehicles/VehicleParts.h"

namespace game {

void AddPlayerHitReactions(platform::Runtime&, platform::GameObject& car) {
  car.AddComponent<OnPlayerHitObjects>();
  car.AddComponent<CoinPicker>();
}

void AddRacerHitReactions(platform::Runtime&, platform::GameObject& car) {
  car.AddComponent<OnAiPlayerHitObjects>();
}

}  // namespace game
