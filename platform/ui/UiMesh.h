#pragma once
// The UI as triangles, ready for the GPU: vertices with a position (pixels
// for screen canvases, metres for world ones), a texture coordinate and a
// colour; batches of consecutive triangles that sample the same source, so a
// whole screen is a few draw calls. A source is a glyph atlas page (its
// coverage shapes the colour) or an image's picture (its pixels are tinted
// by the colour).

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Color.h"
#include "platform/core/Math.h"
#include "platform/render/Texture.h"

namespace platform {

struct UiVertex {
  Vec3 position{0.0f};
  Vec2 uv{0.0f};
  Color32 color;
};

// What a batch samples: the picture when there is one, else the page.
struct UiSource {
  int page = 0;
  std::shared_ptr<Texture> picture;

  bool operator==(const UiSource& other) const {
    return page == other.page && picture == other.picture;
  }
};

struct UiBatch {
  UiSource source;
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
  void Quad(const Vec3 (&corners)[4], const Vec2 (&uvs)[4], Color32 color, const UiSource& source);
  // A triangle fan round the first point, a texture coordinate per point.
  void Fan(const std::vector<Vec3>& points, const std::vector<Vec2>& uvs, Color32 color,
           const UiSource& source);

 private:
  void Extend(const UiSource& source, uint32_t indexCount);
};

}  // namespace platform
