#pragma once
// One handling preset: suspension, engine, brakes and driving assists, and how
// it is written into a vehicle controller.

#include <string>

namespace platform {
class VehicleController;
struct VehicleBehaviour;
}  // namespace platform

namespace game {

class VehicleConfiguration {
 public:
  std::string behaviorName = "BehaviorName";  // replaced by the preset's name
  float suspesionDistance = 0.2f;             // m, four main wheels
  float forceAppDistance = 0.0f;              // m, four main wheels
  float suspensionSprings = 35000.0f;         // N/m, four main wheels
  float maxEngineTorque = 350.0f;             // N·m
  float highestEngineRPM = 10000.0f;
  float maxBrakeTorque = 8000.0f;  // N·m
  float maxDownForce = 200.0f;     // N per m/s
  bool ABS = false;
  bool TCS = false;
  bool ESP = false;
  bool steerHelper = true;
  float steerAngularVelocity = 0.5f;  // steering helper strengths, 0..1
  float steerLinearVelocity = 0.5f;

  // Suspension of the four main wheels (extra axles keep theirs; a missing
  // wheel is left out), then engine, brakes, down force and assists. The
  // assists go into the controller's own handling.
  void OverrideConfigs(platform::VehicleController& carController) const;

  // The defaults above with the assists of one of the vehicle package's own
  // presets, so a vehicle has the same assists whichever of the two handles it.
  static VehicleConfiguration WithAssistsOf(const platform::VehicleBehaviour& preset);
};

}  // namespace game
