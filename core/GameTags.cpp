/*
 * Registers the game's scene tags with the runtime's tag registry.
 */
#include "core/GameTags.h"

#include "platform/core/Runtime.h"

namespace game {

void RegisterGameTags(platform::Runtime& runtime) {
  for (const char* tag : tags::kAll) runtime.tags().Add(tag);
}

}  // namespace game
