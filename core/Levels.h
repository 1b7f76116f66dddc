#pragma once
// A level: its saved unlock flag now; the menu's level entry adds its fields here later.
// The operations hold no state and read or write one key of the save store.

#include <cstdint>

namespace game {

class Levels {
 public:
  // "Level" + id: 1 unlocks the level (mission), 0 locks it.
  void SaveMissionUnlockStatus(int32_t missionID, int32_t Type_1ToUnlock_0forNot);
  bool GetMissionUnlockStatus(int32_t missionID) const;
};

}  // namespace game
