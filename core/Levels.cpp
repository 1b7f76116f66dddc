/*
 * Stores an unlock number per mission in the current runtime's save store. Writer and reader
 * compose the same key, so a saved flag is found again.
 */
#include "core/Levels.h"

#include <string>

#include "core/SaveKeys.h"
#include "platform/core/Runtime.h"
#include "platform/log/Log.h"
#include "platform/save/SaveStore.h"

namespace game {

void Levels::SaveMissionUnlockStatus(int32_t missionID, int32_t Type_1ToUnlock_0forNot) {
  platform::Runtime::Current().save().SetInt(
      savekeys::ComposeKey(savekeys::kLevelPrefix, missionID), Type_1ToUnlock_0forNot);
  platform::log::Info("Missions Record is Updated " + std::to_string(Type_1ToUnlock_0forNot));
}

// Mission 12 reads "Level12"; only exactly 1 counts as unlocked, so a stored 2 reads as locked.
bool Levels::GetMissionUnlockStatus(int32_t missionID) const {
  return platform::Runtime::Current().save().GetInt(
             savekeys::ComposeKey(savekeys::kLevelPrefix, missionID)) == savekeys::kFlagSet;
}

}  // namespace game
