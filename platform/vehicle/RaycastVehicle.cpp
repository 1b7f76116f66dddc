#include "platform/vehicle/RaycastVehicle.h"

#include "platform/physics/BulletBridge.h"
#include "platform/physics/PhysicsWorld.h"

namespace platform {
namespace {

// The body axis nearest to a direction given in the body's frame.
int NearestAxis(const btVector3& v) {
  const btVector3 a = v.absolute();
  if (a.x() >= a.y() && a.x() >= a.z()) return 0;
  return a.y() >= a.z() ? 1 : 2;
}

}  // namespace

RaycastVehicle::RaycastVehicle(const PhysicsWorld& world, Rigidbody& chassis, int wheelCount,
                               uint32_t wheelRayMask)
    : chassis_(chassis),
      body_(chassis.bulletBody()),
      raycaster_(world, chassis, wheelRayMask),
      vehicle_(btRaycastVehicle::btVehicleTuning(), body_, &raycaster_),
      mounts_(static_cast<size_t>(wheelCount)) {
  const btRaycastVehicle::btVehicleTuning tuning;
  for (int i = 0; i < wheelCount; ++i) {
    // Real mounts and sizes arrive with the first step.
    btWheelInfo& wheel = vehicle_.addWheel(btVector3(0, 0, 0), btVector3(0, -1, 0),
                                           btVector3(-1, 0, 0), 0.1f, 0.3f, tuning, false);
    // Bullet fills the ray's results only when the wheel is first cast; until then they
    // would be whatever the stack held, and a new car's first step would differ run to run.
    btWheelInfo::RaycastInfo& ray = wheel.m_raycastInfo;
    ray.m_contactNormalWS = btVector3(0, 1, 0);
    ray.m_contactPointWS = btVector3(0, 0, 0);
    ray.m_suspensionLength = wheel.getSuspensionRestLength();
    ray.m_hardPointWS = btVector3(0, 0, 0);
    ray.m_wheelDirectionWS = btVector3(0, -1, 0);
    ray.m_wheelAxleWS = btVector3(-1, 0, 0);
    ray.m_isInContact = false;
    ray.m_groundObject = nullptr;
  }
  vehicle_.setCoordinateSystem(0, 1, 2);
  // A car parked for two seconds must still answer its throttle.
  body_->setActivationState(DISABLE_DEACTIVATION);
}

RaycastVehicle::~RaycastVehicle() {
  const Rigidbody* chassis = chassis_.get();
  if (chassis != nullptr && chassis->bulletBody() == body_) body_->forceActivationState(ACTIVE_TAG);
}

void RaycastVehicle::updateAction(btCollisionWorld* /*world*/, btScalar step) {
  // The chassis can leave the world between the controller's tick and the
  // step (another component disabled it): then the body is gone.
  const Rigidbody* chassis = chassis_.get();
  if (chassis == nullptr || chassis->bulletBody() != body_) return;
  PlaceMounts();
  vehicle_.updateVehicle(step);
  LimitSpeed();
}

void RaycastVehicle::PlaceMounts() {
  const Rigidbody& chassis = *chassis_;
  // Object frame to body frame: the body's pose undone after the object's.
  const btTransform toBody =
      body_->getWorldTransform().inverse() * ToBullet(chassis.position(), chassis.rotation());
  const btMatrix3x3& turn = toBody.getBasis();
  for (int i = 0; i < wheelCount(); ++i) {
    const Mount& m = mounts_[static_cast<size_t>(i)];
    btWheelInfo& w = vehicle_.getWheelInfo(i);
    w.m_chassisConnectionPointCS = toBody * ToBullet(m.point);
    w.m_wheelDirectionCS = turn * ToBullet(m.down);
    // Bullet's wheel forward is up x axle: the axle points left.
    w.m_wheelAxleCS = turn * -ToBullet(m.axle);
  }
  forwardInBody_ = turn * btVector3(0, 0, 1);
  upInBody_ = turn * btVector3(0, 1, 0);
  const int right = NearestAxis(turn * btVector3(1, 0, 0));
  const int up = NearestAxis(turn * btVector3(0, 1, 0));
  const int forward = NearestAxis(forwardInBody_);
  if (right != up && up != forward && right != forward) {
    vehicle_.setCoordinateSystem(right, up, forward);
  }
}

void RaycastVehicle::LimitSpeed() {
  const btMatrix3x3& basis = body_->getWorldTransform().getBasis();
  const btVector3 up = basis * upInBody_;
  const btVector3 v = body_->getLinearVelocity();
  const btVector3 vertical = up * v.dot(up);
  const btVector3 planar = v - vertical;
  const float limit =
      planar.dot(basis * forwardInBody_) >= 0.0f ? forwardSpeedLimit : reverseSpeedLimit;
  const float speed = planar.length();
  if (speed > limit && speed > 0.0f) body_->setLinearVelocity(planar * (limit / speed) + vertical);
}

}  // namespace platform
