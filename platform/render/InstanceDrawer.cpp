/*
 * Draws the visible items as instanced groups. Order sorts the index list and cuts it into groups,
 * Upload writes the instance data in that same order, and Draw then points the attributes at each
 * group's first instance. The three steps share groups_ and the positions in the index list, so
 * Upload has to follow Order and the list must stay unchanged until the last draw call.
 */
#include "platform/render/InstanceDrawer.h"

#include <algorithm>
#include <cstring>

#include "platform/render/MeshCache.h"

namespace platform {

bool InstanceDrawer::SameGroup(const DrawItem& a, const DrawItem& b) {
  return a.mesh == b.mesh && a.firstIndex == b.firstIndex && a.indexCount == b.indexCount &&
         a.texture == b.texture;
}

// Sorted by geometry and texture, then by the far side of each bounding
// sphere, so a huge ground piece comes after what stands on it.
void InstanceDrawer::Order(const std::vector<DrawItem>& items, std::vector<uint32_t>& visible,
                           const Vec3* eye) {
  // Indexed by item rather than by place in the visible list, so the values stay right while that
  // list is sorted. Without an eye they are all zero.
  depth_.assign(items.size(), 0.0f);
  if (eye != nullptr) {
    for (uint32_t i : visible) depth_[i] = Distance(*eye, items[i].centre) + items[i].radius;
  }
  std::sort(visible.begin(), visible.end(), [&](uint32_t a, uint32_t b) {
    const DrawItem& x = items[a];
    const DrawItem& y = items[b];
    // Address order has no meaning of its own; it only brings items with the same mesh together.
    if (x.mesh != y.mesh) return x.mesh < y.mesh;
    if (x.firstIndex != y.firstIndex) return x.firstIndex < y.firstIndex;
    if (x.indexCount != y.indexCount) return x.indexCount < y.indexCount;
    if (x.texture != y.texture) return x.texture < y.texture;
    return depth_[a] < depth_[b];
  });
  groups_.clear();
  for (size_t first = 0; first < visible.size();) {
    const DrawItem& head = items[visible[first]];
    size_t end = first + 1;
    while (end < visible.size() && SameGroup(items[visible[end]], head)) ++end;
    // Members are sorted by depth, so the first one holds the group's smallest value.
    groups_.push_back({first, end, depth_[visible[first]]});
    first = end;
  }
  // Being stable, this keeps the geometry order when no eye is given and all values tie.
  std::stable_sort(groups_.begin(), groups_.end(),
                   [](const Group& a, const Group& b) { return a.nearest < b.nearest; });
  ordered_.clear();
  // Copies the runs out in their new order and rewrites their ranges to match. If [3, 5) is nearer
  // than [0, 3), they become [0, 2) and [2, 5).
  for (Group& g : groups_) {
    const size_t at = ordered_.size();
    ordered_.insert(ordered_.end(), visible.begin() + static_cast<long>(g.first),
                    visible.begin() + static_cast<long>(g.end));
    g.end = at + (g.end - g.first);
    g.first = at;
  }
  // Hands the caller the reordered list and keeps its old storage for the next call.
  visible.swap(ordered_);
}

void InstanceDrawer::Upload(const std::vector<DrawItem>& items,
                            const std::vector<uint32_t>& visible) {
  instances_.resize(visible.size());
  for (size_t i = 0; i < visible.size(); ++i) {
    const DrawItem& item = items[visible[i]];
    Instance& out = instances_[i];
    // Copies 16 consecutive floats, column by column, as PointAt describes them to GL.
    std::memcpy(out.model, &item.model[0][0], sizeof(out.model));
    out.colour[0] = item.colour.r;
    out.colour[1] = item.colour.g;
    out.colour[2] = item.colour.b;
    out.colour[3] = item.colour.a;
    out.emission[0] = item.emission.r;
    out.emission[1] = item.emission.g;
    out.emission[2] = item.emission.b;
    out.emission[3] = item.glossiness;
  }
  glBindBuffer(GL_ARRAY_BUFFER, buffer_.id());
  // A fresh store each time, so the driver need not wait for the last draw.
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances_.size() * sizeof(Instance)),
               instances_.data(), GL_STREAM_DRAW);
}

// Shifts the attribute pointers so that instance 0 of the next draw is the group's first. An
// Instance is 24 floats, 96 bytes, so a group starting at 3 begins at byte 288. The mesh's vertex
// array must be bound, and buffer_ must still be the array buffer, as Upload leaves it. Only
// pointers are set here: locations 3 to 8 must already be enabled and advance once per instance.
void InstanceDrawer::PointAt(size_t first) const {
  const auto stride = static_cast<GLsizei>(sizeof(Instance));
  const size_t base = first * sizeof(Instance);
  auto at = [base](size_t offset) { return reinterpret_cast<const void*>(base + offset); };
  for (GLuint column = 0; column < 4; ++column) {
    // A matrix attribute takes one location per column, here 3 to 6; column 2 starts 32 bytes in.
    glVertexAttribPointer(3 + column, 4, GL_FLOAT, GL_FALSE, stride,
                          at(offsetof(Instance, model) + column * 4 * sizeof(float)));
  }
  glVertexAttribPointer(7, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(Instance, colour)));
  glVertexAttribPointer(8, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(Instance, emission)));
}

int InstanceDrawer::Draw(const std::vector<DrawItem>& items, std::vector<uint32_t>& visible,
                         bool textures, const Vec3* eye) {
  if (visible.empty()) return 0;
  Order(items, visible, eye);
  Upload(items, visible);
  for (const Group& g : groups_) {
    // Any member would do for geometry and texture, since SameGroup compares exactly those.
    const DrawItem& head = items[visible[g.first]];
    glBindVertexArray(head.mesh->vertexArray.id());
    PointAt(g.first);
    if (textures) {
      glActiveTexture(GL_TEXTURE0);
      glBindTexture(GL_TEXTURE_2D, head.texture);
    }
    // GL takes a byte offset into the index buffer: first index 300 is byte 1200.
    const auto offset = static_cast<size_t>(head.firstIndex) * sizeof(uint32_t);
    glDrawElementsInstanced(GL_TRIANGLES, head.indexCount, GL_UNSIGNED_INT,
                            reinterpret_cast<const void*>(offset),
                            static_cast<GLsizei>(g.end - g.first));
  }
  glBindVertexArray(0);
  return static_cast<int>(groups_.size());
}

}  // namespace platform
