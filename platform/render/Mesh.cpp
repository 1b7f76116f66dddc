#include "platform/render/Mesh.h"

namespace platform {

std::shared_ptr<Mesh> Mesh::Box(const Vec3& size, const Vec3& center) {
  auto mesh = std::make_shared<Mesh>("Box");
  mesh->AddBox(size, center);
  return mesh;
}

std::shared_ptr<Mesh> Mesh::Quad(float width, float depth, const Vec3& center) {
  auto mesh = std::make_shared<Mesh>("Quad");
  mesh->AddQuad(width, depth, center);
  return mesh;
}

void Mesh::AddQuad(float width, float depth, const Vec3& center) {
  const auto base = static_cast<uint32_t>(vertices.size());
  const float x = width * 0.5f;
  const float z = depth * 0.5f;
  for (const Vec3& corner : {Vec3(-x, 0, -z), Vec3(-x, 0, z), Vec3(x, 0, z), Vec3(x, 0, -z)}) {
    vertices.push_back(center + corner);
    normals.push_back(kVec3Up);
    uvs.emplace_back(corner.x / width + 0.5f, corner.z / depth + 0.5f);
  }
  indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

void Mesh::AddBox(const Vec3& size, const Vec3& center, const Quat& rotation) {
  const Vec3 h = size * 0.5f;
  // Each face: its normal and two axes spanning it, so (u x v) = normal.
  struct Face {
    Vec3 normal, u, v;
  };
  const Face faces[] = {
      {{1, 0, 0}, {0, 0, -1}, {0, 1, 0}}, {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
      {{0, 1, 0}, {1, 0, 0}, {0, 0, -1}}, {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
      {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},  {{0, 0, -1}, {-1, 0, 0}, {0, 1, 0}},
  };
  for (const Face& f : faces) {
    const auto base = static_cast<uint32_t>(vertices.size());
    const Vec3 c = f.normal * h;
    const Vec3 du = f.u * h;
    const Vec3 dv = f.v * h;
    const Vec3 corners[] = {c - du - dv, c + du - dv, c + du + dv, c - du + dv};
    const Vec2 uv[] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (int i = 0; i < 4; ++i) {
      vertices.push_back(center + platform::Rotate(rotation, corners[i]));
      normals.push_back(platform::Rotate(rotation, f.normal));
      uvs.push_back(uv[i]);
    }
    indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
  }
}

}  // namespace platform
