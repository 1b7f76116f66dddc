// The garage spawner: the garage map, then every listed vehicle in order, then the selected
// vehicle shown and recorded.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "content/DataLoader.h"
#include "content/MainMenuDataSpawner.h"
#include "core/GameManager.h"
#include "garage/ModelSkinsManager.h"
#include "garage/VehicleSelectionScript.h"
#include "platform/render/MeshRenderer.h"
#include "platform/save/SaveStore.h"
#include "tests/support/Harness.h"

namespace {

using game::MainMenuDataSpawner;
using platform::AssetRef;
using platform::GameObject;
using platform::Material;
using platform::Runtime;

// The tests spawn fewer entries than this, exactly this many, or two more to go past the end of
// the catalogue.
constexpr int kCatalogued = 5;

// A plain struct and not a gtest fixture, so that the table-driven test can build a new scene for
// each case. It sets up the catalogue, session and garage; Spawn then adds the garage list, the
// saved state and the spawner.
struct GarageScene {
  GarageScene() : assets(h.runtime.AddModule<platform::AssetLoader>(h.runtime)) {
    catalogue = std::make_shared<game::GameDataManager>();
    catalogue->spawningData.environments = {{"Garage", 0, AssetRef("garage")}};
    assets.RegisterPrefab("garage",
                          [](Runtime& rt) -> GameObject& { return rt.CreateObject("g"); });
    for (int id = 0; id < kCatalogued; ++id) {
      const std::string key = "car" + std::to_string(id);
      // Captured by value, since the factory runs after the loop's key has gone.
      assets.RegisterPrefab(key, [key](Runtime& rt) -> GameObject& {
        GameObject& car = rt.CreateObject(key);
        auto& skins = car.AddComponent<game::ModelSkinsManager>();
        // Three meshes, each with its own default material named after car and mesh, such as
        // "car1.2". The materials test compares these very objects.
        for (int mesh = 0; mesh < 3; ++mesh) {
          auto& renderer =
              rt.CreateObject("mesh", &car.transform()).AddComponent<platform::MeshRenderer>();
          skins.defaultSkin.meshData.push_back(
              {&renderer, std::make_shared<Material>(key + "." + std::to_string(mesh))});
        }
        return car;
      });
      game::PlayerVehiclesData entry{"Car" + std::to_string(id), id, AssetRef(key), {}};
      // Two paints against three meshes: the numbers differ so that the expected 2 x 3 = 6 body
      // materials cannot be mistaken for either one.
      entry.vehicleMaterials.bodyColorMaterials = {std::make_shared<Material>("a"),
                                                   std::make_shared<Material>("b")};
      entry.vehicleMaterials.rimMaterials = {std::make_shared<Material>("rim")};
      catalogue->spawningData.playerVehicles.push_back(entry);
    }
    session = game::GameManager::instance();
    loader = &h.Create("DataLoader").AddComponent<game::DataLoader>();
    loader->dataManager = catalogue;
    garage = &h.Create("Rig").AddComponent<game::VehicleSelectionScript>();
    garage->vehicleRoot = &h.Create("Root");
    // The root is moved off the origin so that local and world positions differ. A car put at
    // world (0, 0, 4) would have a local x of -10, not the 0 the placement test expects.
    garage->vehicleRoot->transform().SetPosition(platform::Vec3(10, 0, 0));
  }

  // A garage list of `count` entries with ids 0, 1, ...; owned ids and the selection stored.
  void Spawn(int count, const std::vector<int>& owned, int selected) {
    for (int id = 0; id < count; ++id) {
      game::VehicleSetting entry;
      entry.name = "Entry" + std::to_string(id);
      entry.vehicleID = id;
      garage->playerVehicles.push_back(entry);
    }
    // Ownership is a stored 1 under a key ending in the id, such as "playerVehicle2". Other ids
    // get no value and count as locked.
    for (int id : owned) h.runtime.save().SetInt("playerVehicle" + std::to_string(id), 1);
    h.runtime.save().SetInt("SelectedVehicle", selected);
    spawner = &h.Create("Spawner").AddComponent<MainMenuDataSpawner>();
    spawner->dataLoader = loader;
    spawner->mainmenuVehicles = garage;
    spawner->mapSpawnPoint = &h.Create("MapPoint");
    GameObject& point = h.Create("CarPoint");
    point.transform().SetPosition(platform::Vec3(0, 0, 4));
    spawner->playerVehiclesSpawnPosition = &point;
    spawner->events.onSpawnAllPlayerVehicles.AddListener([this] { ++finished; });
    // Waits for the completion event, so the checks that follow see the finished garage. A failure
    // here leaves Spawn but not the test that called it.
    ASSERT_TRUE(h.RunUntil([this] { return finished > 0; }, 200));
  }

  std::vector<int> Shown() const {
    std::vector<int> shown;
    for (const game::VehicleSetting& entry : garage->playerVehicles) {
      // Entries past the end of the catalogue have no vehicle, so the reference is tested before
      // it is used.
      if (entry.vehicle && entry.vehicle->activeSelf()) shown.push_back(entry.vehicleID);
    }
    return shown;
  }

