/*
 * Scales velocity by frame time, so speed doesn't follow the frame rate.
 */
#include "world/Movement.h"

#include "platform/core/Runtime.h"
#include "platform/core/Transform.h"

namespace game {

void Movement::OnTick() {
  transform().Translate(movementVector * runtime().clock().deltaTime);
}

}  // namespace game
