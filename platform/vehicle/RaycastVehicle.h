#pragma once
// The Bullet side of one vehicle: a raycast vehicle on its chassis body,
// stepped as an action inside each physics step. Wheel mounts are given in
// the chassis object's frame and put into the body's frame (its centre of
// mass and principal axes) at every step, so a rebuilt body keeps its wheels
// where they were. After the wheels have acted the body's speed is held to
// the limits, so a speed read after the step never exceeds them.
//
// Owned by a VehicleController, which adds it to the world and removes it
// before the chassis body goes.

#include <cstdint>
#include <vector>

#include <BulletDynamics/Dynamics/btActionInterface.h>
#include <BulletDynamics/Vehicle/btRaycastVehicle.h>

#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/physics/PhysicsVehicleRaycaster.h"
#include "platform/physics/Rigidbody.h"

namespace platform {

class PhysicsWorld;

class RaycastVehicle : public btActionInterface {
 public:
  // Where a wheel's suspension is mounted, in the chassis object's frame.
  struct Mount {
    Vec3 point{0.0f};              // top of the suspension
    Vec3 down{0.0f, -1.0f, 0.0f};  // along which the wheel travels
    Vec3 axle{1.0f, 0.0f, 0.0f};   // the wheel's right
  };

  RaycastVehicle(const PhysicsWorld& world, Rigidbody& chassis, int wheelCount,
                 uint32_t wheelRayMask);
  ~RaycastVehicle() override;
  RaycastVehicle(const RaycastVehicle&) = delete;
  RaycastVehicle& operator=(const RaycastVehicle&) = delete;

  // The body this vehicle was made for; the controller makes a new vehicle
  // when the Rigidbody's body changes.
  btRigidBody* body() const { return body_; }
  int wheelCount() const { return vehicle_.getNumWheels(); }
  btWheelInfo& wheel(int index) { return vehicle_.getWheelInfo(index); }
  const btWheelInfo& wheel(int index) const { return vehicle_.getWheelInfo(index); }
  Mount& mount(int index) { return mounts_[static_cast<size_t>(index)]; }

  // Limits of the speed along the ground (the chassis' plane; forward is the
  // object's +Z), m/s, applied at the end of each step.
  float forwardSpeedLimit = 1.0e9f;
  float reverseSpeedLimit = 1.0e9f;

  void updateAction(btCollisionWorld* world, btScalar step) override;
  void debugDraw(btIDebugDraw* /*drawer*/) override {}

 private:
  void PlaceMounts();
  void LimitSpeed();

  Ref<Rigidbody> chassis_;
  btRigidBody* body_;
  PhysicsVehicleRaycaster raycaster_;
  btRaycastVehicle vehicle_;
  std::vector<Mount> mounts_;
  btVector3 forwardInBody_{0, 0, 1};
  btVector3 upInBody_{0, 1, 0};
};

}  // namespace platform
