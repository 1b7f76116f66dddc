/*
 * Passes skin choices and unlock flags straight to the current runtime's save store, with nothing
 * cached here. The chosen name and the chosen id sit under separate keys, so saving one leaves the
 * other as it was.
 */
#include "core/ModelsSkinsRecord.h"

#include "core/SaveKeys.h"
#include "platform/core/Runtime.h"
#include "platform/log/Log.h"
#include "platform/save/SaveStore.h"

namespace game {

void ModelsSkinsRecord::SaveSelectedSkin(const std::string& skinName) {
  platform::Runtime::Current().save().SetString(savekeys::kSelectedSkin, skinName);
}

std::string ModelsSkinsRecord::GetSlectedSkin() const {
  return platform::Runtime::Current().save().GetString(savekeys::kSelectedSkin);
}

void ModelsSkinsRecord::SaveSelectedSkinID(int32_t skinID) {
  platform::Runtime::Current().save().SetInt(savekeys::kSelectedSkinID, skinID);
}

int32_t ModelsSkinsRecord::GetSelectedSkinID() const {
  return platform::Runtime::Current().save().GetInt(savekeys::kSelectedSkinID);
}

// The name is the whole key, with no prefix. PlayerVehiclesRecord uses bare skin names the same
// way, so a flag written here also answers its colour skin query for that name.
void ModelsSkinsRecord::LockUnlockModelSkin(const std::string& skinName,
                                            int32_t Set_1_forUnlock_Or_0_for_not) {
  platform::Runtime::Current().save().SetInt(skinName, Set_1_forUnlock_Or_0_for_not);
  platform::log::Info("Mission Status Record is Updated " +
                      std::to_string(Set_1_forUnlock_Or_0_for_not));
}

bool ModelsSkinsRecord::GetModelSkinUnlockStatus(const std::string& skinName) const {
  return platform::Runtime::Current().save().GetInt(skinName) == savekeys::kFlagSet;
}

}  // namespace game
