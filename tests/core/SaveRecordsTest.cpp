// Saved keys: composition, flags, the record classes and their log lines.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "core/Levels.h"
#include "core/ModelsSkinsRecord.h"
#include "core/PlayerVehiclesRecord.h"
#include "core/SaveKeys.h"
#include "platform/save/SaveStore.h"
#include "tests/support/Harness.h"

namespace {

using game::Levels;
using game::ModelsSkinsRecord;
using game::PlayerVehiclesRecord;
using testing_support::Harness;

// Checks how saved keys are composed and how the record classes read and write them. The records
// take no arguments and work on the save store of the running Harness, so a Harness must exist
// before any record is used. Tests look at the store directly as well as through the records, to
// pin the exact key and not just that saving and reading agree.
TEST(SaveKeys, ComposedKeysArePlainDecimalDigitsWithoutSeparator) {
  struct Case {
    const char* prefix;
    int32_t id;
    const char* key;
  };
  // The number follows the prefix directly, with its minus sign if it has one and without padding:
  // "Level" and -3 give "Level-3". The two int32_t limits show that no digit is lost at full
  // length.
  for (const Case& c : std::vector<Case>{
           {game::savekeys::kLevelPrefix, 12, "Level12"},
           {game::savekeys::kLevelPrefix, 3, "Level3"},
           {game::savekeys::kPlayerVehiclePrefix, 0, "playerVehicle0"},
           {"Truck", 2, "Truck2"},
           {game::savekeys::kLevelPrefix, -3, "Level-3"},
           {game::savekeys::kLevelPrefix, std::numeric_limits<int32_t>::max(), "Level2147483647"},
           {game::savekeys::kLevelPrefix, std::numeric_limits<int32_t>::min(), "Level-2147483648"},
           {"", 7, "7"},
       }) {
    SCOPED_TRACE(c.key);
    EXPECT_EQ(c.key, game::savekeys::ComposeKey(c.prefix, c.id));
  }
}

// Each record operation writes the one key it names and reads it back from there.
TEST(SaveRecords, EachOperationUsesItsOwnKey) {
  struct Case {
    const char* key;
    std::function<void()> save;  // writes 1 (or the id) to the key
    std::function<bool()> read;  // true when it reads what save wrote
  };
  // Each lambda builds a new record object, so nothing can pass from save to read inside an
  // object; the value has to go through the store. The colour and model skins use the given text
  // as the whole key, while levels and vehicles add the id to a prefix.
  const std::vector<Case> cases{
      {"Level12", [] { Levels().SaveMissionUnlockStatus(12, 1); },
       [] { return Levels().GetMissionUnlockStatus(12); }},
      {"Level-3", [] { Levels().SaveMissionUnlockStatus(-3, 1); },
       [] { return Levels().GetMissionUnlockStatus(-3); }},
      {"playerVehicle0", [] { PlayerVehiclesRecord().SaveVehicleUnlockStatus(0, 1); },
       [] { return PlayerVehiclesRecord().GetVehicleUnlockStatus(0); }},
      {"Truck2", [] { PlayerVehiclesRecord().SaveAndUnlockVehicleColorSkin("Truck2", 1); },
       [] { return PlayerVehiclesRecord().GetVehicleColorSkinUnlockStatus("Truck2"); }},
      {"Chrome", [] { ModelsSkinsRecord().LockUnlockModelSkin("Chrome", 1); },
       [] { return ModelsSkinsRecord().GetModelSkinUnlockStatus("Chrome"); }},
      {"SelectedVehicle", [] { PlayerVehiclesRecord().SaveSelectedVehicleID(1); },
       [] { return PlayerVehiclesRecord().GetSelectedVehicleID() == 1; }},
      {"SelectedSkinID", [] { ModelsSkinsRecord().SaveSelectedSkinID(1); },
       [] { return ModelsSkinsRecord().GetSelectedSkinID() == 1; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    // A new Harness per case starts with an empty save, which the absent-key check needs.
    Harness h;
    EXPECT_FALSE(c.read()) << "absent key must read as 0";
    c.save();
    // Reads the store by key name, because a record that wrote and read the same wrong key would
    // still pass its own read.
    EXPECT_EQ(1, h.runtime.save().GetInt(c.key));
    EXPECT_TRUE(c.read());
  }
  // Leading zeros name another key.
  Harness h;
  h.runtime.save().SetInt("Level012", 1);
  EXPECT_FALSE(Levels().GetMissionUnlockStatus(12));
}

TEST(SaveRecords, FlagsMeanYesOnlyAtExactlyOne) {
  struct Flag {
    const char* key;
    std::function<bool()> read;
  };
  const std::vector<Flag> flags{
      {"Level5", [] { return Levels().GetMissionUnlockStatus(5); }},
      {"playerVehicle5", [] { return PlayerVehiclesRecord().GetVehicleUnlockStatus(5); }},
      {"Truck5", [] { return PlayerVehiclesRecord().GetVehicleColorSkinUnlockStatus("Truck5"); }},
      {"Chrome", [] { return ModelsSkinsRecord().GetModelSkinUnlockStatus("Chrome"); }},
  };
  for (const Flag& flag : flags) {
    // A plain test for non-zero would wrongly accept 2, -1, 11 and the largest int; only the value
    // 1 may count as unlocked.
    for (int32_t value : {1, 0, 2, -1, 11, std::numeric_limits<int32_t>::max()}) {
      SCOPED_TRACE(std::string(flag.key) + " = " + std::to_string(value));
      Harness h;
      // Written straight to the store, so the test covers how the flag is read, whatever a record
      // would write.
      h.runtime.save().SetInt(flag.key, value);
      EXPECT_EQ(value == 1, flag.read());
    }
  }
}

TEST(SaveRecords, UpdatesLogTheirLinesWithTheStatusDigits) {
  struct Case {
    std::function<void()> update;
    const char* line;
  };
  // The number in the line is the status, not the id: vehicle 4 with status 1 logs "Updated 1".
  // The model skin line speaks of "Mission Status" and the level line of "Missions", so the two
  // are told apart by their exact text.
  const std::vector<Case> cases{
      {[] { PlayerVehiclesRecord().SaveVehicleUnlockStatus(4, 1); }, "Vehicle Record is Updated 1"},
      {[] { PlayerVehiclesRecord().SaveVehicleUnlockStatus(4, 0); }, "Vehicle Record is Updated 0"},
      {[] { ModelsSkinsRecord().LockUnlockModelSkin("Gold", 1); },
       "Mission Status Record is Updated 1"},
      {[] { ModelsSkinsRecord().LockUnlockModelSkin("Gold", 0); },
       "Mission Status Record is Updated 0"},
      {[] { Levels().SaveMissionUnlockStatus(2, 1); }, "Missions Record is Updated 1"},
      {[] { Levels().SaveMissionUnlockStatus(2, -2); }, "Missions Record is Updated -2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    Harness h;
    c.update();
    // Compares the whole log, so an update may add its one line and nothing else.
    EXPECT_EQ(std::vector<std::string>{c.line}, h.log->Lines());
  }
  // The other writes log nothing.
  Harness h;
  PlayerVehiclesRecord().SaveSelectedVehicleID(3);
  PlayerVehiclesRecord().SaveAndUnlockVehicleColorSkin("Truck1", 1);
  ModelsSkinsRecord().SaveSelectedSkin("Chrome");
  ModelsSkinsRecord().SaveSelectedSkinID(2);
  EXPECT_TRUE(h.log->Lines().empty());
}

TEST(SaveRecords, LockingWritesZeroOverAnUnlock) {
  Harness h;
  Levels().SaveMissionUnlockStatus(9, 1);
  // Both calls use the key Level9, so the later one decides. An unlock is not permanent.
  Levels().SaveMissionUnlockStatus(9, 0);
  EXPECT_FALSE(Levels().GetMissionUnlockStatus(9));
  EXPECT_EQ(0, h.runtime.save().GetInt("Level9"));
  ModelsSkinsRecord().LockUnlockModelSkin("Stock", 1);
  ModelsSkinsRecord().LockUnlockModelSkin("Stock", 0);
  EXPECT_FALSE(ModelsSkinsRecord().GetModelSkinUnlockStatus("Stock"));
}

TEST(SaveRecords, SelectedSkinIdIsOneValueForAllVehicles) {
  Harness h;
  // Chosen while the first vehicle is shown, read back while another one is.
  ModelsSkinsRecord whileTruckShown;
  whileTruckShown.SaveSelectedSkinID(3);
  // Changes the selected vehicle between writing and reading the skin id; the id must not depend
  // on it.
  PlayerVehiclesRecord().SaveSelectedVehicleID(2);
  ModelsSkinsRecord whileVanShown;
  EXPECT_EQ(3, whileVanShown.GetSelectedSkinID());
  EXPECT_EQ(3, h.runtime.save().GetInt("SelectedSkinID"));
}

TEST(SaveRecords, SelectedSkinNameIsText) {
  Harness h;
  EXPECT_EQ("", ModelsSkinsRecord().GetSlectedSkin());
  // Text outside ASCII must come back unchanged. The name is stored under "selectedSkin", apart
  // from the number under "SelectedSkinID", so saving one does not overwrite the other.
  ModelsSkinsRecord().SaveSelectedSkin("红色 Red");
  EXPECT_EQ("红色 Red", ModelsSkinsRecord().GetSlectedSkin());
  EXPECT_EQ("红色 Red", h.runtime.save().GetString("selectedSkin"));
}

}  // namespace
