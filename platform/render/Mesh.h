#pragma once
// Triangle geometry that mesh renderers draw and mesh colliders collide with.
// Positions are in the object's own frame; indices form counter-clockwise
// triangles seen from outside. Drawing reads a mesh once, the first time it
// is drawn: build a new mesh to change its shape. A mesh is split into
// sub-meshes, runs of its indices that a renderer draws each with its own
// material (the body's paint, its glass); a mesh that never starts one is a
// single sub-mesh.

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/assets/Asset.h"
#include "platform/core/Math.h"

namespace platform {

class Mesh : public Asset {
 public:
  explicit Mesh(std::string name = "") : Asset(std::move(name)) {}

  // A box centred on `center`.
  static std::shared_ptr<Mesh> Box(const Vec3& size, const Vec3& center = Vec3(0.0f));
  // A flat rectangle facing up, centred on `center`.
  static std::shared_ptr<Mesh> Quad(float width, float depth, const Vec3& center = Vec3(0.0f));

  // A cylinder standing on its axis (local +Y), `height` long, with flat caps;
  // `segments` sides round (at least 3).
  static std::shared_ptr<Mesh> Cylinder(float radius, float height, int segments = 16,
                                        const Vec3& center = Vec3(0.0f));
  // A wedge on a size.x by size.z floor, rising from nothing at its back
  // (-Z) to size.y at its front (+Z); `center` is the middle of its box.
  static std::shared_ptr<Mesh> Ramp(const Vec3& size, const Vec3& center = Vec3(0.0f));

  // Appends a piece to this mesh (maps and cars merge their pieces into one).
  void AddBox(const Vec3& size, const Vec3& center, const Quat& rotation = kQuatIdentity);
  void AddQuad(float width, float depth, const Vec3& center);
  // A wheel is a cylinder turned onto the x axis: rotation Euler(0, 0, 90).
  void AddCylinder(float radius, float height, int segments, const Vec3& center,
                   const Quat& rotation = kQuatIdentity);
  void AddRamp(const Vec3& size, const Vec3& center, const Quat& rotation = kQuatIdentity);

  // Pieces added from now on go into a new sub-mesh.
  void BeginSubMesh() { subMeshStarts.push_back(static_cast<uint32_t>(indices.size())); }
  int subMeshCount() const { return static_cast<int>(subMeshStarts.size()) + 1; }

  std::vector<Vec3> vertices;
  std::vector<Vec3> normals;
  std::vector<Vec2> uvs;
  std::vector<uint32_t> indices;
  // The first index of each sub-mesh after the first, which starts at 0.
  std::vector<uint32_t> subMeshStarts;

 private:
  // A flat polygon, its corners counter-clockwise seen from outside.
  void AddFace(const std::vector<Vec3>& corners, const std::vector<Vec2>& uv, const Vec3& normal);
};

}  // namespace platform
