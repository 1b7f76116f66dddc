#pragma once
// One mesh renderer as this frame draws it: its geometry, its placement
// between fixed steps and what its material says now.

#include <epoxy/gl.h>

#include "platform/core/Color.h"
#include "platform/core/Math.h"

namespace platform {

struct GpuMesh;

struct DrawItem {
  const GpuMesh* mesh = nullptr;
  GLuint texture = 0;
  Mat4 model{1.0f};   // fitted geometry to the world
  Vec3 centre{0.0f};  // bounding sphere in the world
  float radius = 0.0f;
  Color colour = Color::white;
  int layer = 0;
  bool castShadows = true;
};

}  // namespace platform
