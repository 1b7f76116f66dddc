/*
 * Keeps vehicle ownership, the selected vehicle and colour skin flags in the current runtime's
 * save store. Ownership keys are composed here from an id, while colour skin keys arrive
 * ready-made from the caller. Selecting a vehicle does not test or change its ownership.
 */
#include "core/PlayerVehiclesRecord.h"

#include "core/SaveKeys.h"
#include "platform/core/Runtime.h"
#include "platform/log/Log.h"
#include "platform/save/SaveStore.h"

namespace game {

using savekeys::ComposeKey;
using savekeys::kFlagSet;

void PlayerVehiclesRecord::SaveVehicleUnlockStatus(int32_t vehicleID,
                                                   int32_t Type_1ToUnlock_0forNot) {
  // Vehicle 3 is stored under "playerVehicle3"; the number is written as given, not limited to 0
  // and 1.
  platform::Runtime::Current().save().SetInt(ComposeKey(savekeys::kPlayerVehiclePrefix, vehicleID),
                                             Type_1ToUnlock_0forNot);
  platform::log::Info("Vehicle Record is Updated " + std::to_string(Type_1ToUnlock_0forNot));
}

bool PlayerVehiclesRecord::GetVehicleUnlockStatus(int32_t vehicleID) const {
  return platform::Runtime::Current().save().GetInt(
             ComposeKey(savekeys::kPlayerVehiclePrefix, vehicleID)) == kFlagSet;
}

void PlayerVehiclesRecord::SaveSelectedVehicleID(int32_t vehicleID) {
  platform::Runtime::Current().save().SetInt(savekeys::kSelectedVehicle, vehicleID);
}

int32_t PlayerVehiclesRecord::GetSelectedVehicleID() const {
  return platform::Runtime::Current().save().GetInt(savekeys::kSelectedVehicle);
}

void PlayerVehiclesRecord::SaveAndUnlockVehicleColorSkin(const std::string& skinName,
                                                         int32_t Type_1ToUnlock_0forNot) {
  platform::Runtime::Current().save().SetInt(skinName, Type_1ToUnlock_0forNot);
}

// The caller composes the full key, as ModelSkinsManager does from vehicle name and skin id:
// "Truck" and 4 ask for "Truck4".
bool PlayerVehiclesRecord::GetVehicleColorSkinUnlockStatus(const std::string& skinName) const {
  return platform::Runtime::Current().save().GetInt(skinName) == kFlagSet;
}

}  // namespace game
