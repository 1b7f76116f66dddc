#pragma once
// One material of a mesh renderer as this frame draws it: its sub-mesh's
// geometry, its placement between fixed steps and what the material says now.

#include <epoxy/gl.h>

#include "platform/core/Color.h"
#include "platform/core/Math.h"

namespace platform {

struct GpuMesh;

struct DrawItem {
  const GpuMesh* mesh = nullptr;
  GLsizei firstIndex = 0;  // the sub-mesh's run of the mesh's indices
  GLsizei indexCount = 0;
  GLuint texture = 0;
  Mat4 model{1.0f};   // fitted geometry to the world
  Vec3 centre{0.0f};  // bounding sphere in the world
  float radius = 0.0f;
  Color colour = Color::white;
  Color emission = Color::black;  // added unlit
  float glossiness = 0.0f;        // 0 matte .. 1 mirror-like highlight
  int layer = 0;
  bool castShadows = true;
  // A material past the renderer's sub-meshes: drawn after the rest, over
  // the last sub-mesh.
  bool overlay = false;
};

}  // namespace platform
