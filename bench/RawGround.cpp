/*
 * Puts static collision objects into a Bullet world it does not own. The constructor builds the
 * mesh shape and its edge data, AddBox adds boxes, and both register through AddStatic, which
 * shares one friction value. Shapes and objects stay owned here, because Bullet keeps only raw
 * pointers to them.
 */
#include "bench/RawGround.h"

#include <BulletCollision/CollisionDispatch/btInternalEdgeUtility.h>

namespace bench {
namespace {

// Bullet's own edge correction for contacts on the ground mesh.
bool AdjustEdges(btManifoldPoint& cp, const btCollisionObjectWrapper* other, int, int,
                 const btCollisionObjectWrapper* mesh, int part, int index) {
  // The callback receives the mesh second, but Bullet's helper wants it first, hence the swap.
  btAdjustInternalEdgeContacts(cp, mesh, other, part, index);
  return true;
}

}  // namespace

btVector3 Bt(const platform::Vec3& v) {
  return btVector3(v.x, v.y, v.z);
}

RawGround::RawGround(btDiscreteDynamicsWorld& world, const std::vector<platform::Vec3>& vertices,
                     const std::vector<uint32_t>& indices, float friction)
    : world_(world), friction_(friction) {
  gContactAddedCallback = &AdjustEdges;
  // Without merging duplicates, vertices keep their positions in the list, so the caller's indices
  // still fit.
  for (const platform::Vec3& v : vertices) mesh_.findOrAddVertex(Bt(v), false);
  for (size_t i = 0; i + 2 < indices.size(); i += 3) {
    mesh_.addTriangleIndices(static_cast<int>(indices[i]), static_cast<int>(indices[i + 1]),
                             static_cast<int>(indices[i + 2]));
  }
  groundShape_ = std::make_unique<btBvhTriangleMeshShape>(&mesh_, true);
  btGenerateInternalEdgeInfo(groundShape_.get(), &edges_);
  // Bullet calls the global contact callback only for objects carrying this flag; the boxes go
  // without it.
  AddStatic(*groundShape_, btTransform::getIdentity(),
            btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK);
}

RawGround::~RawGround() {
  // Runs before the members are destroyed, so the world never holds dangling pointers.
  for (auto& object : statics_) world_.removeCollisionObject(object.get());
}

void RawGround::AddBox(const platform::Vec3& size, const platform::Vec3& centre) {
  // Bullet takes half extents: a 12 x 20 x 12 box becomes 6, 10, 6.
  auto& shape = *boxShapes_.emplace_back(std::make_unique<btBoxShape>(Bt(size * 0.5f)));
  AddStatic(shape, btTransform(btQuaternion::getIdentity(), Bt(centre)), 0);
}

void RawGround::SleepLikeTheLayer() {
  world_.setForceUpdateAllAabbs(false);
  for (auto& object : statics_) object->forceActivationState(ISLAND_SLEEPING);
}

void RawGround::AddStatic(btCollisionShape& shape, const btTransform& at, int extraFlags) {
  auto& object = *statics_.emplace_back(std::make_unique<btCollisionObject>());
  object.setCollisionShape(&shape);
  object.setWorldTransform(at);
  object.setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT | extraFlags);
  object.setFriction(friction_);
  // The mask leaves out the static group, so statics form no pairs with one another.
  world_.addCollisionObject(&object, btBroadphaseProxy::StaticFilter,
                            btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
}

}  // namespace bench
