#include "platform/vehicle/VehicleController.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include <BulletDynamics/Vehicle/btWheelInfo.h>
#include <btBulletDynamicsCommon.h>

#include "platform/core/Runtime.h"
#include "platform/input/Input.h"
#include "platform/log/Log.h"
#include "platform/vehicle/RaycastVehicle.h"
#include "platform/vehicle/VehicleSettings.h"

namespace platform {
namespace {

constexpr float kGravity = 9.81f;
constexpr float kRPMPerRadianPerSecond = 60.0f / (2.0f * std::numbers::pi_v<float>);
constexpr float kDegreesToRadians = std::numbers::pi_v<float> / 180.0f;
constexpr float kDefaultRadius = 0.34f;
// Shares of a tyre's grip: spinning on throttle, sliding locked, and held
// just short of locking by ABS.
constexpr float kSpinGrip = 0.75f;
constexpr float kLockedGrip = 0.7f;
constexpr float kLockedSideGrip = 0.35f;
constexpr float kAbsGrip = 0.95f;
constexpr float kMinSpinSideGrip = 0.45f;
// A wheel spinning on full slip runs at this share of the engine's maximum RPM.
constexpr float kSpinRPMShare = 0.6f;
// Drag of the tyres, and of the engine on the driven wheels off throttle, as
// shares of each wheel's load.
constexpr float kRollingResistance = 0.012f;
constexpr float kEngineBraking = 0.03f;
constexpr float kRearBrakeShare = 0.7f;
// Below this speed (km/h) a held brake pedal selects the other direction.
constexpr float kDirectionChangeSpeed = 3.0f;
// Below this speed (km/h) a braked car stands on its tyres' static grip.
constexpr float kParkingSpeed = 1.0f;
// Throttle below this share counts as released.
constexpr float kNoThrottle = 0.05f;
// Torque fades over this last share of the maximum speed.
constexpr float kSpeedFadeShare = 0.04f;
constexpr float kFreeRevRate = 8000.0f;  // RPM per second out of gear
// Suspension forces beyond this many times the car's weight are cut.
constexpr float kMaxSuspensionWeights = 8.0f;
// ESP steps in above this speed (km/h) and this yaw error (rad/s).
constexpr float kEspSpeed = 18.0f;
constexpr float kEspThreshold = 0.1f;
constexpr float kEspCounterSteer = 0.5f;
// ESP lets the front steer this many times the angle of the tightest turn
// the tyres can hold.
constexpr float kEspSteerMargin = 2.0f;
constexpr float kEspBrakePerError = 15.0f;  // N per kg per rad/s of yaw error
constexpr float kEspTorqueCut = 2.0f;       // share of the drive cut per rad/s of yaw error

// A 0..1 input; anything that is not a number reads as released.
float Unit(float value) {
  return std::isfinite(value) ? Clamp01(value) : 0.0f;
}

// Share of the engine's best torque at a share of its maximum RPM.
float TorqueCurve(float rpmShare) {
  const float x = Clamp01(rpmShare);
  return 0.6f + 1.6f * x - 1.6f * x * x;
}

// The placement of `t` in the frame of its ancestor `root` (the frame the
// body's shape and centre of mass are given in), from the local placements
// between them: no world placements are worked out.
void PlaceIn(const Transform& t, const Transform& root, Vec3& point, Quat& turn) {
  point = t.localPosition();
  turn = t.localRotation();
  for (const Transform* p = t.parent(); p != nullptr; p = p->parent()) {
    if (p == &root) {
      point *= root.localScale();
      return;
    }
    point = p->localPosition() + Rotate(p->localRotation(), p->localScale() * point);
    turn = p->localRotation() * turn;
  }
}

Vec3 PointIn(const Transform& t, const Transform& root) {
  Vec3 point;
  Quat turn;
  PlaceIn(t, root, point, turn);
  return point;
}

float SafeRadius(const WheelCollider& w) {
  return w.radius > 0.01f ? w.radius : kDefaultRadius;
}

}  // namespace

VehicleController::VehicleController() = default;

VehicleController::~VehicleController() {
  // At the runtime's teardown the world can go before its objects.
  Runtime* runtime = Runtime::CurrentOrNull();
  if (runtime == nullptr || runtime->GetModule<PhysicsWorld>() != world_) world_ = nullptr;
  DropVehicle();
}

// --- state --------------------------------------------------------------------

float VehicleController::HelperShare::Share(float strength, float dt) {
  if (strength == strength_ && dt == dt_) return share_;
  strength_ = strength;
  dt_ = dt;
  const float s = Clamp01(strength);
  share_ = s >= 1.0f ? 1.0f : 1.0f - std::pow(1.0f - s, dt / 0.25f);
  return share_;
}

Rigidbody* VehicleController::body() const {
  return rigidbody.get();
}

// Along the ground: the suspension's push at the end of each step leaves a
// resting car a small upward velocity that is no speed.
float VehicleController::speed() const {
  const Rigidbody* rb = body();
  if (rb == nullptr) return 0.0f;
  return Magnitude(ProjectOnPlane(rb->velocity(), Up(rb->rotation()))) * 3.6f;
}

float VehicleController::forwardSpeed() const {
  const Rigidbody* rb = body();
  if (rb == nullptr) return 0.0f;
  return Dot(rb->velocity(), Forward(rb->rotation())) * 3.6f;
}

const VehicleBehaviour& VehicleController::activeBehaviour() const {
  if (!behaviourOverride) {
    if (settings_ == nullptr) settings_ = runtime().GetModule<VehicleSettings>();
    if (settings_ != nullptr) {
      if (const VehicleBehaviour* preset = settings_->ActiveBehaviour()) return *preset;
    }
  }
  return behaviour;
}

float VehicleController::steerAngleLimit() const {
  return SteerLimitAt(speed());
}

float VehicleController::SteerLimitAt(float kmh) const {
  const float share = highSpeedSteerAngleAtSpeed > 0.0f ? kmh / highSpeedSteerAngleAtSpeed : 1.0f;
  return Lerp(steerAngle, highSpeedSteerAngle, share);
}

// --- operations -------------------------------------------------------------------

void VehicleController::InitGears() {
  if (!gearbox_.Rebuild(totalGears, maximumSpeed, maxEngineRPM, DrivenWheelRadius())) {
    log::Error("VehicleController on \"" + name() + "\" cannot build " +
               std::to_string(totalGears) + " gears for " + std::to_string(maximumSpeed) +
               " km/h at " + std::to_string(maxEngineRPM) + " RPM; it keeps its " +
               std::to_string(gearbox_.gearCount()) + " gears");
    return;
  }
  currentGear = Clamp(currentGear, 0, gearbox_.gearCount());
}

void VehicleController::StartEngine() {
  engineRunning_ = true;
}

void VehicleController::StopEngine() {
  engineRunning_ = false;
  currentGear = 0;
  gasCut_ = false;
  shiftTimer_ = 0.0f;
}

// --- hooks ------------------------------------------------------------------------

void VehicleController::OnCreated() {
  if (!rigidbody) rigidbody = GetComponent<Rigidbody>();
  if (!rigidbody)
    log::Error("VehicleController on \"" + name() + "\" has no Rigidbody; it cannot drive");
  InitGears();
}

void VehicleController::OnDeactivated() {
  DropVehicle();
}

void VehicleController::OnPhysicsTick() {
  Rigidbody* rb = body();
  if (rb == nullptr) {
    DropVehicle();
    return;
  }
  if (!EnsureVehicle(*rb)) return;
  const float dt = runtime().clock().deltaTime;
  FollowCenterOfMass(*rb);
  const Motion m = MeasureMotion(*rb);
  if (!externalControl && acceptsInput) ReadPlayerInput(m);
  const Drive d = CurrentDrive();
  const VehicleBehaviour& b = activeBehaviour();
  if (rb->angularDrag != b.angularDrag) rb->SetAngularDrag(b.angularDrag);
  PlaceWheels(*rb);
  ReadContacts(m);
  UpdateGearbox(d, m, dt);
  const float wheelTorque = EngineTorque(d, m, dt);
  Steer(d, b, m, dt);
  ApplyWheelForces(d, b, m, rb->mass, wheelTorque, dt);
  HoldParked(d, b, m, *rb, dt);
  ApplyHelpers(b, m, *rb, dt);
  ApplyPushes(d, m, *rb, dt);
  vehicle_->forwardSpeedLimit = std::max(0.0f, maximumSpeed) / 3.6f;
  vehicle_->reverseSpeedLimit = std::max(0.0f, maximumReverseSpeed) / 3.6f;
}

VehicleController::Motion VehicleController::MeasureMotion(const Rigidbody& rb) const {
  Motion m;
  const Quat rotation = rb.rotation();
  m.up = Up(rotation);
  m.forward = Forward(rotation);
  m.right = Right(rotation);
  m.velocity = rb.velocity();
  m.spin = rb.angularVelocity();
  m.centre = rb.worldCenterOfMass();
  m.centreHeight = Dot(m.centre - rb.position(), m.up);
  m.planar = m.velocity - m.up * Dot(m.velocity, m.up);
  m.speed = Magnitude(m.planar);
  m.along = Dot(m.velocity, m.forward);
  m.slide = m.speed > 0.01f
                ? std::atan2(Dot(m.planar, m.right), Dot(m.planar, m.forward)) / kDegreesToRadians
                : 0.0f;
  return m;
}

// --- set-up -----------------------------------------------------------------------

std::vector<VehicleController::Slot> VehicleController::ConfiguredWheels() const {
  const bool frontDriven = driveType != DriveType::RearWheels;
  const bool rearDriven = driveType != DriveType::FrontWheels;
  std::vector<Slot> wheels;
  auto add = [&wheels](const Ref<WheelCollider>& w, bool front, bool driven) {
    if (w) wheels.push_back(Slot{.wheel = w, .front = front, .driven = driven});
  };
  add(frontLeftWheel, true, frontDriven);
  add(frontRightWheel, true, frontDriven);
  add(rearLeftWheel, false, rearDriven);
  add(rearRightWheel, false, rearDriven);
  for (const Ref<WheelCollider>& w : extraWheels) add(w, false, rearDriven);
  return wheels;
}

float VehicleController::DrivenWheelRadius() const {
  float total = 0.0f;
  int count = 0;
  // The set-up wheels once there are some: no list is made each step.
  const std::vector<Slot> configured = slots_.empty() ? ConfiguredWheels() : std::vector<Slot>{};
  for (const Slot& s : slots_.empty() ? configured : slots_) {
    if (!s.wheel || !s.driven) continue;
    total += SafeRadius(*s.wheel);
    ++count;
  }
  return count > 0 ? total / static_cast<float>(count) : kDefaultRadius;
}

bool VehicleController::EnsureVehicle(Rigidbody& rb) {
  if (world_ == nullptr) world_ = runtime().GetModule<PhysicsWorld>();
  if (world_ == nullptr) {
    if (!reportedNoWorld_)
      log::Error("VehicleController on \"" + name() + "\" finds no PhysicsWorld");
    reportedNoWorld_ = true;
    return false;
  }
  btRigidBody* bulletBody = rb.bulletBody();
  if (bulletBody == nullptr) {
    DropVehicle();
    return false;
  }
  const bool wheelsAlive =
      std::all_of(slots_.begin(), slots_.end(), [](const Slot& s) { return bool(s.wheel); });
  if (vehicle_ != nullptr && vehicle_->body() == bulletBody && wheelsAlive) return true;

  DropVehicle();
  slots_ = ConfiguredWheels();
  if (slots_.empty()) {
    if (!reportedNoWheels_) log::Error("VehicleController on \"" + name() + "\" has no wheels");
    reportedNoWheels_ = true;
    return false;
  }
  for (const Slot& s : slots_) {
    const WheelCollider& w = *s.wheel;
    if (!(w.radius > 0.01f) || !(w.suspensionDistance >= 0.0f) ||
        !(w.suspensionSpring.spring > 0.0f)) {
      log::Error(
          "WheelCollider on \"" + w.name() +
          "\" needs a radius, a suspension distance >= 0 and a spring > 0; it uses safe values");
    }
  }
  const int count = static_cast<int>(slots_.size());
  vehicle_ = std::make_unique<RaycastVehicle>(*world_, rb, count, wheelRayMask);
  world_->bulletWorld().addAction(vehicle_.get());
  contacts_.assign(slots_.size(), Contact{});
  float front = 0.0f;
  float rear = 0.0f;
  int fronts = 0;
  for (int i = 0; i < count; ++i) {
    Slot& s = slots_[static_cast<size_t>(i)];
    s.wheel->controller_ = this;
    s.wheel->index_ = i;
    const Vec3 mount = PointIn(s.wheel->transform(), transform());
    s.left = mount.x < 0.0f;
    (s.front ? front : rear) += mount.z;
    fronts += s.front ? 1 : 0;
  }
  const int rears = count - fronts;
  wheelbase_ = 2.5f;
  if (fronts > 0 && rears > 0) {
    const float span = front / static_cast<float>(fronts) - rear / static_cast<float>(rears);
    if (span > 0.1f) wheelbase_ = span;
  }
  return true;
}

void VehicleController::DropVehicle() {
  if (vehicle_ != nullptr) {
    if (world_ != nullptr) world_->bulletWorld().removeAction(vehicle_.get());
    vehicle_.reset();
  }
  for (Slot& s : slots_) {
    if (!s.wheel) continue;
    s.wheel->controller_.reset();
    s.wheel->index_ = -1;
  }
  slots_.clear();
}

void VehicleController::FollowCenterOfMass(Rigidbody& rb) {
  const GameObject* point = centerOfMass.get();
  if (point == nullptr) return;
  const Vec3 local = PointIn(point->transform(), transform());
  if (!rb.centerOfMass || Distance(*rb.centerOfMass, local) > 1e-4f) rb.SetCenterOfMass(local);
}

// --- inputs -------------------------------------------------------------------------

void VehicleController::ReadPlayerInput(const Motion& m) {
  if (input_ == nullptr) input_ = runtime().GetModule<Input>();
  if (input_ == nullptr) return;
  const float vertical = input_->GetAxis("Vertical");
  steerInput = input_->GetAxis("Horizontal");
  handbrakeInput = input_->GetKey(Key::Space) ? 1.0f : 0.0f;
  boostInput = input_->GetKey(Key::LeftShift) ? 1.0f : 0.0f;
  clutchInput = 0.0f;
  const float sense = direction < 0 ? -1.0f : 1.0f;
  float pedal = vertical * sense;  // positive drives along the current direction
  // Braking at a standstill selects the other direction; the same pedal then drives.
  if (pedal < -0.1f && m.along * 3.6f * sense < kDirectionChangeSpeed) {
    direction = direction < 0 ? 1 : -1;
    pedal = -pedal;
  }
  throttleInput = std::max(0.0f, pedal);
  if (!brakeOverride) brakeInput = std::max(0.0f, -pedal);
}

VehicleController::Drive VehicleController::CurrentDrive() const {
  Drive d;
  if (!acceptsInput) {
    d.brake = 1.0f;
    return d;
  }
  d.throttle = Unit(throttleInput);
  d.brake = Unit(brakeInput);
  d.steer = std::isfinite(steerInput) ? Clamp(steerInput, -1.0f, 1.0f) : 0.0f;
  d.clutch = Unit(clutchInput);
  d.handbrake = Unit(handbrakeInput);
  d.boost = Unit(boostInput);
  return d;
}

// --- the step -------------------------------------------------------------------------

void VehicleController::PlaceWheels(const Rigidbody& rb) {
  const Transform& root = transform();
  const float mass = rb.mass;
  const float weightShare = mass * kGravity / static_cast<float>(slots_.size());
  for (size_t i = 0; i < slots_.size(); ++i) {
    Slot& slot = slots_[i];
    const WheelCollider& w = *slot.wheel;
    // Wheels hang straight from the root and stay put: worked out again only
    // when moved (or when they hang deeper, whose parents may move).
    const Transform& t = w.transform();
    if (t.parent() != &root || t.version() != slot.placed) {
      slot.placed = t.version();
      RaycastVehicle::Mount& m = vehicle_->mount(static_cast<int>(i));
      Quat turn;
      PlaceIn(t, root, m.point, turn);
      m.down = Rotate(turn, -kVec3Up);
      m.axle = Rotate(turn, kVec3Right);
    }

    const float travel =
        std::max(0.0f, std::isfinite(w.suspensionDistance) ? w.suspensionDistance : 0.0f);
    const float spring = w.suspensionSpring.spring > 0.0f ? w.suspensionSpring.spring : 35000.0f;
    const float damper = std::max(0.0f, w.suspensionSpring.damper);
    // Bullet's spring pushes only while compressed past the rest length: the
    // car's share of weight is added to it so the wheel rests at the target.
    const float target = travel * (1.0f - Clamp01(w.suspensionSpring.targetPosition));
    const float rest = std::min(travel, target + weightShare / spring);
    btWheelInfo& info = vehicle_->wheel(static_cast<int>(i));
    info.m_wheelsRadius = SafeRadius(w);
    info.m_suspensionRestLength1 = rest;
    info.m_maxSuspensionTravelCm = rest * 100.0f;
    info.m_suspensionStiffness = spring / mass;  // Bullet scales by the chassis mass
    info.m_wheelsDampingCompression = damper / mass;
    info.m_wheelsDampingRelaxation = damper / mass;
    info.m_maxSuspensionForce = kMaxSuspensionWeights * mass * kGravity;
  }
}

void VehicleController::ReadContacts(const Motion& m) {
  for (size_t i = 0; i < slots_.size(); ++i) {
    const btWheelInfo& info = vehicle_->wheel(static_cast<int>(i));
    Contact& c = contacts_[i];
    c.grounded = info.m_raycastInfo.m_isInContact;
    c.load = c.grounded ? std::min(info.m_wheelsSuspensionForce, info.m_maxSuspensionForce) : 0.0f;
    const float steer = slots_[i].wheel->steerAngle * kDegreesToRadians;
    const Vec3 heading =
        steer == 0.0f ? m.forward : m.forward * std::cos(steer) + m.right * std::sin(steer);
    const btVector3& at =
        c.grounded ? info.m_raycastInfo.m_contactPointWS : info.m_raycastInfo.m_hardPointWS;
    const Vec3 velocity = m.velocity + Cross(m.spin, Vec3(at.x(), at.y(), at.z()) - m.centre);
    c.groundSpeed = Dot(velocity, heading);
  }
}

void VehicleController::UpdateGearbox(const Drive& d, const Motion& m, float dt) {
  if (shiftTimer_ > 0.0f) {
    shiftTimer_ -= dt;
    if (shiftTimer_ <= 0.0f) gasCut_ = false;
  }
  const int gears = gearbox_.gearCount();
  if (!engineRunning_ || gears == 0) {
    currentGear = 0;
    return;
  }
  currentGear = Clamp(currentGear, 0, gears);
  if (currentGear == 0) {
    if (d.throttle > 0.05f) currentGear = 1;
    return;
  }
  // Reverse runs on the first gear's ratio.
  if (direction < 0) {
    currentGear = 1;
    return;
  }
  if (gasCut_) return;
  const float wheelRPM = std::abs(m.along) / DrivenWheelRadius() * kRPMPerRadianPerSecond;
  const int next = gearbox_.Next(currentGear, wheelRPM, maxEngineRPM);
  if (next == currentGear) return;
  currentGear = next;
  gasCut_ = true;
  shiftTimer_ = shiftTime;
}

float VehicleController::EngineTorque(const Drive& d, const Motion& m, float dt) {
  const float ratio = gearbox_.Ratio(currentGear);
  float drivenRPM = 0.0f;
  int driven = 0;
  for (const Slot& s : slots_) {
    if (!s.driven) continue;
    drivenRPM += std::abs(s.wheel->rpm);
    ++driven;
  }
  if (driven > 0) drivenRPM /= static_cast<float>(driven);
  const bool engaged = engineRunning_ && ratio > 0.0f && !gasCut_ && driven > 0;
  const float freeRev = minEngineRPM + d.throttle * (maxEngineRPM - minEngineRPM);
  if (engaged) {
    engineRPM_ = Lerp(std::max(minEngineRPM, drivenRPM * ratio), freeRev, d.clutch);
  } else {
    engineRPM_ = MoveTowards(engineRPM_, engineRunning_ ? freeRev : 0.0f, kFreeRevRate * dt);
  }
  engineRPM_ = std::min(engineRPM_, maxEngineRPM);
  if (!engaged || engineRPM_ >= maxEngineRPM) return 0.0f;

  const float sense = direction < 0 ? -1.0f : 1.0f;
  const float limit = direction < 0 ? maximumReverseSpeed : maximumSpeed;
  const float fade =
      limit > 0.0f ? Clamp01((limit - m.along * 3.6f * sense) / (kSpeedFadeShare * limit)) : 0.0f;
  const float torque = maxEngineTorque * TorqueCurve(engineRPM_ / maxEngineRPM) * d.throttle *
                       (1.0f - d.clutch) * fade;
  return torque * ratio * sense;
}

float VehicleController::ExpectedYawRate(const VehicleBehaviour& b, const Motion& m) const {
  const float wanted = m.along * std::tan(frontSteer_ * kDegreesToRadians) / wheelbase_;
  // No more than the tyres can turn the car at this speed.
  const float grip = std::min(b.frontGrip, b.rearGrip);
  const float most = 1.1f * grip * kGravity / std::max(1.0f, m.speed);
  return Clamp(wanted, -most, most);
}

void VehicleController::Steer(const Drive& d, const VehicleBehaviour& b, const Motion& m,
                              float dt) {
  float target = d.steer * SteerLimitAt(m.speed * 3.6f);
  const bool rolling = m.speed > 3.0f && m.along > 0.0f;
  if (b.esp && rolling) {
    // No more lock than the tyres can turn the car with: the rest would
    // only push the front wide or start a slide.
    const float grip = std::min(b.frontGrip, b.rearGrip);
    const float most =
        std::atan(kEspSteerMargin * grip * kGravity * wheelbase_ / (m.speed * m.speed)) /
        kDegreesToRadians;
    target = Clamp(target, -most, most);
  }
  const float intoSlide = b.esp ? std::max(b.counterSteer, kEspCounterSteer) : b.counterSteer;
  if (intoSlide > 0.0f && rolling) target += m.slide * intoSlide;
  target = Clamp(target, -steerAngle, steerAngle);
  frontSteer_ = MoveTowards(frontSteer_, target, steerRate * dt);
}

void VehicleController::ApplyWheelForces(const Drive& d, const VehicleBehaviour& b, const Motion& m,
                                         float mass, float wheelTorque, float dt) {
  absActive_ = false;
  tcsActive_ = false;
  espActive_ = false;
  const float kmh = m.speed * 3.6f;

  // ESP: brake the one wheel whose drag turns the car back towards the yaw
  // the steering asks for (the outer front in a slide, the inner rear when
  // the car pushes wide), and cut the drive the tyres deliver.
  int grounded = 0;
  for (const Contact& c : contacts_) grounded += c.grounded ? 1 : 0;
  int espWheel = -1;
  float espForce = 0.0f;
  float torqueShare = 1.0f;
  if (b.esp && kmh > kEspSpeed && grounded >= 3) {
    const float yawRate = Dot(m.spin, m.up);
    const float expected = ExpectedYawRate(b, m);
    const float error = yawRate - expected;
    if (std::abs(error) > kEspThreshold) {
      espActive_ = true;
      const bool sliding = std::abs(yawRate) > std::abs(expected);
      const bool brakeLeft = error > 0.0f;  // dragging the left side turns the car left
      for (size_t i = 0; i < slots_.size(); ++i) {
        if (slots_[i].front == sliding && slots_[i].left == brakeLeft && contacts_[i].grounded) {
          espWheel = static_cast<int>(i);
          break;
        }
      }
      espForce = std::abs(error) * mass * kEspBrakePerError;
      torqueShare = Clamp(1.0f - kEspTorqueCut * std::abs(error), 0.1f, 1.0f);
    }
  }

  int driven = 0;
  for (const Slot& s : slots_) driven += s.driven ? 1 : 0;
  const float ratio = gearbox_.Ratio(currentGear);
  for (size_t i = 0; i < slots_.size(); ++i) {
    const Slot& s = slots_[i];
    WheelCollider& w = *s.wheel;
    const Contact& c = contacts_[i];
    btWheelInfo& info = vehicle_->wheel(static_cast<int>(i));
    const float radius = SafeRadius(w);
    const float grip = TyreGrip(s, b, c);
    float sideGrip = SideGrip(s, b);

    float drive = s.driven && driven > 0 ? wheelTorque / static_cast<float>(driven) / radius : 0.0f;
    const bool handbraked = !s.front && d.handbrake > 0.0f;
    float brake = BrakeForce(d, s) + (static_cast<int>(i) == espWheel ? espForce : 0.0f);
    if (handbraked) sideGrip *= Lerp(1.0f, b.handbrakeGrip, d.handbrake);

    float rpm = c.groundSpeed / radius * kRPMPerRadianPerSecond;
    if (c.grounded) {
      if (std::abs(drive) > grip) {
        const float sign = drive > 0.0f ? 1.0f : -1.0f;
        // ESP keeps a sliding car's driven wheels from spinning as TCS does.
        if (b.tcs || espActive_) {
          drive = sign * grip;
          tcsActive_ = true;
        } else {
          // The wheel spins up towards what the engine can turn it to.
          const float slip = std::abs(drive) / std::max(grip, 1.0f) - 1.0f;
          drive = sign * grip * kSpinGrip;
          const float freeRPM = ratio > 0.0f ? kSpinRPMShare * maxEngineRPM / ratio : std::abs(rpm);
          rpm += sign * std::max(0.0f, freeRPM - std::abs(rpm)) * Clamp01(slip);
          sideGrip *= std::max(kMinSpinSideGrip, 1.0f / (1.0f + slip));
        }
      }
      drive *= torqueShare;
      if (brake > grip && std::abs(c.groundSpeed) > 0.5f) {
        // ABS holds the foot brake short of locking; the handbrake locks.
        if (b.abs && !handbraked) {
          brake = grip * kAbsGrip;
          absActive_ = true;
        } else {
          brake = grip * kLockedGrip;
          rpm = 0.0f;
          sideGrip *= kLockedSideGrip;
        }
      }
      brake += kRollingResistance * c.load;
      if (s.driven && d.throttle < kNoThrottle && currentGear > 0) brake += kEngineBraking * c.load;
    } else {
      rpm = w.rpm * 0.98f;  // a wheel in the air runs down
    }

    w.motorTorque = drive * radius;
    w.brakeTorque = brake * radius;
    w.rpm = rpm;
    w.steerAngle = s.front ? frontSteer_ : 0.0f;

    info.m_frictionSlip = sideGrip;
    info.m_steering = w.steerAngle * kDegreesToRadians;
    // Tyre forces act at forceAppPointDistance above the wheel's base: the
    // nearer that is to the centre of mass, the less the body rolls.
    const float base = m.centreHeight - vehicle_->mount(static_cast<int>(i)).point.y +
                       info.m_raycastInfo.m_suspensionLength + radius;
    info.m_rollInfluence = base > 0.05f ? Clamp01(1.0f - w.forceAppPointDistance / base) : 1.0f;
    // Bullet takes either a drive force or a brake per wheel; the brake is an
    // impulse per step.
    if (std::abs(drive) > brake) {
      info.m_engineForce = drive - (drive > 0.0f ? brake : -brake);
      info.m_brake = 0.0f;
    } else {
      info.m_engineForce = 0.0f;
      info.m_brake = (brake - std::abs(drive)) * dt;
    }
  }
}

float VehicleController::TyreGrip(const Slot& s, const VehicleBehaviour& b,
                                  const Contact& c) const {
  return s.wheel->forwardFrictionStiffness * b.forwardGrip * c.load;
}

float VehicleController::SideGrip(const Slot& s, const VehicleBehaviour& b) const {
  return s.wheel->sidewaysFrictionStiffness * (s.front ? b.frontGrip : b.rearGrip);
}

float VehicleController::BrakeForce(const Drive& d, const Slot& s) const {
  const float foot = d.brake * brakeTorque * (s.front ? 1.0f : kRearBrakeShare);
  const float hand = s.front ? 0.0f : d.handbrake * handbrakeTorque;
  return (foot + hand) / SafeRadius(*s.wheel);
}

// Bullet brakes with an impulse after the step has moved the car, and that
// impulse takes out only part of the speed: left to it, a braked car creeps
// down any slope. Nearly stopped, the braked tyres hold it instead, as
// static friction does: a force within the step that balances the pull of
// gravity along the ground and the speed that is left, as far as the brakes
// and the tyres' grip go. Lengthwise only braked wheels hold; sideways every
// tyre on the ground does.
void VehicleController::HoldParked(const Drive& d, const VehicleBehaviour& b, const Motion& m,
                                   Rigidbody& rb, float dt) {
  if (d.throttle >= kNoThrottle || m.speed * 3.6f >= kParkingSpeed || !(dt > 0.0f)) return;
  // What wheel i can hold along its heading and across it, N.
  auto lengthwise = [&](size_t i) {
    return contacts_[i].grounded
               ? std::min(BrakeForce(d, slots_[i]), TyreGrip(slots_[i], b, contacts_[i]))
               : 0.0f;
  };
  auto sideways = [&](size_t i) { return SideGrip(slots_[i], b) * contacts_[i].load; };
  float brakes = 0.0f;
  float tyres = 0.0f;
  for (size_t i = 0; i < slots_.size(); ++i) {
    brakes += lengthwise(i);
    tyres += sideways(i);
  }
  if (!(brakes > 0.0f)) return;
  const Vec3 gravity = rb.useGravity && world_ != nullptr ? world_->gravity : Vec3(0.0f);
  const Vec3 pull = gravity - m.up * Dot(gravity, m.up);
  const Vec3 needed = -(pull + m.planar / dt) * rb.mass;
  // Shares of the force per newton each wheel can hold.
  const float along = Clamp(Dot(needed, m.forward), -brakes, brakes) / brakes;
  const float across = tyres > 0.0f ? Clamp(Dot(needed, m.right), -tyres, tyres) / tyres : 0.0f;
  for (size_t i = 0; i < slots_.size(); ++i) {
    if (!contacts_[i].grounded) continue;
    btWheelInfo& info = vehicle_->wheel(static_cast<int>(i));
    const btVector3& at = info.m_raycastInfo.m_contactPointWS;
    rb.AddForceAtPosition(m.forward * (along * lengthwise(i)) + m.right * (across * sideways(i)),
                          Vec3(at.x(), at.y(), at.z()));
    // The hold does the braking: Bullet's impulse would brake twice.
    info.m_brake = 0.0f;
  }
}

void VehicleController::ApplyHelpers(const VehicleBehaviour& b, const Motion& m, Rigidbody& rb,
                                     float dt) {
  int grounded = 0;
  for (const Contact& c : contacts_) grounded += c.grounded ? 1 : 0;
  if (grounded < 3 || m.speed < 2.0f || m.along <= 0.0f) return;
  Vec3 spin = m.spin;
  float yaw = Dot(spin, m.up);
  // Turning further into a slide that is already at its limit is damped.
  const float excess = std::abs(m.slide) - b.maxSlideAngle;
  const bool damp = b.maxSlideAngle > 0.0f && excess > 0.0f && yaw * m.slide < 0.0f;
  if (damp) {
    const float cut = yaw * Clamp01(excess / 10.0f);
    spin -= m.up * cut;
    yaw -= cut;
  }
  if (!b.steeringHelper) {
    if (damp) rb.SetAngularVelocity(spin);
    return;
  }
  const float linear = linearHelper_.Share(b.steerHelperLinearStrength, dt);
  if (linear > 0.0f) {
    rb.SetVelocity(Rotate(AngleAxis(-m.slide * linear, m.up), m.planar) +
                   m.up * Dot(m.velocity, m.up));
  }
  spin += m.up *
          ((ExpectedYawRate(b, m) - yaw) * angularHelper_.Share(b.steerHelperAngularStrength, dt));
  rb.SetAngularVelocity(spin);
}

void VehicleController::ApplyPushes(const Drive& d, const Motion& m, Rigidbody& rb, float dt) {
  const float mass = rb.mass;
  const float push = std::min(std::max(0.0f, downForce) * m.speed, mass * kGravity);
  if (push > 0.0f) rb.AddForce(-m.up * push);

  // The tank refills only while boost is not asked for.
  const bool wanted = d.boost > 0.5f;
  boosting_ = wanted && nitro > 0.0f && engineRunning_ && direction >= 0;
  if (!wanted) nitro = std::min(100.0f, nitro + nitroRefillRate * dt);
  if (!boosting_) return;
  nitro = std::max(0.0f, nitro - nitroDrainRate * dt);
  const bool onGround =
      std::any_of(contacts_.begin(), contacts_.end(), [](const Contact& c) { return c.grounded; });
  if (!onGround || !(maximumSpeed > 0.0f)) return;
  const float fade = Clamp01((maximumSpeed - m.along * 3.6f) / (kSpeedFadeShare * maximumSpeed));
  rb.AddForce(m.forward * (nitroAcceleration * mass * fade));
}

}  // namespace platform
