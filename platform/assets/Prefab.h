#pragma once
// A scene-object template: a registered builder that creates the object tree,
// with the placement and activity stored in the template.

#include <functional>

#include "platform/assets/Asset.h"
#include "platform/core/Math.h"

namespace platform {

class GameObject;
class Runtime;

class Prefab : public Asset {
 public:
  // Builds the root object (and its children) in the active scene. It runs
  // inside a build scope: the tree wakes once the instance is placed.
  using Builder = std::function<GameObject&(Runtime&)>;

  Prefab(std::string name, Builder builder) : Asset(std::move(name)), build(std::move(builder)) {}

  Builder build;
  Vec3 position{0.0f};
  Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  bool active = true;
};

}  // namespace platform
