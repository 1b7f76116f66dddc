#pragma once
// An active object by its path of names from an active one, e.g.
// "ControlsPanel/Throttle/keyboardCell"; null when a part is missing.

#include <string_view>

#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/core/Transform.h"

namespace testing_support {

inline platform::GameObject* FindByPath(const platform::Runtime& runtime, std::string_view path) {
  size_t slash = path.find('/');
  platform::GameObject* at = runtime.Find(path.substr(0, slash));
  while (at != nullptr && slash != std::string_view::npos) {
    path.remove_prefix(slash + 1);
    slash = path.find('/');
    const std::string_view name = path.substr(0, slash);
    platform::GameObject* child = nullptr;
    for (platform::Transform* t : at->transform().children()) {
      if (t->gameObject().name() == name) child = &t->gameObject();
    }
    at = child;
  }
  return at;
}

}  // namespace testing_support
