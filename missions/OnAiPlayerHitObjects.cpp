#include "missions/OnAiPlayerHitObjects.h"

#include "core/GameManager.h"
#include "core/GameTags.h"
#include "missions/MissionsManager.h"
#include "missions/OnHitHurdle.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/vehicle/VehicleController.h"

namespace game {

void OnAiPlayerHitObjects::OnImpact(const platform::Collision& collision) {
  KnockOverStreetFurniture(*collision.gameObject);
}

// The ranking keeps what it showed last; the player still wins by reaching
// the finish later.
void OnAiPlayerHitObjects::OnVolumeEntered(platform::Collider& other) {
  if (!other.gameObject().CompareTag(tags::kFinish)) return;
  if (auto* car = GetComponent<platform::VehicleController>()) {
    car->StopEngine();
    if (car->rigidbody) car->rigidbody->SetDrag(kFinishDrag);
  }
  GameManager* session = GameManager::instance();
  if (session != nullptr && session->selectedMission_) {
    session->selectedMission_->race().StopRanking();
  }
}

}  // namespace game
