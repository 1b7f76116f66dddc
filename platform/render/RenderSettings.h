#pragma once
// Per-scene drawing settings: the sky material, the ambient light and fog.
// They start afresh when a scene goes, so the next scene's data can set them
// while it builds; a scene without a sky shows none until its data or the
// game sets one.

#include <memory>

#include "platform/core/Color.h"
#include "platform/core/RuntimeModule.h"
#include "platform/render/Material.h"

namespace platform {

class RenderSettings : public RuntimeModule {
 public:
  std::shared_ptr<Material> skybox;
  Color ambientLight{0.2f, 0.2f, 0.2f, 1.0f};  // lights every surface from all sides
  bool fog = false;
  Color fogColor = Color::gray;
  float fogDensity = 0.01f;  // per metre, exponential squared fog

  void SceneUnloaded(Scene& /*scene*/) override { *this = RenderSettings(); }
};

}  // namespace platform
