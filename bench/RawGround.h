#pragma once
// The static part of a bare Bullet world for the baselines: a triangle-mesh
// ground with Bullet's internal-edge correction, as the engine's layer has
// it, and boxes. Declare it after the world it joins: it leaves the world
// when it goes.

#include <btBulletDynamicsCommon.h>

#include <BulletCollision/CollisionShapes/btTriangleInfoMap.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Math.h"

namespace bench {

btVector3 Bt(const platform::Vec3& v);

class RawGround {
 public:
  RawGround(btDiscreteDynamicsWorld& world, const std::vector<platform::Vec3>& vertices,
            const std::vector<uint32_t>& indices, float friction);
  ~RawGround();
  RawGround(const RawGround&) = delete;
  RawGround& operator=(const RawGround&) = delete;

  void AddBox(const platform::Vec3& size, const platform::Vec3& centre);
  // The statics asleep and the world refreshing only awake objects' bounds,
  // as the engine's layer keeps them: Bullet then moves them into its tree of
  // objects at rest, so a query walks the same broadphase trees as the
  // layer's. Call it before the first step.
  void SleepLikeTheLayer();

 private:
  void AddStatic(btCollisionShape& shape, const btTransform& at, int extraFlags);

  btDiscreteDynamicsWorld& world_;
  float friction_;
  btTriangleMesh mesh_{true, false};
  btTriangleInfoMap edges_;
  std::unique_ptr<btBvhTriangleMeshShape> groundShape_;
  std::vector<std::unique_ptr<btBoxShape>> boxShapes_;
  std::vector<std::unique_ptr<btCollisionObject>> statics_;
};

}  // namespace bench
