#pragma once
// Triangle geometry that mesh renderers draw and mesh colliders collide with.
// Positions are in the object's own frame; indices form counter-clockwise
// triangles seen from outside.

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

  // Appends a box or quad to this mesh (maps merge their pieces into one).
  void AddBox(const Vec3& size, const Vec3& center, const Quat& rotation = kQuatIdentity);
  void AddQuad(float width, float depth, const Vec3& center);

  std::vector<Vec3> vertices;
  std::vector<Vec3> normals;
  std::vector<Vec2> uvs;
  std::vector<uint32_t> indices;
};

}  // namespace platform
