// Catalogue records, lookups by id, and the game's scene tags.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "core/CatalogueEnums.h"
#include "core/CatalogueLookups.h"
#include "core/GameDataManager.h"
#include "core/GameTags.h"
#include "core/SpawnedRecords.h"
#include "tests/support/Harness.h"

namespace game {
namespace {

// Checks the plain data the game is built on: default values of new records, the numbers behind
// two enums, lookups by id, and the registration of scene tags. CatalogueWithRepeatedIds builds
// the catalogue that the lookup test searches, with repeated ids placed so that a search returning
// a later match would fail. Only the tag test needs a Harness, because tags belong to a runtime;
// the rest works on values and the compiler.
TEST(Catalogue, NewOpponentEntriesAndRecordsAreNamedNameWithIdZero) {
  const AiRacingVehiclesData racer;
  EXPECT_EQ("Name", racer.name);
  EXPECT_EQ(0, racer.vehicleID);
  EXPECT_FALSE(racer.AI_Vehicle.RuntimeKeyIsValid());
  const AiCopVehiclesData cop;
  EXPECT_EQ("Name", cop.name);
  EXPECT_EQ(0, cop.vehicleID);
  EXPECT_FALSE(cop.AI_Vehicle.RuntimeKeyIsValid());

  // The spawned records share the default name and id of the catalogue entries, but hold a
  // reference that must test as empty, where the entries hold an asset key that must be invalid.
  const AiRacingVehicles spawnedRacer;
  EXPECT_EQ("Name", spawnedRacer.vehicleName);
  EXPECT_EQ(0, spawnedRacer.id);
  EXPECT_FALSE(spawnedRacer.racingVehicle);
  const AiCopVehicles spawnedCop;
  EXPECT_EQ("Name", spawnedCop.vehicleName);
  EXPECT_EQ(0, spawnedCop.id);
  EXPECT_FALSE(spawnedCop.copVehicle);
}

TEST(Catalogue, EnumerationsHaveTheirStoredNumbers) {
  // The compiler evaluates these, so a renumbered enumerator stops the build of this test instead
  // of failing when it runs.
  static_assert(static_cast<int32_t>(AiVehicleTypes::None) == 0);
  static_assert(static_cast<int32_t>(AiVehicleTypes::RacingVehicles) == 1);
  static_assert(static_cast<int32_t>(AiVehicleTypes::CopVehicles) == 2);
  static_assert(static_cast<int32_t>(mapType::Garage) == 0);
  static_assert(static_cast<int32_t>(mapType::GamePlayMap) == 1);
  // The size is pinned too: a narrower or wider underlying type breaks the build even if every
  // number stays the same.
  static_assert(sizeof(AiVehicleTypes) == sizeof(int32_t) && sizeof(mapType) == sizeof(int32_t));
}

GameDataManager CatalogueWithRepeatedIds() {
  GameDataManager c;
  // The ids run 1, 0, 1, so they are neither unique nor sorted; a lookup that relied on either
  // would be caught.
  c.spawningData.environments = {{"City", 1, platform::AssetRef("maps/city")},
                                 {"Garage", 0, platform::AssetRef("maps/garage")},
                                 {"CityCopy", 1, platform::AssetRef("maps/city2")}};
  // Entries 0 and 2 keep their default vehicle_ID. The lookup of id 0 expects Truck, so it relies
  // on that default being 0, which also makes TruckCopy its duplicate.
  c.spawningData.playerVehicles.resize(3);
  c.spawningData.playerVehicles[0].vehicleName = "Truck";
  c.spawningData.playerVehicles[1].vehicleName = "Van";
  c.spawningData.playerVehicles[1].vehicle_ID = 3;
  c.spawningData.playerVehicles[2].vehicleName = "TruckCopy";
  c.spawningData.AI_RacingVehicles = {{"Racer", 5, {}}, {"RacerCopy", 5, {}}};
  c.spawningData.AI_CopVehicles = {{"Cop", 2, {}}, {"Sheriff", 4, {}}, {"CopCopy", 2, {}}};
  c.skyBoxes = {{"Day", 0, {}}, {"Night", 1, {}}, {"DayCopy", 0, {}}};
  return c;
}

TEST(Catalogue, LookupsReturnTheFirstEntryWithTheIdOrNothing) {
  const GameDataManager catalogue = CatalogueWithRepeatedIds();
  // The name of what a lookup found, or "" for nothing.
  using Lookup = std::function<std::string(int32_t)>;
  // The field is passed as a pointer to member because the records differ: PlayerVehiclesData
  // calls it vehicleName, the others name. The null test comes first, so a failed lookup is never
  // dereferenced.
  auto nameOf = [](const auto* entry, auto field) { return entry ? entry->*field : ""; };
  const Lookup map = [&](int32_t id) { return nameOf(FindMap(catalogue, id), &GameMaps::name); };
  const Lookup vehicle = [&](int32_t id) {
    return nameOf(FindPlayerVehicle(catalogue, id), &PlayerVehiclesData::vehicleName);
  };
  const Lookup racer = [&](int32_t id) {
    return nameOf(FindRacingVehicle(catalogue, id), &AiRacingVehiclesData::name);
  };
  const Lookup cop = [&](int32_t id) {
    return nameOf(FindCopVehicle(catalogue, id), &AiCopVehiclesData::name);
  };
  const Lookup sky = [&](int32_t id) {
    return nameOf(FindSkybox(catalogue, id), &SkyboxesData::name);
  };
  struct Case {
    const char* what;
    // Held by reference, not copied, so the Lookup objects must outlive the table; the named
    // locals above do.
    const Lookup& lookup;
    int32_t id;
    std::string found;
  };
  for (const Case& c : std::vector<Case>{{"map", map, 1, "City"},
                                         {"map", map, 0, "Garage"},
                                         {"map", map, 2, ""},
                                         {"vehicle", vehicle, 0, "Truck"},
                                         {"vehicle", vehicle, 3, "Van"},
                                         {"vehicle", vehicle, -1, ""},
                                         {"racer", racer, 5, "Racer"},
                                         {"racer", racer, 0, ""},
                                         {"cop", cop, 2, "Cop"},
                                         {"cop", cop, 4, "Sheriff"},
                                         {"sky", sky, 0, "Day"},
                                         {"sky", sky, 1, "Night"},
                                         {"sky", sky, 7, ""}}) {
    SCOPED_TRACE(std::string(c.what) + " " + std::to_string(c.id));
    EXPECT_EQ(c.found, c.lookup(c.id));
  }
  // Compares addresses, not names: the lookup must hand back the entry stored in the catalogue,
  // not a copy of it.
  EXPECT_EQ(&catalogue.spawningData.environments[0], FindMap(catalogue, 1));
  EXPECT_EQ(nullptr, FindMap(GameDataManager{}, 0)) << "an empty catalogue has no id 0";
}

TEST(GameTags, RegisteringLetsObjectsCarryEveryGameTag) {
  testing_support::Harness h;
  // Shows that the tag is unknown to a fresh runtime, so its presence further down comes from
  // RegisterGameTags.
  EXPECT_FALSE(h.runtime.tags().Contains("Checkpoint"));
  RegisterGameTags(h.runtime);
  RegisterGameTags(h.runtime);  // a second registration changes nothing
  platform::GameObject& object = h.Create("Tagged");
  for (const char* tag : {"Player", "Checkpoint", "Finish", "Cop", "Hurdle", "StreetLight",
                          "Coins2x", "Coins4x", "Coins6x", "Coins8x", "Coins10x", "BgSound"}) {
    SCOPED_TRACE(tag);
    EXPECT_TRUE(h.runtime.tags().Contains(tag));
    object.SetTag(tag);
    EXPECT_TRUE(object.CompareTag(tag));
  }
  // Covers both registrations and each SetTag in the loop: none of them may report an error.
  EXPECT_TRUE(h.log->ErrorLines().empty());
  const auto& all = h.runtime.tags().All();
  // Contains would also be true for a tag listed twice, so the count is what shows that
  // registering again added no second entry.
  EXPECT_EQ(1, std::count(all.begin(), all.end(), "Player"));
}

}  // namespace
}  // namespace game
