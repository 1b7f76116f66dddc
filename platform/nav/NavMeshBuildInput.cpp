/*
 * Appends shapes to the input's lists; triangles and rectangles bring their own vertices, so
 * shared edges are stored twice.
 */
#include "platform/nav/NavMeshBuildInput.h"

namespace platform {

void NavMeshBuildInput::AddTriangle(const Vec3& a, const Vec3& b, const Vec3& c) {
  const auto first = static_cast<uint32_t>(vertices.size());
  vertices.insert(vertices.end(), {a, b, c});
  indices.insert(indices.end(), {first, first + 1, first + 2});
}

void NavMeshBuildInput::AddRectangle(const Vec3& min, const Vec3& max) {
  // Taken before the insert: with 6 vertices present, the two triangles become 6, 7, 8 and 6, 8,
  // 9.
  const auto first = static_cast<uint32_t>(vertices.size());
  vertices.insert(vertices.end(), {Vec3(min.x, min.y, min.z), Vec3(min.x, min.y, max.z),
                                   Vec3(max.x, min.y, max.z), Vec3(max.x, min.y, min.z)});
  indices.insert(indices.end(), {first, first + 1, first + 2, first, first + 2, first + 3});
}

void NavMeshBuildInput::AddBox(const Vec3& min, const Vec3& max) {
  // Needs min <= max on each axis, or a half size turns negative and NavMeshTile::Build rejects
  // the input.
  obstacles.push_back({(min + max) * 0.5f, (max - min) * 0.5f, 0.0f});
}

void NavMeshBuildInput::AddOrientedBox(const Vec3& center, const Vec3& halfExtents,
                                       float yawDegrees) {
  obstacles.push_back({center, halfExtents, yawDegrees});
}

}  // namespace platform