  // Declared first because the assets reference is initialised from its runtime.
  testing_support::Harness h;
  platform::AssetLoader& assets;
  std::shared_ptr<game::GameDataManager> catalogue;
  game::GameManager* session = nullptr;
  game::DataLoader* loader = nullptr;
  game::VehicleSelectionScript* garage = nullptr;
  MainMenuDataSpawner* spawner = nullptr;
  int finished = 0;
};

// Gives the TEST_F tests the scene's members directly, with a new scene for each test.
struct GarageSpawnerTest : ::testing::Test, GarageScene {};

struct SelectionCase {
  const char* name;
  std::vector<int> owned;
  int selected;
  std::vector<int> shown;
  int current;   // the garage's current vehicle id, -1 when none was set
  int recordId;  // what the session's selected record then holds
  const char* recordName;
};

TEST(MainMenuDataSpawnerSelection, ShowsTheOwnedSelectionOrTheLockedLastVehicle) {
  // With five entries the last vehicle is id 4. Selecting 3, which is not owned, matches nothing;
  // the outcome then depends on whether 4 is owned: locked, it is shown and becomes current;
  // owned, nothing is shown, though the record still holds it.
  const SelectionCase cases[] = {
      {"owned and selected", {0, 2}, 2, {2}, 2, 2, "Entry2"},
      // Otherwise the record keeps the last vehicle spawned, named as the catalogue names it.
      {"no match, last locked: the last is shown", {0}, 3, {4}, 4, 4, "Car4"},
      {"no match, last owned: nothing shown", {0, 4}, 3, {}, -1, 4, "Car4"},
  };
  for (const SelectionCase& c : cases) {
    SCOPED_TRACE(c.name);
    GarageScene run;
    // Set before spawning, so a -1 afterwards means that the garage's current vehicle was never
    // assigned.
    run.garage->currentVehicle.vehicleID = -1;
    run.Spawn(5, c.owned, c.selected);
    EXPECT_EQ(run.Shown(), c.shown);
    EXPECT_EQ(run.garage->currentVehicle.vehicleID, c.current);
    const game::PlayerVehicles& record = *run.session->selectedPlayerVehicle;
    EXPECT_EQ(record.id, c.recordId);
    // The record written is the last spawned vehicle's, as the session listed it.
    EXPECT_EQ(run.session->playerVehicles.back().get(), run.session->selectedPlayerVehicle.get());
    EXPECT_EQ(record.vehicleName_, c.recordName);
    // The record's id doubles as an index here, which works because Spawn numbers the entries from
    // 0 in list order.
    EXPECT_EQ(record.playerVehicle_.get(), run.garage->playerVehicles[c.recordId].vehicle.get());
  }
}

TEST_F(GarageSpawnerTest, EntriesBeyondTheCatalogueAreLoggedButNotSpawned) {
  // Seven entries meet five catalogued cars. The log line appears for all seven, while entries 5
  // and 6 stay without a vehicle and add nothing to the session.
  Spawn(kCatalogued + 2, {0}, 0);
  EXPECT_EQ(h.log->Count("Instantiate Vehicles"), kCatalogued + 2);
  EXPECT_EQ(session->playerVehicles.size(), static_cast<size_t>(kCatalogued));
  for (int i = 0; i < kCatalogued + 2; ++i) {
    EXPECT_EQ(static_cast<bool>(garage->playerVehicles[i].vehicle), i < kCatalogued) << i;
  }
}

TEST_F(GarageSpawnerTest, EachVehicleIsPlacedUnderTheRootWithTheCataloguedMaterials) {
  Spawn(2, {0}, 0);
  // Entry 1 is neither owned nor selected, so its placement and materials do not depend on being
  // the vehicle on show.
  const game::VehicleSetting& entry = garage->playerVehicles[1];
  ASSERT_TRUE(entry.vehicle);
  EXPECT_EQ(entry.vehicle->transform().parent(), &garage->vehicleRoot->transform());
  const platform::Vec3 local = entry.vehicle->transform().localPosition();
  EXPECT_FLOAT_EQ(local.z, 4.0f);
  EXPECT_FLOAT_EQ(local.x, 0.0f);
  auto* skins = entry.vehicle->GetComponent<game::ModelSkinsManager>();
  // Two catalogued paint materials, three default meshes: the default materials twice.
  ASSERT_EQ(entry.vehicleMaterials.bodyColorMaterials.size(), 6u);
  // The index wraps over the three meshes: entry 4 must be the default material of mesh 1.
  // Pointers are compared, so an equal copy would not pass.
  for (size_t i = 0; i < 6; ++i) {
    EXPECT_EQ(entry.vehicleMaterials.bodyColorMaterials[i],
              skins->defaultSkin.meshData[i % 3].material);
  }
  ASSERT_EQ(skins->colorMaterials.size(), 1u);
  EXPECT_EQ(skins->colorMaterials[0].meshData.size(), 3u);
  EXPECT_EQ(entry.vehicleMaterials.rimMaterials.size(), 1u);
}

}  // namespace
