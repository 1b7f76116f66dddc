#include "missions/OnPlayerHitObjects.h"

#include "core/GameManager.h"
#include "core/GameTags.h"
#include "missions/MissionScreens.h"
#include "missions/MissionsManager.h"
#include "missions/NPC_Status.h"
#include "missions/OnHitHurdle.h"
#include "missions/SlowmoController.h"
#include "platform/core/Runtime.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Rigidbody.h"

namespace game {

void OnPlayerHitObjects::OnFirstTick() {
  carcontroller = GetComponent<platform::VehicleController>();
  if (carcontroller && carcontroller->rigidbody) defaultDragForce = carcontroller->rigidbody->drag;
}

void OnPlayerHitObjects::OnPhysicsTick() {
  speedBeforeStep = carcontroller ? carcontroller->speed() : 0.0f;
}

void OnPlayerHitObjects::OnImpact(const platform::Collision& collision) {
  if (KnockOverStreetFurniture(*collision.gameObject)) return;
  if (collision.gameObject->CompareTag(tags::kCop)) RamPolice(collision);
}

void OnPlayerHitObjects::RamPolice(const platform::Collision& collision) {
  NPC_Status* status = collision.gameObject->GetComponentInParent<NPC_Status>();
  if (status == nullptr) return;
  const double now = runtime().clock().fixedTime;
  if (lastRammed == status && lastRamTime == now) return;
  lastRammed = status;
  lastRamTime = now;

  // The last hit may release the vehicle: hold its body by reference.
  const platform::Ref<platform::Rigidbody> body = collision.rigidbody;
  status->ApplyDamage();
  if (speedBeforeStep > kThrowAboveSpeed && body) {
    body->AddForce(transform().up() * kThrowImpulse, platform::ForceMode::Impulse);
  }
}

void OnPlayerHitObjects::OnVolumeEntered(platform::Collider& other) {
  platform::GameObject& volume = other.gameObject();
  if (volume.CompareTag(tags::kCheckpoint)) {
    CollectCheckpoint(volume);
  } else if (volume.CompareTag(tags::kFinish)) {
    CrossFinish();
  }
}

void OnPlayerHitObjects::CollectCheckpoint(platform::GameObject& checkpoint) {
  GameManager* session = GameManager::instance();
  checkpoint.SetActive(false);
  if (session == nullptr) return;
  session->collectedCheckpoints.push_back(checkpoint);
  MissionScreens* screens = MissionScreens::current();
  if (session->selectedMission_ && screens != nullptr) {
    screens->UpdateCheckpointsStatus(*session->selectedMission_);
  }
  if (session->onMissionState) session->CheckMissionStatus();
}

// A race is won by reaching the finish, whatever the rank.
void OnPlayerHitObjects::CrossFinish() {
  GameManager* session = GameManager::instance();
  MissionsManager* race = session != nullptr ? session->selectedMission_.get() : nullptr;
  if (race == nullptr || !race->isRaceMission) return;
  if (SlowmoController* slowmo = SlowmoController::instance()) {
    slowmo->StartSlowMoComplete(kFinishSlowMoSpeed);
  }
  race->ResetMissionsStuff();
  if (!carcontroller || !carcontroller->rigidbody) return;
  carcontroller->rigidbody->SetDrag(kFinishBrakeDrag);
  InvokeLater("ResetDrag", kFinishBrakeSeconds, [this] {
    if (carcontroller && carcontroller->rigidbody)
      carcontroller->rigidbody->SetDrag(defaultDragForce);
  });
}

}  // namespace game
