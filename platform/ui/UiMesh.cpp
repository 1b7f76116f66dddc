#include "platform/ui/UiMesh.h"

namespace platform {

void UiMesh::Clear() {
  vertices.clear();
  indices.clear();
  batches.clear();
}

void UiMesh::Extend(int page, uint32_t indexCount) {
  if (batches.empty() || batches.back().page != page) {
    batches.push_back({page, static_cast<uint32_t>(indices.size() - indexCount), 0});
  }
  batches.back().indexCount += indexCount;
}

void UiMesh::Quad(const Vec3 (&corners)[4], const Vec2 (&uvs)[4], Color32 color, int page) {
  const auto base = static_cast<uint32_t>(vertices.size());
  for (int i = 0; i < 4; ++i) vertices.push_back({corners[i], uvs[i], color});
  for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) indices.push_back(base + i);
  Extend(page, 6);
}

void UiMesh::Fan(const std::vector<Vec3>& points, Vec2 uv, Color32 color, int page) {
  if (points.size() < 3) return;
  const auto base = static_cast<uint32_t>(vertices.size());
  for (const Vec3& p : points) vertices.push_back({p, uv, color});
  for (uint32_t i = 1; i + 1 < points.size(); ++i) {
    indices.push_back(base);
    indices.push_back(base + i);
    indices.push_back(base + i + 1);
  }
  Extend(page, static_cast<uint32_t>(points.size() - 2) * 3);
}

}  // namespace platform
