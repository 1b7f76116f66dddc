/*
 * Attaches the components that answer a car's collisions, and wires the player's coin picker to
 * the car's pickup sound.
 */
#include "missions/CoinPicker.h"
#include "missions/OnAiPlayerHitObjects.h"
#include "missions/OnPlayerHitObjects.h"
#include "platform/core/Runtime.h"
#include "scenes/vehicles/VehicleParts.h"
#include "scenes/vehicles/VehicleSounds.h"

namespace game {

void AddPlayerHitReactions(platform::Runtime&, platform::GameObject& car) {
  car.AddComponent<OnPlayerHitObjects>();
  auto& picker = car.AddComponent<CoinPicker>();
  if (auto* sounds = car.GetComponent<VehicleSounds>()) {
    // The callback tests its Ref at each pickup, so an empty one plays nothing.
    picker.onPickedUp = [chime = platform::Ref<VehicleSounds>(sounds)] {
      if (chime) chime->PlayPickup();
    };
  }
}

void AddRacerHitReactions(platform::Runtime&, platform::GameObject& car) {
  car.AddComponent<OnAiPlayerHitObjects>();
}

}  // namespace game
