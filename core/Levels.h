#pragma once
// A level of a menu mode, and its saved unlock flag. The operations hold no state and read or
// write one key of the save store.

#include <cstdint>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/ui/Button.h"

namespace game {

class Levels {
 public:
  std::string name;
  int32_t id = 0;                                  // the missionID of the mission it starts
  platform::Ref<platform::Button> levelButton;     // carries the level's detail card
  platform::Ref<platform::GameObject> lock_Image;  // shown while the level is locked

  // "Level" + id: 1 unlocks the level (mission), 0 locks it.
  void SaveMissionUnlockStatus(int32_t missionID, int32_t Type_1ToUnlock_0forNot);
  bool GetMissionUnlockStatus(int32_t missionID) const;
};

}  // namespace game
