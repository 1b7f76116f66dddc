#pragma once
// Per-scene drawing settings: the sky material. A newly loaded scene starts
// without a sky until its data or the game sets one.

#include <memory>

#include "platform/core/RuntimeModule.h"
#include "platform/render/Material.h"

namespace platform {

class RenderSettings : public RuntimeModule {
 public:
  std::shared_ptr<Material> skybox;

  void SceneLoaded(Scene& /*scene*/) override { skybox.reset(); }
};

}  // namespace platform
