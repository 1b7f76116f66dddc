#include "ai/ResetAiVehicle.h"

#include "platform/core/Runtime.h"

namespace game {

void ResetAiVehicle::OnFirstTick() {
  delay = maxDelay;
}

void ResetAiVehicle::OnLateTick() {
  platform::VehicleAIController* ai = vDC_AI.get();
  if (ai == nullptr) return;
  // A fixed step a frame, in game time: a paused game does not put racers back.
  const float step = runtime().clock().scaledFixedDeltaTime();
  if (!nextResetDelay) {
    // The countdown only runs while it is off the route, and is not refilled meanwhile.
    if (!ai->ignoringWaypoints()) return;
    delay -= step;
    if (delay > 0.0f) return;
    if (platform::NavMeshAgent* agent = ai->navigationAgent.get()) agent->isStopped = true;
    delay = kHaltSeconds;
    nextResetDelay = true;
    return;
  }
  delay -= step;
  if (delay > 0.0f) return;
  ReSpawnVehicle();
  nextResetDelay = false;
  delay = maxDelay;
}

void ResetAiVehicle::ReSpawnVehicle() {
  platform::VehicleAIController* ai = vDC_AI.get();
  if (ai == nullptr) return;
  if (ai->currentWaypoint >= 1 && ai->waypointContainer) {
    // The waypoint it passed last.
    if (const platform::Transform* passed =
            ai->waypointContainer->transform().GetChild(ai->currentWaypoint - 1)) {
      transform().SetPositionAndRotation(passed->position(), passed->rotation());
    }
  }
  if (platform::NavMeshAgent* agent = ai->navigationAgent.get()) agent->isStopped = false;
}

}  // namespace game
