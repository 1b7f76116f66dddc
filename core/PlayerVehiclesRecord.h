#pragma once
// Saved ownership and choice of player vehicles. Holds no state: every operation reads or
// writes one key of the save store, so any number of these may exist.

#include <cstdint>
#include <string>

namespace game {

class PlayerVehiclesRecord {
 public:
  // "playerVehicle" + id: 1 owns the vehicle, 0 does not.
  void SaveVehicleUnlockStatus(int32_t vehicleID, int32_t Type_1ToUnlock_0forNot);
  bool GetVehicleUnlockStatus(int32_t vehicleID) const;

  // "SelectedVehicle": the vehicle the player drives (0 when never chosen).
  void SaveSelectedVehicleID(int32_t vehicleID);
  int32_t GetSelectedVehicleID() const;

  // The key `skinName` itself: 1 marks that colour skin as bought.
  void SaveAndUnlockVehicleColorSkin(const std::string& skinName, int32_t Type_1ToUnlock_0forNot);
  bool GetVehicleColorSkinUnlockStatus(const std::string& skinName) const;
};

}  // namespace game
