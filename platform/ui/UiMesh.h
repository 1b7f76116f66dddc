#pragma once
// The UI as triangles, ready for the GPU: vertices with a position (pixels
// for screen canvases, metres for world ones), a texture coordinate in a
// glyph atlas page and a colour; batches of consecutive triangles that
// sample the same page, so a whole screen is a few draw calls.

#include <cstdint>
#include <vector>

#include "platform/core/Color.h"
#include "platform/core/Math.h"

namespace platform {

struct UiVertex {
  Vec3 position{0.0f};
  Vec2 uv{0.0f};
  Color32 color;
};

struct UiBatch {
  int page = 0;
  uint32_t firstIndex = 0;
  uint32_t indexCount = 0;
};

class UiMesh {
 public:
  std::vector<UiVertex> vertices;
  std::vector<uint32_t> indices;
  std::vector<UiBatch> batches;

  void Clear();
  // A quad given by its corners in order round it, with the texture
  // rectangle's corners in the same order.
  void Quad(const Vec3 (&corners)[4], const Vec2 (&uvs)[4], Color32 color, int page);
  // A triangle fan round the first point.
  void Fan(const std::vector<Vec3>& points, Vec2 uv, Color32 color, int page);

 private:
  void Extend(int page, uint32_t indexCount);
};

}  // namespace platform
