#include "ai/VdcBehaviour.h"

#include <array>

#include "platform/vehicle/VehicleBehaviour.h"

namespace game {
namespace {

constexpr std::array<std::string_view, kVdcBehaviourCount> kNames = {"Simulator", "Racing", "Drift",
                                                                     "SemiArcade", "Fun"};

// The package reads the value as its preset index: both lists must stay in step.
static_assert(static_cast<int32_t>(VdcBehaviour::Fun) ==
              static_cast<int32_t>(platform::BehaviourPreset::Fun));
static_assert(static_cast<int32_t>(VdcBehaviour::Drift) ==
              static_cast<int32_t>(platform::BehaviourPreset::Drift));

}  // namespace

std::string_view VdcBehaviourName(int32_t value) {
  if (value < 0 || value >= kVdcBehaviourCount) return {};
  return kNames[static_cast<size_t>(value)];
}

}  // namespace game
