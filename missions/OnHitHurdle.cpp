/*
 * Puts knocked-over street furniture back where it stood. A hit passes from
 * KnockOverStreetFurniture to OnGetHit, which records the pose and starts ResetPose. That waits 7
 * s, restores the pose and holds the rotation for another 0.5 s; hits during those 7.5 s start no
 * second reset.
 */
#include "missions/OnHitHurdle.h"

#include "core/GameTags.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Rigidbody.h"
#include "platform/tasks/Waits.h"

namespace game {

bool KnockOverStreetFurniture(platform::GameObject& object) {
  if (!object.CompareTag(tags::kStreetLight) && !object.CompareTag(tags::kHurdle)) return false;
  if (OnHitHurdle* furniture = object.GetComponentInParent<OnHitHurdle>()) furniture->OnGetHit();
  return true;
}

void OnHitHurdle::OnGetHit() {
  if (initialPosition == platform::kVec3Zero) {
    initialPosition = transform().position();
    initialRotation = transform().rotation();
  }
  if (!actionState) StartTask(ResetPose());
}

platform::ResumableTask<> OnHitHurdle::ResetPose() {
  actionState = true;
  co_await platform::WaitSeconds(kResetDelay);

  transform().SetPositionAndRotation(initialPosition, initialRotation);
  platform::Rigidbody* body = GetComponent<platform::Rigidbody>();
  const auto free = body != nullptr ? body->constraints : platform::RigidbodyConstraints::None;
  if (body != nullptr) body->SetConstraints(free | platform::RigidbodyConstraints::FreezeRotation);
  co_await platform::WaitSeconds(kSettleSeconds);

  // The body is looked up again because it may have gone during the wait; `free` brings back the
  // constraints it had before the freeze.
  if ((body = GetComponent<platform::Rigidbody>()) != nullptr) body->SetConstraints(free);
  actionState = false;
}

}  // namespace game
