/*
 * Passes volume entries and exits on to two scene events, filtered by the player tag.
 */
#include "world/CustomEventOnTrigger.h"

#include "core/GameTags.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"

namespace game {
namespace {

// The tag is read on the collider's own object, so a collider on an untagged child does not count.
bool IsPlayer(const platform::Collider& other) {
  return other.gameObject().CompareTag(tags::kPlayer);
}

}  // namespace

void CustomEventOnTrigger::OnActivated() {
  if (!customEventOnTrigger.IsSet()) customEventOnTrigger = {};
  if (!onExitTrigger.IsSet()) onExitTrigger = {};
}

void CustomEventOnTrigger::OnVolumeEntered(platform::Collider& other) {
  if (IsPlayer(other)) customEventOnTrigger.Invoke();
}

void CustomEventOnTrigger::OnVolumeLeft(platform::Collider& other) {
  if (IsPlayer(other)) onExitTrigger.Invoke();
}

}  // namespace game
