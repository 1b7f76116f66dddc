/*
 * Appends quads and fans to shared vertex and index arrays, with Extend keeping the batch list in
 * step, so submission order is drawing order.
 */
#include "platform/ui/UiMesh.h"

namespace platform {

void UiMesh::Clear() {
  vertices.clear();
  indices.clear();
  batches.clear();
}

void UiMesh::Extend(const UiSource& source, uint32_t indexCount) {
  // Runs after the shape's indices are pushed, hence the subtraction for a new batch's start. Only
  // the last batch can grow; joining an earlier one would change the drawing order.
  if (batches.empty() || !(batches.back().source == source)) {
    batches.push_back({source, static_cast<uint32_t>(indices.size() - indexCount), 0});
  }
  batches.back().indexCount += indexCount;
}

void UiMesh::Quad(const Vec3 (&corners)[4], const Vec2 (&uvs)[4], Color32 color,
                  const UiSource& source) {
  const auto base = static_cast<uint32_t>(vertices.size());
  for (int i = 0; i < 4; ++i) vertices.push_back({corners[i], uvs[i], color});
  for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) indices.push_back(base + i);
  Extend(source, 6);
}

void UiMesh::Fan(const std::vector<Vec3>& points, const std::vector<Vec2>& uvs, Color32 color,
                 const UiSource& source) {
  if (points.size() < 3 || uvs.size() != points.size()) return;
  const auto base = static_cast<uint32_t>(vertices.size());
  for (size_t i = 0; i < points.size(); ++i) vertices.push_back({points[i], uvs[i], color});
  for (uint32_t i = 1; i + 1 < points.size(); ++i) {
    indices.push_back(base);
    indices.push_back(base + i);
    indices.push_back(base + i + 1);
  }
  // Five points make three triangles, so nine indices.
  Extend(source, static_cast<uint32_t>(points.size() - 2) * 3);
}

}  // namespace platform
