/*
 * Answers the vehicle's wheel rays with PhysicsWorld::CastRay and translates the hit into Bullet's
 * result record.
 */
#include "platform/physics/PhysicsVehicleRaycaster.h"

#include <btBulletCollisionCommon.h>

#include "platform/physics/BulletBridge.h"

namespace platform {

void* PhysicsVehicleRaycaster::castRay(const btVector3& from, const btVector3& to,
                                       btVehicleRaycasterResult& result) {
  const btScalar length = (to - from).length();
  // Rejects a zero or NaN length, by which the fraction below would be divided.
  if (!(length > 0.0f)) return nullptr;
  world_.SyncForQuery();
  RaycastHit hit;
  const btCollisionObject* object = nullptr;
  const PhysicsWorld::RayQuery query{layerMask_, false, &chassis_};
  if (!world_.CastRay(from, to, query, hit, &object)) return nullptr;
  result.m_hitPointInWorld = ToBullet(hit.point);
  result.m_hitNormalInWorld = ToBullet(hit.normal);
  // Bullet wants a fraction of the ray: a hit at 0.3 m on a 0.5 m ray gives 0.6.
  result.m_distFraction = hit.distance / length;
  // Bullet's interface hands the object back untyped and non-const.
  return const_cast<btCollisionObject*>(object);
}

}  // namespace platform
