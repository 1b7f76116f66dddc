#pragma once
// Unlit coloured vertices in world space, streamed and drawn in one call:
// every line of a frame together, every particle together.

#include <vector>

#include "platform/core/Color.h"
#include "platform/core/Math.h"
#include "platform/render/gl/GlObject.h"

namespace platform {

struct FlatVertex {
  float position[3];
  float colour[4];
};

inline FlatVertex MakeFlatVertex(const Vec3& p, const Color& c) {
  return FlatVertex{{p.x, p.y, p.z}, {c.r, c.g, c.b, c.a}};
}

class FlatBatch {
 public:
  FlatBatch();

  // Draws with the bound program; returns the draw calls made (0 or 1).
  int Draw(const std::vector<FlatVertex>& vertices, GLenum mode);

 private:
  gl::GlVertexArray vertexArray_;
  gl::GlBuffer buffer_;
};

}  // namespace platform
