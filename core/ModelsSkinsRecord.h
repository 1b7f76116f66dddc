#pragma once
// Saved skin choices and unlocks of vehicle models. Holds no state: every operation reads or
// writes one key of the save store.

#include <cstdint>
#include <string>

namespace game {

class ModelsSkinsRecord {
 public:
  // "selectedSkin": the name of the skin last applied to a model.
  void SaveSelectedSkin(const std::string& skinName);
  std::string GetSlectedSkin() const;

  // "SelectedSkinID": one colour skin id for all vehicles, not one per vehicle.
  void SaveSelectedSkinID(int32_t skinID);
  int32_t GetSelectedSkinID() const;

  // The key `skinName` itself: 1 unlocks the skin (or, for a stock skin, chooses it).
  void LockUnlockModelSkin(const std::string& skinName, int32_t Set_1_forUnlock_Or_0_for_not);
  bool GetModelSkinUnlockStatus(const std::string& skinName) const;
};

}  // namespace game
