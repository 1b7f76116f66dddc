/*
 * Supplies the handling presets and their names, both in BehaviourPreset order, so one index means
 * the same preset in either. A new preset has to go into the enum, the count, the name array and
 * the list together. Fields a preset leaves out keep the struct's defaults, so changing a default
 * changes those presets as well.
 */
#include "platform/vehicle/VehicleBehaviour.h"

#include <array>

namespace platform {

std::string_view BehaviourPresetName(int32_t index) {
  static constexpr std::array<std::string_view, kBehaviourPresetCount> kNames = {
      "Simulator", "Racing", "Drift", "SemiArcade", "Fun"};
  // Checked while still signed: cast to size_t, -1 would become a huge index.
  if (index < 0 || index >= kBehaviourPresetCount) return {};
  return kNames[static_cast<size_t>(index)];
}

std::vector<VehicleBehaviour> DefaultVehicleBehaviours() {
  VehicleBehaviour simulator;
  simulator.handbrakeGrip = 0.55f;
  simulator.esp = true;
  simulator.steeringHelper = false;
  simulator.steerHelperLinearStrength = 0.0f;
  simulator.steerHelperAngularStrength = 0.0f;
  simulator.angularDrag = 0.05f;

  // Sticky tyres and a light hand on the wheel, no stability brakes.
  VehicleBehaviour racing;
  racing.frontGrip = 1.3f;
  racing.rearGrip = 1.3f;
  racing.forwardGrip = 1.2f;
  racing.esp = false;
  racing.steerHelperLinearStrength = 0.15f;
  racing.steerHelperAngularStrength = 0.2f;
  racing.angularDrag = 0.3f;

  // A loose rear that slides on throttle and handbrake; the front steers into
  // the slide by itself.
  VehicleBehaviour drift;
  drift.frontGrip = 1.1f;
  drift.rearGrip = 0.85f;
  drift.forwardGrip = 0.95f;
  drift.handbrakeGrip = 0.25f;
  drift.abs = false;
  drift.tcs = false;
  drift.esp = false;
  drift.steerHelperLinearStrength = 0.05f;
  drift.steerHelperAngularStrength = 0.2f;
  // A 20 degree slide adds 14 degrees to the front wheels' target, within the car's steerAngle.
  // Past maxSlideAngle the damping grows over 10 degrees, so here it is full at 45.
  drift.counterSteer = 0.7f;
  drift.maxSlideAngle = 35.0f;
  drift.angularDrag = 0.05f;

  VehicleBehaviour semiArcade;
  semiArcade.frontGrip = 1.15f;
  semiArcade.rearGrip = 1.2f;
  semiArcade.forwardGrip = 1.1f;
  semiArcade.esp = true;
  semiArcade.steerHelperLinearStrength = 0.4f;
  semiArcade.steerHelperAngularStrength = 0.4f;
  semiArcade.counterSteer = 0.2f;
  semiArcade.maxSlideAngle = 30.0f;
  semiArcade.angularDrag = 0.6f;

  // Glued to the road: the car goes where it points.
  VehicleBehaviour fun;
  fun.frontGrip = 1.45f;
  fun.rearGrip = 1.5f;
  fun.forwardGrip = 1.3f;
  fun.handbrakeGrip = 0.35f;
  fun.esp = false;
  // Closes 80% of the gap in 0.25 s, which is about 12% in a 0.02 s step.
  fun.steerHelperLinearStrength = 0.8f;
  fun.steerHelperAngularStrength = 0.8f;
  fun.counterSteer = 0.3f;
  fun.maxSlideAngle = 20.0f;
  fun.angularDrag = 1.5f;

  std::vector<VehicleBehaviour> presets = {simulator, racing, drift, semiArcade, fun};
  for (size_t i = 0; i < presets.size(); ++i) {
    // Named by position, so the list above must keep the enum's order.
    presets[i].name = BehaviourPresetName(static_cast<int32_t>(i));
  }
  return presets;
}

}  // namespace platform
