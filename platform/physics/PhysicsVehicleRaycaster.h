#pragma once
// The ray caster for Bullet's raycast vehicle: wheel rays go through the
// physics world's own ray cast, so they skip triggers (a trigger slab on the
// road does not lift the wheels) and the vehicle's own chassis.

#include <cstdint>

#include <BulletDynamics/Vehicle/btVehicleRaycaster.h>

#include "platform/physics/PhysicsWorld.h"

namespace platform {

class Rigidbody;

class PhysicsVehicleRaycaster : public btVehicleRaycaster {
 public:
  // `chassis` must outlive the caster (the vehicle owns both).
  PhysicsVehicleRaycaster(const PhysicsWorld& world, const Rigidbody& chassis,
                          uint32_t layerMask = kAllLayers)
      : world_(world), chassis_(chassis), layerMask_(layerMask) {}

  // The Bullet object hit, or null.
  void* castRay(const btVector3& from, const btVector3& to,
                btVehicleRaycasterResult& result) override;

 private:
  const PhysicsWorld& world_;
  const Rigidbody& chassis_;
  uint32_t layerMask_;
};

}  // namespace platform
