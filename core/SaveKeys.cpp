/*
 * Builds save keys by appending an id's digits to a prefix.
 */
#include "core/SaveKeys.h"

namespace game::savekeys {

std::string ComposeKey(std::string_view prefix, int32_t id) {
  std::string key(prefix);
  key += std::to_string(id);
  return key;
}

}  // namespace game::savekeys
