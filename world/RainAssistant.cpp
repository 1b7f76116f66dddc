/*
 * Waits, detaches the rain from its parent, then copies the car's x and z each tick.
 */
#include "world/RainAssistant.h"

#include "core/GameManager.h"
#include "core/SpawnedRecords.h"
#include "platform/core/GameObject.h"
#include "platform/tasks/Waits.h"

namespace game {

void RainAssistant::OnFirstTick() {
  StartTask(FindPlayerVehicle());
}

platform::ResumableTask<> RainAssistant::FindPlayerVehicle() {
  co_await platform::WaitSeconds(kSecondsOnTheCar);
  // Detaching comes before the session lookup, so it happens even without a session.
  transform().SetParent(nullptr, true);
  GameManager* session = GameManager::instance();
  if (session != nullptr) playerVehicle = session->selectedPlayerVehicle->playerVehicle_;
}

void RainAssistant::OnTick() {
  // Empty until the task has found the car, so OnTick leaves the position alone meanwhile.
  if (!playerVehicle) return;
  const platform::Vec3 car = playerVehicle->transform().position();
  transform().SetPosition(platform::Vec3(car.x, transform().position().y, car.z));
}

}  // namespace game
