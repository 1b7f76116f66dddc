/*
 * Keeps a list of vehicles and an index into it. Stepping moves the index, then Show activates
 * that entry and deactivates the rest; the session's vehicle is appended by a delayed task.
 */
#include "garage/VdcVehicleSpawn.h"

#include <algorithm>

#include "core/GameManager.h"
#include "platform/core/Transform.h"
#include "platform/tasks/Waits.h"

namespace game {

void VdcVehicleSpawn::OnFirstTick() {
  StartTask(AddSelectedVehicle());
}

platform::ResumableTask<> VdcVehicleSpawn::AddSelectedVehicle() {
  co_await platform::WaitSeconds(kAddSelectedDelay);
  if (GameManager* session = GameManager::instance()) {
    vdcVehicles.push_back(session->selectedPlayerVehicle->playerVehicle_);
  }
}

void VdcVehicleSpawn::NextVehicle() {
  const auto count = static_cast<int32_t>(vdcVehicles.size());
  if (count == 0) return;
  // With three vehicles the index goes 0, 1, 2 and then stays at 2.
  index = std::min(index + 1, count - 1);
  Show();
}

void VdcVehicleSpawn::PreviousVehicle() {
  index = std::max(index - 1, 0);
  Show();
}

void VdcVehicleSpawn::Show() {
  for (size_t i = 0; i < vdcVehicles.size(); ++i) {
    platform::GameObject* vehicle = vdcVehicles[i].get();
    if (vehicle == nullptr) continue;
    const bool shown = static_cast<int32_t>(i) == index;
    // Placed before it is activated, so it does not appear at its old position first.
    if (shown && spawnPoint) {
      const platform::Transform& at = spawnPoint->transform();
      vehicle->transform().SetPositionAndRotation(at.position(), at.rotation());
    }
    vehicle->SetActive(shown);
  }
}

}  // namespace game
