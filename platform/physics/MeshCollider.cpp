#include "platform/physics/MeshCollider.h"

#include <algorithm>
#include <string>

#include <BulletCollision/CollisionDispatch/btInternalEdgeUtility.h>
#include <BulletCollision/CollisionShapes/btBvhTriangleMeshShape.h>
#include <BulletCollision/CollisionShapes/btTriangleInfoMap.h>
#include <BulletCollision/CollisionShapes/btTriangleMesh.h>

#include "platform/log/Log.h"
#include "platform/physics/BulletBridge.h"

namespace platform {
namespace {

// The Bullet shape with the triangle data it reads, so they go together. The
// edge info lets contacts on an edge between two triangles of a flat road
// keep the road's normal instead of kicking a body sideways.
class OwningTriangleMeshShape : public btBvhTriangleMeshShape {
 public:
  explicit OwningTriangleMeshShape(std::unique_ptr<btTriangleMesh> mesh)
      : btBvhTriangleMeshShape(mesh.get(), true),
        mesh_(std::move(mesh)),
        edges_(std::make_unique<btTriangleInfoMap>()) {
    btGenerateInternalEdgeInfo(this, edges_.get());
  }

 private:
  std::unique_ptr<btTriangleMesh> mesh_;
  std::unique_ptr<btTriangleInfoMap> edges_;
};

}  // namespace

std::unique_ptr<btCollisionShape> MeshCollider::CreateShape(const Vec3& scale) const {
  const bool inRange = std::all_of(indices.begin(), indices.end(),
                                   [this](uint32_t i) { return i < vertices.size(); });
  if (indices.empty() || indices.size() % 3 != 0 || !inRange) {
    log::Error("The MeshCollider on \"" + name() + "\" has " + std::to_string(vertices.size()) +
               " vertices and " + std::to_string(indices.size()) +
               " indices, which make no triangle list; it is ignored");
    return nullptr;
  }
  auto mesh = std::make_unique<btTriangleMesh>(true, false);
  mesh->preallocateVertices(static_cast<int>(vertices.size()));
  mesh->preallocateIndices(static_cast<int>(indices.size()));
  for (const Vec3& v : vertices) mesh->findOrAddVertex(ToBullet(v * scale), false);
  for (size_t i = 0; i < indices.size(); i += 3) {
    mesh->addTriangleIndices(static_cast<int>(indices[i]), static_cast<int>(indices[i + 1]),
                             static_cast<int>(indices[i + 2]));
  }
  return std::make_unique<OwningTriangleMeshShape>(std::move(mesh));
}

}  // namespace platform
