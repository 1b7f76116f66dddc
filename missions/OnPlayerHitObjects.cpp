/*
 * Turns the player car's contacts into game effects. OnFirstTick finds the car and its normal
 * drag, and OnPhysicsTick keeps the speed that RamPolice later judges a ram by. Solid impacts go
 * to street furniture first, then to police; trigger volumes go to the checkpoint run or the race.
 */
#include "missions/OnPlayerHitObjects.h"

#include "core/GameManager.h"
#include "core/GameTags.h"
#include "missions/CheckpointRun.h"
#include "missions/MissionsManager.h"
#include "missions/NPC_Status.h"
#include "missions/OnHitHurdle.h"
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
  // Contacts in one physics step read the same fixedTime, so a repeat contact right after the
  // first returns here; another vehicle hit in that step still takes its own damage.
  if (lastRammed == status && lastRamTime == now) return;
  lastRammed = status;
  lastRamTime = now;

  // The last hit may release the vehicle: hold its body by reference.
  const platform::Ref<platform::Rigidbody> body = collision.rigidbody;
  status->ApplyDamage();
  // Strictly above: at exactly 100 km/h the ram costs health but throws nothing.
  if (speedBeforeStep > kThrowAboveSpeed && body) {
    body->AddForce(transform().up() * kThrowImpulse, platform::ForceMode::Impulse);
  }
}

void OnPlayerHitObjects::OnVolumeEntered(platform::Collider& other) {
  platform::GameObject& volume = other.gameObject();
  if (volume.CompareTag(tags::kCheckpoint)) {
    CheckpointRun::Collect(volume);
  } else if (volume.CompareTag(tags::kFinish)) {
    CrossFinish();
  }
}

// The race decides what the finish means; the car brakes once it won.
void OnPlayerHitObjects::CrossFinish() {
  GameManager* session = GameManager::instance();
  MissionsManager* mission = session != nullptr ? session->selectedMission_.get() : nullptr;
  // The race is told before the car is checked, so the finish counts even with no body to brake.
  if (mission == nullptr || !mission->race().PlayerCrossedFinish()) return;
  if (!carcontroller || !carcontroller->rigidbody) return;
  carcontroller->rigidbody->SetDrag(kFinishBrakeDrag);
  // The car may be gone after 3 s, so it is checked again inside the callback.
  InvokeLater("ResetDrag", kFinishBrakeSeconds, [this] {
    if (carcontroller && carcontroller->rigidbody)
      carcontroller->rigidbody->SetDrag(defaultDragForce);
  });
}

}  // namespace game
