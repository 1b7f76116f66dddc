#pragma once
// Drives a car: engine, automatic gearbox, brakes, steering, nitro and the
// driving assists, on Bullet's raycast vehicle. It sits on the vehicle root
// beside the Rigidbody; chassis colliders are on child objects, each wheel is
// a WheelCollider on a child object.
//
// Every physics step (PhysicsTick, before the world steps) it reads its
// inputs: the player's axes from platform::Input unless externalControl is
// set, in which case something else writes throttleInput and the rest. It
// then works out the engine's torque through the current gear, shares it out
// to the driven wheels within their grip (TCS), brakes within grip (ABS),
// steers less the faster it goes, and hands each wheel's forces to the
// raycast vehicle, which acts inside the step. It never exceeds
// maximumSpeed: the torque fades just below it and the speed is clamped at
// the end of every step.
//
// The wheel list is read when the raycast vehicle is set up: at the first
// physics step, and again whenever the Rigidbody comes back into the world
// or a wheel is destroyed. Wheel sizes, suspension, friction and the
// centre-of-mass point are followed at every step. Put the wheels, the
// centre-of-mass point and the chassis colliders under the root.

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/vehicle/Gearbox.h"
#include "platform/vehicle/IndicatorState.h"
#include "platform/vehicle/VehicleBehaviour.h"
#include "platform/vehicle/WheelCollider.h"

namespace platform {

class Input;
class RaycastVehicle;
class VehicleSettings;

class VehicleController : public Component {
 public:
  enum class DriveType : uint8_t { FrontWheels, RearWheels, AllWheels };

  // --- parts (scene data) --------------------------------------------------
  Ref<Rigidbody> rigidbody;  // found on the same object when unset
  Ref<WheelCollider> frontLeftWheel;
  Ref<WheelCollider> frontRightWheel;
  Ref<WheelCollider> rearLeftWheel;
  Ref<WheelCollider> rearRightWheel;
  // More axles (a truck's): they carry load, brake and are driven with the
  // rear axle; they do not steer.
  std::vector<Ref<WheelCollider>> extraWheels;
  // A child object; the body's centre of mass follows it.
  Ref<GameObject> centerOfMass;
  DriveType driveType = DriveType::RearWheels;
  uint32_t wheelRayMask = kAllLayers;  // what the wheels stand on

  // --- engine, gearbox, brakes ----------------------------------------------
  float maximumSpeed = 160.0f;        // km/h
  float maximumReverseSpeed = 30.0f;  // km/h
  int totalGears = 4;                 // read by InitGears
  float maxEngineTorque = 350.0f;     // N·m at the best RPM
  float maxEngineRPM = 7000.0f;
  float minEngineRPM = 900.0f;      // idle
  float shiftTime = 0.25f;          // s without drive while the box shifts
  float brakeTorque = 2500.0f;      // N·m per front wheel at full brake (rear 70 %)
  float handbrakeTorque = 3000.0f;  // N·m per rear wheel
  float downForce = 50.0f;          // N per m/s of speed, at most the car's weight

  // --- steering ---------------------------------------------------------------
  float steerAngle = 35.0f;                   // degrees, at a standstill
  float highSpeedSteerAngle = 8.0f;           // degrees, from highSpeedSteerAngleAtSpeed up
  float highSpeedSteerAngleAtSpeed = 130.0f;  // km/h
  float steerRate = 250.0f;                   // degrees per second the front wheels turn

  // --- nitro ------------------------------------------------------------------
  float nitro = 100.0f;            // 0..100
  float nitroDrainRate = 20.0f;    // per second while boosting
  float nitroRefillRate = 4.0f;    // per second otherwise
  float nitroAcceleration = 3.0f;  // m/s² of extra push while boosting

  // Handling used unless the package-wide preset applies (see
  // behaviourOverride and VehicleSettings).
  VehicleBehaviour behaviour;

  // --- inputs -----------------------------------------------------------------
  float throttleInput = 0.0f;   // 0..1, along `direction`
  float brakeInput = 0.0f;      // 0..1
  float steerInput = 0.0f;      // -1 left .. 1 right
  float clutchInput = 0.0f;     // 0 engaged .. 1 pressed
  float handbrakeInput = 0.0f;  // 0..1
  float boostInput = 0.0f;      // 0..1; above 0.5 burns nitro
  int direction = 1;            // 1 forward, -1 reverse
  int currentGear = 0;          // 0 neutral, 1..gear count
  // While false nothing drives: inputs are ignored, the engine gives no
  // torque and the brakes hold the car.
  bool acceptsInput = true;
  // True: the player's axes are not read; another component writes inputs.
  bool externalControl = false;
  // True: this vehicle keeps `behaviour` even when the package preset is on.
  bool behaviourOverride = false;
  // While set, reading the player's axes leaves brakeInput alone.
  bool brakeOverride = false;
  IndicatorState indicators = IndicatorState::Off;

  VehicleController();
  ~VehicleController() override;

  // --- state --------------------------------------------------------------------
  float speed() const;         // km/h, never negative
  float forwardSpeed() const;  // km/h along the car's heading, negative backwards
  float engineRPM() const { return engineRPM_; }
  bool gasCut() const { return gasCut_; }  // no drive: the box is shifting
  bool engineRunning() const { return engineRunning_; }
  bool isBoosting() const { return boosting_; }
  // Whether each assist acted in the latest physics step.
  bool absActive() const { return absActive_; }
  bool tcsActive() const { return tcsActive_; }
  bool espActive() const { return espActive_; }
  const std::vector<float>& gearRatios() const { return gearbox_.ratios(); }
  // `behaviour`, or the package preset when that applies to this vehicle.
  const VehicleBehaviour& activeBehaviour() const;
  // The steering lock at the current speed, degrees.
  float steerAngleLimit() const;
  float wheelbase() const { return wheelbase_; }  // m, front to rear axle

