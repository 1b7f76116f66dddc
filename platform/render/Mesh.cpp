/*
 * Builds boxes, quads, cylinders and ramps by appending vertices, normals, uvs and indices to the
 * mesh's arrays. The static makers create a named mesh and call the matching Add method, so each
 * shape is worked out in one place. Add methods only append, which keeps earlier indices and
 * sub-mesh starts valid while pieces are merged. The three vertex arrays grow in step, one entry
 * each per vertex.
 */
#include "platform/render/Mesh.h"

#include <algorithm>
#include <cmath>
#include <numbers>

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
  // Taken before anything is pushed, so the indices below point at this piece's vertices even when
  // the mesh already holds others.
  const auto base = static_cast<uint32_t>(vertices.size());
  const float x = width * 0.5f;
  const float z = depth * 0.5f;
  for (const Vec3& corner : {Vec3(-x, 0, -z), Vec3(-x, 0, z), Vec3(x, 0, z), Vec3(x, 0, -z)}) {
    vertices.push_back(center + corner);
    normals.push_back(kVec3Up);
    // Maps the corner to 0..1 across the quad: at width 4, x = -2 gives u = 0 and x = 2 gives u =
    // 1. Width and depth both divide here, so neither may be zero.
    uvs.emplace_back(corner.x / width + 0.5f, corner.z / depth + 0.5f);
  }
  indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

// Corners are not shared between faces, because each face needs its own flat normal: a box adds 24
// vertices and 36 indices.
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
    // Multiplying by the half size component by component leaves the face's centre. For size (2,
    // 4, 6) the +X face has c = (1, 0, 0), du = (0, 0, -3) and dv = (0, 2, 0), so its first corner
    // is (1, -2, 3).
    const Vec3 c = f.normal * h;
    const Vec3 du = f.u * h;
    const Vec3 dv = f.v * h;
    const Vec3 corners[] = {c - du - dv, c + du - dv, c + du + dv, c - du + dv};
    const Vec2 uv[] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (int i = 0; i < 4; ++i) {
      // Rotated before the centre is added, so the box turns about its own middle and not about
      // the mesh's origin.
      vertices.push_back(center + platform::Rotate(rotation, corners[i]));
      normals.push_back(platform::Rotate(rotation, f.normal));
      uvs.push_back(uv[i]);
    }
    indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
  }
}

std::shared_ptr<Mesh> Mesh::Cylinder(float radius, float height, int segments, const Vec3& center) {
  auto mesh = std::make_shared<Mesh>("Cylinder");
  mesh->AddCylinder(radius, height, segments, center);
  return mesh;
}

std::shared_ptr<Mesh> Mesh::Ramp(const Vec3& size, const Vec3& center) {
  auto mesh = std::make_shared<Mesh>("Ramp");
  mesh->AddRamp(size, center);
  return mesh;
}

// Cuts the polygon into a fan from its first corner, so n corners give n - 2 triangles: four give
// (0, 1, 2) and (0, 2, 3). The polygon must be convex for the fan to cover it, and uv needs an
// entry for each corner.
void Mesh::AddFace(const std::vector<Vec3>& corners, const std::vector<Vec2>& uv,
                   const Vec3& normal) {
  const auto base = static_cast<uint32_t>(vertices.size());
  for (size_t i = 0; i < corners.size(); ++i) {
    vertices.push_back(corners[i]);
    normals.push_back(normal);
    uvs.push_back(uv[i]);
  }
  for (uint32_t i = 1; i + 1 < corners.size(); ++i) {
    indices.insert(indices.end(), {base, base + i, base + i + 1});
  }
}

