#pragma once
// The handling character of a vehicle: tyre grip, drift, steering help,
// stability assists and rotation damping. A controller uses its own, or the
// package-wide preset that VehicleSettings selects.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

struct VehicleBehaviour {
  std::string name = "Custom";
  // Multipliers of the wheels' own friction stiffness.
  float frontGrip = 1.0f;    // sideways, front axle
  float rearGrip = 1.0f;     // sideways, rear axle and extra wheels
  float forwardGrip = 1.0f;  // traction and braking, every wheel
  // Share of the rear sideways grip left while the handbrake is pulled.
  float handbrakeGrip = 0.45f;
  bool abs = true;   // releases wheels that braking would lock
  bool tcs = true;   // cuts torque to wheels that would spin
  bool esp = false;  // brakes single wheels and cuts torque against yaw slides
  // Turns the velocity towards the heading (linear) and the yaw rate towards
  // the one the steering asks for (angular), each 0..1 of the gap per 0.25 s.
  bool steeringHelper = true;
  float steerHelperLinearStrength = 0.1f;
  float steerHelperAngularStrength = 0.1f;
  // Share of the slide angle the front wheels steer into by themselves, 0..1.
  float counterSteer = 0.0f;
  // Degrees of slide beyond which the body's yaw into the slide is damped,
  // so a slide stays a drift instead of a spin; 0 for no limit.
  float maxSlideAngle = 0.0f;
  float angularDrag = 0.05f;  // of the body, 1/s
};

// The package's presets, in this order; the index is VehicleSettings'
// selectedBehaviourIndex.
enum class BehaviourPreset : int32_t {
  Simulator = 0,
  Racing = 1,
  Drift = 2,
  SemiArcade = 3,
  Fun = 4
};

inline constexpr int32_t kBehaviourPresetCount = 5;

// "Simulator", "Racing", "Drift", "SemiArcade", "Fun"; empty for any other index.
std::string_view BehaviourPresetName(int32_t index);

// One preset per BehaviourPreset, in its order, each named after it.
std::vector<VehicleBehaviour> DefaultVehicleBehaviours();

}  // namespace platform