  // Recomputes the gear ratios for maximumSpeed and totalGears; bad values
  // get an error line and keep the old ratios.
  void InitGears();
  void StartEngine();
  // No torque until started again; the box goes to neutral.
  void StopEngine();

  void OnCreated() override;
  void OnDeactivated() override;
  void OnPhysicsTick() override;

 private:
  friend class WheelCollider;

  struct Slot {
    Ref<WheelCollider> wheel;
    bool front = false;
    bool left = false;
    bool driven = false;
    // The wheel's placement version its mount was last worked out from.
    uint64_t placed = UINT64_MAX;
  };
  // What the wheels report from the latest step, gathered once per tick.
  struct Contact {
    float load = 0.0f;         // N
    float groundSpeed = 0.0f;  // m/s along the wheel's heading
    bool grounded = false;
  };
  // The inputs that act in this step.
  struct Drive {
    float throttle = 0.0f;
    float brake = 0.0f;
    float steer = 0.0f;
    float clutch = 0.0f;
    float handbrake = 0.0f;
    float boost = 0.0f;
  };

  // The body's motion at the start of the step, worked out once a step.
  struct Motion {
    Vec3 up{0.0f};
    Vec3 forward{0.0f};
    Vec3 right{0.0f};
    Vec3 velocity{0.0f};        // m/s
    Vec3 planar{0.0f};          // along the ground (the chassis' plane)
    Vec3 spin{0.0f};            // rad/s
    Vec3 centre{0.0f};          // of mass, world
    float centreHeight = 0.0f;  // of the centre of mass above the object's origin, m
    float speed = 0.0f;         // m/s along the ground
    float along = 0.0f;         // m/s along the heading
    float slide = 0.0f;         // degrees from the heading to the travel, negative to the left
  };

  // Per-step share of a gap that a steering helper closes, from its
  // strength (the share closed in each quarter second); kept, as strength
  // and step seldom change.
  class HelperShare {
   public:
    float Share(float strength, float dt);

   private:
    float strength_ = -1.0f;
    float dt_ = 0.0f;
    float share_ = 0.0f;
  };

  Rigidbody* body() const;
  std::vector<Slot> ConfiguredWheels() const;
  float DrivenWheelRadius() const;
  float SteerLimitAt(float kmh) const;
  bool EnsureVehicle(Rigidbody& rb);
  void DropVehicle();
  void FollowCenterOfMass(Rigidbody& rb);
  Motion MeasureMotion(const Rigidbody& rb) const;
  void ReadPlayerInput(const Motion& m);
  Drive CurrentDrive() const;
  void PlaceWheels(const Rigidbody& rb);
  void ReadContacts(const Motion& m);
  void UpdateGearbox(const Drive& d, const Motion& m, float dt);
  // Torque at the driven wheels together, N·m, signed along the heading.
  float EngineTorque(const Drive& d, const Motion& m, float dt);
  // The yaw rate (rad/s about up, positive to the right) the steering asks
  // for, within what the tyres can give.
  float ExpectedYawRate(const VehicleBehaviour& b, const Motion& m) const;
  void Steer(const Drive& d, const VehicleBehaviour& b, const Motion& m, float dt);
  void ApplyWheelForces(const Drive& d, const VehicleBehaviour& b, const Motion& m, float mass,
                        float wheelTorque, float dt);
  // Grip of a wheel's tyre along its heading (N) and across it (a share of its load).
  float TyreGrip(const Slot& s, const VehicleBehaviour& b, const Contact& c) const;
  float SideGrip(const Slot& s, const VehicleBehaviour& b) const;
  // N the foot brake and the handbrake put against a wheel's roll.
  float BrakeForce(const Drive& d, const Slot& s) const;
  // Holds a braked car that has all but stopped where it stands.
  void HoldParked(const Drive& d, const VehicleBehaviour& b, const Motion& m, Rigidbody& rb,
                  float dt);
  void ApplyHelpers(const VehicleBehaviour& b, const Motion& m, Rigidbody& rb, float dt);
  void ApplyPushes(const Drive& d, const Motion& m, Rigidbody& rb, float dt);

  Gearbox gearbox_;
  std::unique_ptr<RaycastVehicle> vehicle_;
  PhysicsWorld* world_ = nullptr;  // the world vehicle_ was added to
  // Modules live as long as the runtime: found once, kept.
  mutable const VehicleSettings* settings_ = nullptr;
  Input* input_ = nullptr;
  std::vector<Slot> slots_;
  std::vector<Contact> contacts_;
  float wheelbase_ = 2.5f;
  float frontSteer_ = 0.0f;  // degrees the front wheels point now
  HelperShare linearHelper_;
  HelperShare angularHelper_;
  float engineRPM_ = 0.0f;
  float shiftTimer_ = 0.0f;
  bool gasCut_ = false;
  bool engineRunning_ = true;
  bool boosting_ = false;
  bool absActive_ = false;
  bool tcsActive_ = false;
  bool espActive_ = false;
  bool reportedNoWorld_ = false;
  bool reportedNoWheels_ = false;
};

}  // namespace platform
