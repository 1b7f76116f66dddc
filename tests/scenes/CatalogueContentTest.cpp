// The catalogue's content: every entry names a registered template that
// spawns through the content loader, with the ids and materials the menus
// and missions expect.

#include <gtest/gtest.h>

#include <set>

#include "content/DataLoader.h"
#include "core/GameManager.h"
#include "core/GameTags.h"
#include "platform/assets/AssetLoader.h"
#include "platform/input/Input.h"
#include "platform/nav/NavMesh.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/RenderSettings.h"
#include "platform/vehicle/VehicleAIController.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleSceneManager.h"
#include "platform/vehicle/VehicleSettings.h"
#include "scenes/Catalogue.h"
#include "scenes/GameLayers.h"
#include "scenes/maps/TownLayout.h"
#include "tests/support/Harness.h"

namespace {

using testing_support::Harness;

// Registers the game's content with a runtime and checks it twice: as plain tables, and by
// spawning its entries through the data loader. The modules, tags and layers are set up first,
// then registration returns the catalogue, which the loader component must be given before a test
// asks it for anything. Loads complete over later frames, so the spawning test runs frames before
// it looks at the session records in the GameManager singleton.
struct CatalogueFixture : ::testing::Test {
  CatalogueFixture() : assets(h.runtime.AddModule<platform::AssetLoader>(h.runtime)) {
    h.runtime.AddModule<platform::PhysicsWorld>(h.runtime);
    h.runtime.AddModule<platform::NavMesh>();
    h.runtime.AddModule<platform::Input>(h.runtime);
    h.runtime.AddModule<platform::VehicleSettings>();
    h.runtime.AddModule<platform::VehicleSceneManager>();
    h.runtime.AddModule<platform::RenderSettings>();
    game::RegisterGameTags(h.runtime);
    game::RegisterGameLayers(h.runtime);
    catalogue = game::RegisterContent(assets);
    loader = &h.Create("DataLoader").AddComponent<game::DataLoader>();
    loader->dataManager = catalogue;
    spawn = &h.Create("spawn");
  }

  // Declared before the assets reference, since members are built in this order and that reference
  // is bound to a module added to this harness's runtime.
  Harness h;
  platform::AssetLoader& assets;
  std::shared_ptr<game::GameDataManager> catalogue;
  game::DataLoader* loader = nullptr;
  platform::GameObject* spawn = nullptr;
};

TEST_F(CatalogueFixture, HoldsTheContentTheGameExpectsWithDistinctIds) {
  const game::SpawningData& s = catalogue->spawningData;
  // Asserted rather than expected, because the next lines index both entries.
  ASSERT_EQ(s.environments.size(), 2u);
  EXPECT_EQ(s.environments[0].mapID, 0);
  EXPECT_EQ(s.environments[1].mapID, 1);
  // The vehicle counts are lower bounds, so the catalogue may grow without a change here, while
  // the maps are fixed in number and ids.
  EXPECT_GE(s.playerVehicles.size(), 4u);
  EXPECT_GE(s.AI_RacingVehicles.size(), 3u);
  EXPECT_GE(s.AI_CopVehicles.size(), 2u);
  std::set<int32_t> ids;
  for (const auto& v : s.playerVehicles) {
    // insert reports false for an id already in the set: with ids 0, 1, 1 the third vehicle fails
    // and is named.
    EXPECT_TRUE(ids.insert(v.vehicle_ID).second) << v.vehicleName;
    EXPECT_FALSE(v.vehicleMaterials.bodyColorMaterials.empty()) << v.vehicleName;
    EXPECT_FALSE(v.vehicleMaterials.bodyTextureMaterials.empty()) << v.vehicleName;
    EXPECT_FALSE(v.vehicleMaterials.rimMaterials.empty()) << v.vehicleName;
  }
  ASSERT_EQ(catalogue->skyBoxes.size(), 1u);
  EXPECT_EQ(catalogue->skyBoxes[0].id, 0);
  EXPECT_TRUE(catalogue->weather.rainParticles.RuntimeKeyIsValid());
  EXPECT_FALSE(catalogue->audioClipsData.backgroundClips.empty());
  EXPECT_NE(catalogue->audioClipsData.rainSound, nullptr);
}

TEST_F(CatalogueFixture, EveryEntrySpawnsThroughTheContentLoaderOnTheTown) {
  loader->InstantiateGameMap(1);
  h.RunFrames(1);
  const game::SpawningData& s = catalogue->spawningData;
  // Shared by the three spawn loops and raised before each use: the first vehicle stands at -32,
  // the second at -24, and a ninth would stand at 32. This keeps the vehicles 8 apart along one
  // road.
  float x = -40.0f;
  auto next = [&]() -> const platform::Transform& {
    // One spawn object is moved along for all of them, so each spawn needs its own call to next().
    spawn->transform().SetPosition(platform::Vec3(x += 8.0f, 0.5f, game::town::RoadCentre(2)));
    return spawn->transform();
  };
  for (const auto& v : s.playerVehicles) loader->InstantiatePlayerVehicle(v.vehicle_ID, next());
  // Races give their racers a route, as the spawner does.
  platform::GameObject& route = h.Create("route");
  for (const platform::Vec3& corner : game::town::LoopAround(1, 1, 2, 2)) {
    h.Create("waypoint", &route.transform()).transform().SetPosition(corner);
  }
  for (const auto& r : s.AI_RacingVehicles) {
    // The racer exists only once its load completes, so the route is attached in the callback. It
    // uses the AI controller unchecked, so each racing template must carry one.
    loader->InstantiateAiRacingVehicle(r.vehicleID, next())
        .Completed([&route](const platform::LoadHandle& done) {
          done.Object()->GetComponent<platform::VehicleAIController>()->waypointContainer = &route;
        });
  }
  for (const auto& c : s.AI_CopVehicles) loader->instantiateAiPoliceVehicle(c.vehicleID, next());
  loader->LoadAndIntstantiateRain();
  loader->LoadSkybox(0);
  // Gives the requested loads time to complete; the checks below read only their results.
  h.RunFrames(50);

  game::GameManager& session = *game::GameManager::instance();
  EXPECT_EQ(session.playerVehicles.size(), s.playerVehicles.size());
  EXPECT_EQ(session.racingVehicles.size(), s.AI_RacingVehicles.size());
  EXPECT_EQ(session.copVehicles.size(), s.AI_CopVehicles.size());
  for (const auto& record : session.playerVehicles) {
    // Stops the test here, since the next lines dereference the vehicle.
    ASSERT_TRUE(record->playerVehicle_);
    EXPECT_TRUE(record->playerVehicle_->CompareTag("Player"));
    EXPECT_NE(record->playerVehicle_->GetComponent<platform::VehicleController>(), nullptr);
  }
  for (const auto& record : session.copVehicles) EXPECT_TRUE(record->copVehicle->CompareTag("Cop"));
  EXPECT_NE(h.runtime.GetModule<platform::RenderSettings>()->skybox, nullptr);
  // The message is evaluated only when the check fails, so front() is never called on an empty
  // list.
  EXPECT_TRUE(h.log->ErrorLines().empty()) << h.log->ErrorLines().front();
}

}  // namespace