void Mesh::AddCylinder(float radius, float height, int segments, const Vec3& center,
                       const Quat& rotation) {
  // With two segments the neighbouring rim directions would be opposite and their sum, used for
  // the side normals below, would be zero.
  const int n = std::max(segments, 3);
  const float h = height * 0.5f;
  auto place = [&](const Vec3& local) { return center + platform::Rotate(rotation, local); };
  // The i % n makes rim(n) the very same point as rim(0), so the last side meets the first without
  // a gap.
  auto rim = [&](int i) {
    // Counter-clockwise seen from above: from +X round towards -Z.
    const float a =
        2.0f * std::numbers::pi_v<float> * static_cast<float>(i % n) / static_cast<float>(n);
    return Vec3(std::cos(a), 0.0f, -std::sin(a));
  };
  std::vector<Vec3> top, bottom;
  std::vector<Vec2> topUv, bottomUv;
  for (int i = 0; i < n; ++i) {
    const Vec3 r = rim(i);
    top.push_back(place(r * radius + Vec3(0.0f, h, 0.0f)));
    topUv.emplace_back(r.x * 0.5f + 0.5f, r.z * 0.5f + 0.5f);
    // With four segments this visits rim points 0, 3, 2, 1, which is counter-clockwise when seen
    // from below.
    const Vec3 rb = rim(n - i);  // the bottom cap turns the other way
    bottom.push_back(place(rb * radius - Vec3(0.0f, h, 0.0f)));
    bottomUv.emplace_back(rb.x * 0.5f + 0.5f, rb.z * 0.5f + 0.5f);
  }
  AddFace(top, topUv, platform::Rotate(rotation, kVec3Up));
  AddFace(bottom, bottomUv, platform::Rotate(rotation, -kVec3Up));
  // Each side is its own quad: flat normals keep the edges of a low-poly wheel crisp.
  for (int i = 0; i < n; ++i) {
    const Vec3 a = rim(i);
    const Vec3 b = rim(i + 1);
    const float u0 = static_cast<float>(i) / static_cast<float>(n);
    const float u1 = static_cast<float>(i + 1) / static_cast<float>(n);
    // The sum of the two rim directions points midway between them, straight out of the flat side.
    AddFace({place(a * radius - Vec3(0, h, 0)), place(b * radius - Vec3(0, h, 0)),
             place(b * radius + Vec3(0, h, 0)), place(a * radius + Vec3(0, h, 0))},
            {{u0, 0}, {u1, 0}, {u1, 1}, {u0, 1}}, platform::Rotate(rotation, Normalized(a + b)));
  }
}

// Five faces: floor, front, slope and two triangular sides. The back has no height and needs none.
// Corners are given as -1 or 1 per axis and scaled by the half size.
void Mesh::AddRamp(const Vec3& size, const Vec3& center, const Quat& rotation) {
  const Vec3 e = size * 0.5f;
  auto at = [&](float x, float y, float z) {
    return center + platform::Rotate(rotation, Vec3(x * e.x, y * e.y, z * e.z));
  };
  auto turn = [&](const Vec3& n) { return platform::Rotate(rotation, n); };
  const std::vector<Vec2> quadUv = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  AddFace({at(-1, -1, -1), at(1, -1, -1), at(1, -1, 1), at(-1, -1, 1)}, quadUv, turn(-kVec3Up));
  AddFace({at(-1, -1, 1), at(1, -1, 1), at(1, 1, 1), at(-1, 1, 1)}, quadUv, turn(kVec3Forward));
  // The slope runs along (0, size.y, size.z), and (0, size.z, -size.y) is square to it: height 1
  // and depth 4 give 1 * 4 + 4 * -1 = 0.
  AddFace({at(1, -1, -1), at(-1, -1, -1), at(-1, 1, 1), at(1, 1, 1)}, quadUv,
          turn(Normalized(Vec3(0.0f, size.z, -size.y))));
  AddFace({at(1, -1, 1), at(1, -1, -1), at(1, 1, 1)}, {{1, 0}, {0, 0}, {1, 1}}, turn(kVec3Right));
  AddFace({at(-1, -1, -1), at(-1, -1, 1), at(-1, 1, 1)}, {{0, 0}, {1, 0}, {1, 1}},
          turn(-kVec3Right));
}

}  // namespace platform
