/*
 * Picks the shared handling preset by index; null tells the caller to use the vehicle's own.
 */
#include "platform/vehicle/VehicleSettings.h"

#include <string>

#include "platform/log/Log.h"

namespace platform {

const VehicleBehaviour* VehicleSettings::ActiveBehaviour() const {
  if (!overrideBehaviour) return nullptr;
  if (selectedBehaviourIndex >= 0 &&
      static_cast<size_t>(selectedBehaviourIndex) < behaviours.size()) {
    return &behaviours[static_cast<size_t>(selectedBehaviourIndex)];
  }
  // Controllers ask every physics step: one line per bad index is enough.
  if (reportedIndex_ != selectedBehaviourIndex) {
    // A valid index leaves this value alone, so going from bad index 9 to a valid one and back
    // logs 9 only once.
    reportedIndex_ = selectedBehaviourIndex;
    log::Error("Vehicle behaviour " + std::to_string(selectedBehaviourIndex) + " does not exist (" +
               std::to_string(behaviours.size()) + " presets); vehicles keep their own handling");
  }
  return nullptr;
}

}  // namespace platform
