#pragma once
// Draws mesh items with whatever program is bound: the visible items are
// grouped by geometry (a mesh's sub-mesh) and texture, their per-object data streamed into one
// buffer, and each group is a single instanced draw call, so thousands of
// props cost a handful. Seen from an eye, groups and the instances in them
// go nearest first, so hidden pixels fail the depth test before they are
// shaded.

#include <cstdint>
#include <vector>

#include "platform/core/Math.h"
#include "platform/render/DrawItem.h"
#include "platform/render/gl/GlObject.h"

namespace platform {

class InstanceDrawer {
 public:
  // `visible` indexes `items` and is reordered. Binds each group's texture
  // to unit 0 when `textures` is set. Returns the draw calls made.
  int Draw(const std::vector<DrawItem>& items, std::vector<uint32_t>& visible, bool textures,
           const Vec3* eye = nullptr);

 private:
  struct Instance {
    float model[16];
    float colour[4];
    float emission[4];  // rgb, and the glossiness in a
  };
  struct Group {
    size_t first;
    size_t end;
    float nearest;
  };

  void Order(const std::vector<DrawItem>& items, std::vector<uint32_t>& visible, const Vec3* eye);
  void Upload(const std::vector<DrawItem>& items, const std::vector<uint32_t>& visible);
  void PointAt(size_t first) const;
  static bool SameGroup(const DrawItem& a, const DrawItem& b);

  gl::GlBuffer buffer_;
  std::vector<Instance> instances_;
  std::vector<float> depth_;  // per item, for ordering
  std::vector<Group> groups_;
  std::vector<uint32_t> ordered_;
};

}  // namespace platform
