// The content loader: spawning from the catalogue into the session lists,
// release walks, sky and rain, and scene changes.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "content/DataLoader.h"
#include "core/GameManager.h"
#include "missions/NPC_Status.h"
#include "platform/render/RenderSettings.h"
#include "tests/support/Harness.h"

namespace {

using game::DataLoader;
using game::GameManager;
using platform::AssetKind;
using platform::AssetRef;
using platform::GameObject;
using platform::LoadHandle;
using platform::Ref;
using platform::Runtime;
using platform::Vec3;
using testing_support::Harness;

// Drives the content loader with a small catalogue and checks the session's lists, the log and the
// active scene. The fixture registers prefabs under keys and the catalogue maps ids to those keys;
// a request by id gives a handle whose object is made in a later frame, and the loader then lists
// a record in the session. Release walks take the instances away over several frames and clear the
// lists, and a scene change runs these walks before it loads. A test therefore has to run frames
// between a request and its check.
void ExpectNear(const Vec3& a, const Vec3& b) {
  EXPECT_NEAR(a.x, b.x, 1e-4f);
  EXPECT_NEAR(a.y, b.y, 1e-4f);
  EXPECT_NEAR(a.z, b.z, 1e-4f);
}

struct LoaderFixture : ::testing::Test {
  LoaderFixture()
      : assets(h.runtime.AddModule<platform::AssetLoader>(h.runtime)),
        sky(h.runtime.AddModule<platform::RenderSettings>()) {
    for (const char* key : {"map.garage", "map.town", "car.a", "car.b", "racer", "cop"}) {
      // The key is captured by value, because the builder runs long after this loop has ended.
      assets.RegisterPrefab(key, [key](Runtime& rt) -> GameObject& {
        GameObject& root = rt.CreateObject(key);
        // The conversion makes this a comparison of text; two plain character pointers would be
        // compared by address. The police test reads the id from this component.
        if (std::string(key) == "cop") root.AddComponent<game::NPC_Status>();
        return root;
      });
    }
    // The height of 30 is the template position that rain keeps when there is no car to ride on.
    assets
        .RegisterPrefab("rain", [](Runtime& rt) -> GameObject& { return rt.CreateObject("rain"); })
        .position = Vec3(0, 30, 0);
    assets.RegisterAsset("sky.day", AssetKind::Material,
                         [] { return std::make_shared<platform::Material>("sky.day"); });

    // Shared, so a test can hand the same catalogue to a second loader after this one has gone
    // with its scene.
    auto catalogue = std::make_shared<game::GameDataManager>();
    catalogue->spawningData.environments = {{"Garage", 0, AssetRef("map.garage")},
                                            {"Town", 1, AssetRef("map.town")}};
    catalogue->spawningData.playerVehicles = {{"Coupe", 0, AssetRef("car.a"), {}},
                                              {"Truck", 1, AssetRef("car.b"), {}}};
    game::AiRacingVehiclesData racer;
    racer.name = "Rival";
    racer.vehicleID = 3;
    racer.AI_Vehicle = AssetRef("racer");
    catalogue->spawningData.AI_RacingVehicles = {racer};
    game::AiCopVehiclesData cop;
    cop.name = "Patrol";
    cop.vehicleID = 7;
    cop.AI_Vehicle = AssetRef("cop");
    catalogue->spawningData.AI_CopVehicles = {cop};
    catalogue->skyBoxes = {{"Day", 0, AssetRef("sky.day")}};
    catalogue->weather.rainParticles = AssetRef("rain");

    loader = &h.Create("DataLoader").AddComponent<DataLoader>();
    loader->dataManager = catalogue;
    session = GameManager::instance();
    spawn = &h.Create("spawn");
    // Off the origin, so an instance that ignores its spawn point shows up in the position checks.
    spawn->transform().SetPosition(Vec3(5, 0, 9));
  }

  // Returns the map made for the id after the one frame it takes; the pointer is plain and does
  // not keep the object alive.
  GameObject* SpawnMap(int id) {
    LoadHandle handle = loader->InstantiateGameMap(id);
    h.RunFrames(1);
    return handle.Object();
  }

  // Declared first because the two references below are bound to modules of its runtime in the
  // constructor's initialisers.
  Harness h;
  platform::AssetLoader& assets;
  platform::RenderSettings& sky;
  DataLoader* loader = nullptr;
  GameManager* session = nullptr;
  GameObject* spawn = nullptr;
};

TEST_F(LoaderFixture, TheLoadersStepRunsFirstSoCallersFindTheMapListed) {
  std::vector<std::string> order;
  loader->events.onStartLoadGameMap.AddListener([&] { order.push_back("start"); });
  // This event fires before the map is listed, so a listener that reads the list sees 0 here.
  loader->events.onSpawnGameMap.AddListener(
      [&] { order.push_back("spawned, listed: " + std::to_string(session->environments.size())); });
  LoadHandle handle = loader->InstantiateGameMap(1);
  // The caller's step is added after the loader's own, which the loader attached before returning
  // the handle; that order is why the map is already listed here.
  handle.Completed([&](const LoadHandle& done) {
    order.push_back("caller, listed: " + std::to_string(session->environments.size()));
    EXPECT_EQ(session->environments.back().get(), done.Object());
  });
  h.RunFrames(1);
  EXPECT_EQ(order, (std::vector<std::string>{"start", "spawned, listed: 0", "caller, listed: 1"}));
  EXPECT_EQ(h.log->Lines().front(), "Maps Instantiate call");
  EXPECT_EQ(session->environments.front()->name(), "map.town");

  // The overload with a transform places the map there and logs a line of its own.
  loader->InstantiateGameMap(0, spawn->transform());
  h.RunFrames(1);
  EXPECT_TRUE(h.log->Contains("Maps Instantiate call2"));
  EXPECT_EQ(session->environments.back()->transform().position(), Vec3(5, 0, 9));
}

TEST_F(LoaderFixture, LoadSelectedGameMapLoadsTheRememberedIdOnceTheLoaderIsReady) {
  // Asked for before the loader has had its first frame, so the id must be remembered until it is
  // ready; ten frames are the limit.
  loader->LoadSelectedGameMap(1);
  h.RunUntil([&] { return !session->environments.empty(); }, 10);
  ASSERT_EQ(session->environments.size(), 1u);
  EXPECT_EQ(session->environments[0]->name(), "map.town");
  EXPECT_TRUE(h.log->Contains("Maps are loading"));
}

TEST_F(LoaderFixture, ThePlayerVehicleRecordBecomesTheSelectedOneItself) {
  // Holding the old record keeps its memory from being reused, so the later comparison of pointers
  // cannot match by chance.
  auto menuChoice = session->selectedPlayerVehicle;
  int spawned = 0;
  loader->events.onSpawnPlayerVehicle.AddListener([&] { ++spawned; });
  loader->InstantiatePlayerVehicle(1, spawn->transform());
  h.RunFrames(1);
  ASSERT_EQ(session->playerVehicles.size(), 1u);
  // The same shared record, not an equal copy: a change made through one is seen through the
  // other.
  EXPECT_EQ(session->selectedPlayerVehicle, session->playerVehicles.back());
  EXPECT_EQ(session->selectedPlayerVehicle->vehicleName_, "Truck");
  EXPECT_EQ(session->selectedPlayerVehicle->id, 1);
  EXPECT_EQ(spawned, 1);
  EXPECT_NE(menuChoice, session->selectedPlayerVehicle);

  // The 1 is the catalogue id; the only record in the list stands at index 0.
  loader->UnloadSelectedPlayerVehicle(1);
  EXPECT_TRUE(session->playerVehicles.empty());
}

TEST_F(LoaderFixture, ARacerIsListedOnlyAfterEveryCompletionStepHasRun) {
  LoadHandle handle = loader->InstantiateAiRacingVehicle(3, spawn->transform());
  // Starts at a value the list cannot have, so a callback that never ran is not taken for an empty
  // list.
  size_t listedWhenCallerRan = 99;
  handle.Completed(
      [&](const LoadHandle&) { listedWhenCallerRan = session->racingVehicles.size(); });
  h.RunFrames(1);
  // The reverse of the map's order: a caller's completion step cannot yet find the racer in the
  // session.
  EXPECT_EQ(listedWhenCallerRan, 0u);
  ASSERT_EQ(session->racingVehicles.size(), 1u);
  EXPECT_EQ(session->racingVehicles[0]->vehicleName, "Rival");
  EXPECT_EQ(session->racingVehicles[0]->racingVehicle.get(), handle.Object());
}

TEST_F(LoaderFixture, PoliceVehiclesCarryTheirCatalogueIdAndReleaseOnlyWhenListed) {
  LoadHandle handle = loader->instantiateAiPoliceVehicle(7, spawn->transform());
  h.RunFrames(1);
  GameObject* cop = handle.Object();
  ASSERT_NE(cop, nullptr);
  EXPECT_EQ(cop->GetComponent<game::NPC_Status>()->NPC_data.NPC_Id, 7);

  // An object that is not in the police list must leave the list as it is, even though the request
  // is logged.
  GameObject& stranger = h.Create("stranger");
  loader->UnloadSelectedPoliceVehicle(&stranger);
  EXPECT_EQ(session->copVehicles.size(), 1u);
  loader->UnloadSelectedPoliceVehicle(cop);
  EXPECT_TRUE(session->copVehicles.empty());
  // The plain line comes from both calls, the one with underscores just from the call whose
  // vehicle was listed.
  EXPECT_EQ(h.log->Count("Cop shoud Release"), 2);
  EXPECT_EQ(h.log->Count("Cop shoud Release ____"), 1);
}

TEST_F(LoaderFixture, ReleasingAPoliceVehicleWithNoneListedOnlyLogs) {
  loader->UnloadSelectedPoliceVehicle(spawn);
  EXPECT_EQ(h.log->Lines(), std::vector<std::string>{"Cop shoud Release"});
  // Being passed in is not enough to be released: an object that is not listed stays alive.
  EXPECT_TRUE(spawn->IsAlive());
}

TEST_F(LoaderFixture, UnloadingAllMapsWalksOnePerFrameAndTheLastAnswerDecides) {
  int unloaded = 0;
  loader->events.onUnloadAllMaps.AddListener([&] { ++unloaded; });

  loader->UnLoadAllGameMaps();  // nothing listed: no event
  h.RunFrames(2);
  EXPECT_EQ(unloaded, 0);

  SpawnMap(0);
  SpawnMap(1);
  h.log->Clear();
  loader->UnLoadAllGameMaps();
  // The first map is released within the call itself, before any frame has run.
  EXPECT_EQ(h.log->Lines(), std::vector<std::string>{"Release Status True"});
  h.RunFrames(1);
  EXPECT_EQ(h.log->Count("Release Status True"), 2);
  EXPECT_EQ(unloaded, 0);
  // The second map went in the frame before; the list is cleared and the event fired one frame
  // later.
  h.RunFrames(1);
  EXPECT_TRUE(session->environments.empty());
  EXPECT_EQ(unloaded, 1);

  struct Case {
    bool firstFails;
    size_t listedAfter;
  };
  // The list clears only if the last release succeeds: failing on the first map and succeeding on
  // the second leaves 0 records, the other way round leaves both.
  for (Case c : {Case{true, 0u}, Case{false, 2u}}) {
    session->environments.clear();
    GameObject* first = SpawnMap(0);
    GameObject* last = SpawnMap(1);
    h.runtime.Destroy(c.firstFails ? first : last);  // a release that answers false
    loader->UnLoadAllGameMaps();
    h.RunFrames(3);
    EXPECT_EQ(session->environments.size(), c.listedAfter);
  }
}

TEST_F(LoaderFixture, AMapListChangedDuringTheWalkStopsItWithAnErrorAndNoClear) {
  SpawnMap(0);
  SpawnMap(1);
  int unloaded = 0;
  loader->events.onUnloadAllMaps.AddListener([&] { ++unloaded; });
  loader->UnLoadAllGameMaps();
  // The walk has released the first map and waits for the next frame, so it finds three records
  // where it began with two.
  session->environments.emplace_back(&h.Create("extra"));
  h.RunFrames(3);
  EXPECT_EQ(session->environments.size(), 3u);
  EXPECT_EQ(unloaded, 0);
  EXPECT_EQ(h.log->ErrorLines(),
            std::vector<std::string>{
                "The map list changed while its release walk ran; the walk stops there"});
}

TEST_F(LoaderFixture, UnloadingAllPlayerVehiclesTakesAFramePerVehicleAndKeepsTheSelection) {
  // The ids are 0, 1 and 0: two instances of the same vehicle are listed as separate records.
  for (int id : {0, 1, 0}) loader->InstantiatePlayerVehicle(id, spawn->transform());
  h.RunFrames(1);
  ASSERT_EQ(session->playerVehicles.size(), 3u);
  auto selected = session->selectedPlayerVehicle;
  bool done = false;
  // The loader and the flag are parameters, not captures: the closure dies at the end of this
  // statement while the coroutine still runs, and only parameters are kept in its frame.
  h.runtime.StartDetached([](DataLoader& l, bool& finished) -> platform::ResumableTask<> {
    co_await l.UnloadAllPlayerVehicels();
    finished = true;
  }(*loader, done));
  // One car goes in the call and one in each of these two frames; the list is cleared in the
  // third, and only then does the awaiting task go on.
  h.RunFrames(2);
  EXPECT_FALSE(done);
  h.RunFrames(1);
  EXPECT_TRUE(done);
  EXPECT_TRUE(session->playerVehicles.empty());
  // The selection still points to its record, whose reference to the car is now empty.
  EXPECT_EQ(session->selectedPlayerVehicle, selected);
  EXPECT_FALSE(selected->playerVehicle_) << "the instance itself is released";
}

// Each vehicle kind's release walk, frame by frame: how many of its two
// instances are gone and how many records are listed, right after the call
// and after each frame.
TEST_F(LoaderFixture, EachVehicleKindReleasesAtItsOwnPaceThenClearsItsList) {
  // Entry 0 of both vectors is the state right after the release call, entry n the state after n
  // more frames.
  struct Case {
    const char* kind;
    std::function<LoadHandle()> spawn;
    std::function<void()> releaseAll;
    std::function<size_t()> listed;
    std::vector<int> gone;
    std::vector<size_t> listedAfter;
  };
  // Racers and players lose one instance in the call and one in the next frame, then the list
  // clears. Police lose both in the call, so their list clears one frame sooner.
  const Case cases[] = {
      {"racers",
       [&] { return loader->InstantiateAiRacingVehicle(3, spawn->transform()); },
       [&] { loader->UnloadAll_AiRacingVehicles(); },
       [&] { return session->racingVehicles.size(); },
       {1, 2, 2},
       {2, 2, 0}},
      {"police",
       [&] { return loader->instantiateAiPoliceVehicle(7, spawn->transform()); },
       [&] { loader->UnloadAllPoliceVehicles(); },
       [&] { return session->copVehicles.size(); },
       {2, 2},
       {2, 0}},
      {"players",
       [&] { return loader->InstantiatePlayerVehicle(0, spawn->transform()); },
       [&] { h.runtime.StartDetached(loader->UnloadAllPlayerVehicels()); },
       [&] { return session->playerVehicles.size(); },
       {1, 2, 2},
       {2, 2, 0}},
  };
  for (const Case& c : cases) {
    const LoadHandle first = c.spawn();
    const LoadHandle second = c.spawn();
    h.RunFrames(1);
    ASSERT_EQ(c.listed(), 2u) << c.kind;
    c.releaseAll();
    for (size_t step = 0; step < c.gone.size(); ++step) {
      if (step > 0) h.RunFrames(1);
      // A handle's object turns null once its instance is released, so this counts 0, 1 or 2.
      const int gone = (first.Object() ? 0 : 1) + (second.Object() ? 0 : 1);
      EXPECT_EQ(gone, c.gone[step]) << c.kind << " after " << step << " frames";
      EXPECT_EQ(c.listed(), c.listedAfter[step]) << c.kind << " after " << step << " frames";
    }
  }
  EXPECT_EQ(h.log->ErrorLines(), std::vector<std::string>{});
}

TEST_F(LoaderFixture, TheRacerWalkStopsOnAChangedListWhileThePlayerWalkTakesInNewcomers) {
  loader->InstantiateAiRacingVehicle(3, spawn->transform());
  loader->InstantiateAiRacingVehicle(3, spawn->transform());
  for (int i = 0; i < 3; ++i) loader->InstantiatePlayerVehicle(0, spawn->transform());
  h.RunFrames(1);
  // The third car exists but is taken off the list, so that it can join again while the walk is
  // running.
  const auto newcomer = session->playerVehicles.back();
  session->playerVehicles.pop_back();

  loader->UnloadAll_AiRacingVehicles();
  h.runtime.StartDetached(loader->UnloadAllPlayerVehicels());
  // Both walks have released their first vehicle and are waiting. The racer walk checks for a
  // changed list, even for an empty record such as this one.
  session->racingVehicles.push_back(std::make_shared<game::AiRacingVehicles>());
  session->playerVehicles.push_back(newcomer);
  // Three cars need three frames after the call, one of them for the clearing; the fourth is to
  // spare.
  h.RunFrames(4);
  EXPECT_EQ(session->racingVehicles.size(), 3u) << "stopped: nothing cleared";
  // Index 0 went in the call itself; index 1 would have been next.
  EXPECT_TRUE(session->racingVehicles[1]->racingVehicle) << "and nothing more released";
  EXPECT_EQ(h.log->ErrorLines(),
            std::vector<std::string>{
                "The racer list changed while its release walk ran; the walk stops there"});
  EXPECT_TRUE(session->playerVehicles.empty());
  EXPECT_FALSE(newcomer->playerVehicle_) << "released with the others";
}

TEST_F(LoaderFixture, ASingleRacerIsReleasedByIdAndAMissingOneChangesNothing) {
  LoadHandle racer = loader->InstantiateAiRacingVehicle(3, spawn->transform());
  h.RunFrames(1);
  // No racer with id 4 is listed, so neither the list nor the living racer may change.
  loader->UnloadSelectedRacingVehicle(4);
  EXPECT_EQ(session->racingVehicles.size(), 1u);
  EXPECT_NE(racer.Object(), nullptr);
  loader->UnloadSelectedRacingVehicle(3);
  EXPECT_TRUE(session->racingVehicles.empty());
  EXPECT_EQ(racer.Object(), nullptr);
}

TEST_F(LoaderFixture, RainStaysAtItsTemplateWithoutAPlayerVehicleAndRidesOnOneOtherwise) {
  // No player car has been spawned yet, so the rain has nothing to ride on: it gets no parent and
  // keeps its template position.
  LoadHandle loose = loader->LoadAndIntstantiateRain();
  h.RunFrames(1);
  ASSERT_NE(loose.Object(), nullptr);
  EXPECT_EQ(loose.Object()->transform().parent(), nullptr);
  EXPECT_EQ(loose.Object()->transform().position(), Vec3(0, 30, 0));
  EXPECT_FALSE(h.log->Contains("Rain Transform"));

  // A turned car brings a rotation into the placing of the rain, which is why positions are
  // compared with a tolerance from here on.
  spawn->transform().SetRotation(platform::Euler(0, 90, 0));
  loader->InstantiatePlayerVehicle(0, spawn->transform());
  h.RunFrames(1);
  LoadHandle riding = loader->LoadAndIntstantiateRain();
  h.RunFrames(1);
  GameObject* car = session->selectedPlayerVehicle->playerVehicle_.get();
  ASSERT_NE(riding.Object(), nullptr);
  EXPECT_EQ(riding.Object()->transform().parent(), &car->transform());
  // The rain hangs 6.5 along x and 9.5 above the car, which stands at (5, 0, 9): together (11.5,
  // 9.5, 9).
  ExpectNear(riding.Object()->transform().position(), Vec3(5 + 6.5f, 9.5f, 9));
  // Moving the car alone has to take the rain along with the same offset, as its child.
  car->transform().SetPosition(Vec3(0, 0, 0));
  ExpectNear(riding.Object()->transform().position(), Vec3(6.5f, 9.5f, 0));
  EXPECT_TRUE(h.log->Contains("Rain Transform"));
}

TEST_F(LoaderFixture, SkyboxesAreSetWhenLoadedAndAMissingIdLeavesNoSky) {
  LoadHandle first = loader->LoadAndGetSkybox(0);
  EXPECT_EQ(sky.skybox, nullptr) << "not loaded yet: the sky stays empty";
  h.RunFrames(1);
  ASSERT_NE(first.AssetAs<platform::Material>(), nullptr);
  // No frame is run after this request: an asset that is already loaded must be applied within the
  // call.
  loader->LoadAndGetSkybox(0);
  EXPECT_EQ(sky.skybox, first.AssetAs<platform::Material>()) << "already loaded: set at once";

  // The catalogue has no sky with id 5. A sky is set at this point, so the null below shows that
  // the request cleared it.
  loader->LoadSkybox(5);
  h.RunFrames(1);
  EXPECT_EQ(sky.skybox, nullptr);
  loader->LoadSkybox(0);
  h.RunFrames(1);
  EXPECT_EQ(sky.skybox, first.AssetAs<platform::Material>());
}

TEST_F(LoaderFixture, ASceneChangeReleasesEverythingAndLoadsAfterOneAndAHalfRealSeconds) {
  h.runtime.scenes().Register("MainMenu", 1,
                              [](Runtime& rt, platform::Scene&) { rt.CreateObject("menu"); });
  SpawnMap(1);
  loader->InstantiateAiRacingVehicle(3, spawn->transform());
  loader->instantiateAiPoliceVehicle(7, spawn->transform());
  loader->InstantiatePlayerVehicle(0, spawn->transform());
  h.RunFrames(2);

  // With game time standing still, only a wait measured in real time can come to an end.
  h.runtime.clock().timeScale = 0.0f;  // paused
  loader->LoadScene_("MainMenu");
  h.RunFrames(2);
  EXPECT_TRUE(session->environments.empty());
  EXPECT_TRUE(session->racingVehicles.empty());
  EXPECT_TRUE(session->copVehicles.empty());
  EXPECT_TRUE(session->playerVehicles.empty());
  // The two frames before and these 1.4 s stay just under the 1.5 s wait, so the old scene is
  // still active; the next 0.2 s go past it.
  h.RunSeconds(1.4f);
  EXPECT_EQ(h.runtime.scenes().GetActiveScene().name(), "Untitled");
  h.RunSeconds(0.2f);
  ASSERT_TRUE(h.RunUntil([&] { return h.runtime.Find("menu") != nullptr; }, 5));
  EXPECT_EQ(h.runtime.scenes().GetActiveScene().name(), "MainMenu");
  EXPECT_NE(GameManager::instance(), nullptr) << "the session manager crossed the change";
}

// Frames between two requests for the same change: at once, while the
// release walks run, during the wait, and once the next scene is loading.
struct RepeatedSceneRequest : LoaderFixture, ::testing::WithParamInterface<int> {};

TEST_P(RepeatedSceneRequest, IsIgnoredSoEverythingIsReleasedOnceAndTheSceneLoadsOnce) {
  int builds = 0;
  h.runtime.scenes().Register("GamePlay", 2, [&](Runtime&, platform::Scene&) { ++builds; });
  SpawnMap(1);
  loader->InstantiateAiRacingVehicle(3, spawn->transform());
  loader->InstantiatePlayerVehicle(0, spawn->transform());
  h.RunFrames(2);

  loader->LoadScene_("GamePlay");
  // With 0 frames the second request follows in the same frame, before the release walks have
  // taken a step beyond the call.
  h.RunFrames(GetParam());
  loader->LoadScene_("GamePlay");
  h.RunSeconds(2.0f);
  EXPECT_EQ(h.runtime.scenes().GetActiveScene().name(), "GamePlay");
  EXPECT_EQ(builds, 1);
  // Just one map was spawned, so a second run of the release walk would show as a second line.
  EXPECT_EQ(h.log->Count("Release Status True"), 1) << "the map is released once";
  EXPECT_EQ(
      h.log->Count("The change to scene \"GamePlay\" is already under way; the request is ignored"),
      1);
  EXPECT_EQ(h.log->ErrorLines(), std::vector<std::string>{});
}

// At 0.02 s a frame the wait of 1.5 s takes 75 frames: 60 falls inside it and 76 just after it.
INSTANTIATE_TEST_SUITE_P(FramesApart, RepeatedSceneRequest, ::testing::Values(0, 1, 4, 8, 60, 76));

TEST_F(LoaderFixture, TheNextSceneWaitsForAReleaseWalkThatOutlastsTheWait) {
  int builds = 0;
  h.runtime.scenes().Register("GamePlay", 2, [&](Runtime&, platform::Scene&) { ++builds; });
  // One racer is released a frame: more of them than frames in 1.5 s.
  constexpr size_t kRacers = 100;
  // At 0.02 s a frame, 1.5 s are 75 frames, while 100 racers need about 100, so the walk is still
  // busy when the wait is over.
  for (size_t i = 0; i < kRacers; ++i) loader->InstantiateAiRacingVehicle(3, spawn->transform());
  h.RunFrames(2);
  ASSERT_EQ(session->racingVehicles.size(), kRacers);
  // The loader is destroyed with its scene, so the catalogue is kept here for the loader of the
  // next one.
  const std::shared_ptr<game::GameDataManager> catalogue = loader->dataManager;

  loader->LoadScene_("GamePlay");
  ASSERT_TRUE(h.RunUntil([&] { return builds == 1; }, 300));
  EXPECT_TRUE(session->racingVehicles.empty()) << "the walk is over before the scene shows";

  // The next scene's own loader spawns a racer as soon as the scene shows.
  auto& next = h.Create("DataLoader").AddComponent<DataLoader>();
  next.dataManager = catalogue;
  next.InstantiateAiRacingVehicle(3, h.Create("spawn").transform());
  // A walk left over from the old scene would clear the new racer or report a changed list within
  // these frames.
  h.RunFrames(3);
  ASSERT_EQ(session->racingVehicles.size(), 1u);
  EXPECT_TRUE(session->racingVehicles[0]->racingVehicle);
  EXPECT_EQ(h.log->ErrorLines(), std::vector<std::string>{});
}

TEST_F(LoaderFixture, ContentThatArrivesOrIsAskedForWhileTheSceneIsLeftIsNotListed) {
  h.runtime.scenes().Register("GamePlay", 2, [](Runtime&, platform::Scene&) {});
  // Taken before any request, to show later that a car arriving too late did not become the
  // selected one.
  const auto menuChoice = session->selectedPlayerVehicle;
  LoadHandle racer = loader->InstantiateAiRacingVehicle(3, spawn->transform());
  LoadHandle car = loader->InstantiatePlayerVehicle(1, spawn->transform());
  // No frame has run since the two requests, so both instances are still on their way when the
  // change begins.
  loader->LoadScene_("GamePlay");  // before either is made
  h.RunFrames(2);
  EXPECT_EQ(racer.Object(), nullptr) << "released on arrival";
  EXPECT_EQ(car.Object(), nullptr);
  EXPECT_TRUE(session->racingVehicles.empty());
  EXPECT_TRUE(session->playerVehicles.empty());
  EXPECT_EQ(session->selectedPlayerVehicle, menuChoice);
  EXPECT_EQ(h.log->Count("The racer 3 arrived as its scene was being left; it is released"), 1);

  // Once the change is under way a new request is turned down at once: the handle is invalid and
  // there is nothing to wait for.
  EXPECT_FALSE(loader->instantiateAiPoliceVehicle(7, spawn->transform()).IsValid());
  EXPECT_FALSE(loader->InstantiateGameMap(1).IsValid());
  EXPECT_EQ(h.log->Count("The police vehicle 7 is not spawned: its scene is being left"), 1);
  ASSERT_TRUE(
      h.RunUntil([&] { return h.runtime.scenes().GetActiveScene().name() == "GamePlay"; }, 200));
  EXPECT_TRUE(session->environments.empty());
  EXPECT_TRUE(session->copVehicles.empty());
  EXPECT_EQ(h.log->ErrorLines(), std::vector<std::string>{});
}

TEST_F(LoaderFixture, ALoaderThatOutlivesASceneChangeTakesTheNextRequest) {
  int builds = 0;
  h.runtime.scenes().Register("GamePlay", 2, [&](Runtime&, platform::Scene&) { ++builds; });
  // Keeps the loader through the change, so the same object gets both requests and must have
  // dropped its mark of a change under way.
  h.runtime.DontDestroyOnLoad(loader->gameObject());
  loader->LoadScene_("GamePlay");
  ASSERT_TRUE(h.RunUntil([&] { return builds == 1; }, 200));
  h.RunFrames(1);
  loader->LoadScene_("GamePlay");
  ASSERT_TRUE(h.RunUntil([&] { return builds == 2; }, 200));
  EXPECT_FALSE(h.log->Contains(
      "The change to scene \"GamePlay\" is already under way; the request is ignored"));
}

TEST_F(LoaderFixture, AChangeToASceneThatIsNotRegisteredReleasesNothing) {
  SpawnMap(1);
  LoadHandle racer = loader->InstantiateAiRacingVehicle(3, spawn->transform());
  LoadHandle cop = loader->instantiateAiPoliceVehicle(7, spawn->transform());
  LoadHandle player = loader->InstantiatePlayerVehicle(0, spawn->transform());
  h.RunFrames(2);
  // Leaves only the lines of the refused change to compare, without those of the spawning above.
  h.log->Clear();

  loader->LoadScene_("MainMenu");
  h.RunSeconds(2.0f);
  // The name is checked before anything is released; otherwise the walks would have logged here
  // and the lists would be empty.
  EXPECT_EQ(h.log->Lines(), std::vector<std::string>{"Scene \"MainMenu\" is not registered; the "
                                                     "scene stays and nothing is released"});
  EXPECT_EQ(h.log->ErrorLines().size(), 1u);
  ASSERT_EQ(session->environments.size(), 1u);
  EXPECT_TRUE(session->environments[0]);
  EXPECT_EQ(session->racingVehicles.size(), 1u);
  EXPECT_EQ(session->copVehicles.size(), 1u);
  EXPECT_EQ(session->playerVehicles.size(), 1u);
  // The records alone could outlast their instances, so the handles are asked as well.
  for (const LoadHandle* made : {&racer, &cop, &player}) EXPECT_NE(made->Object(), nullptr);
  EXPECT_EQ(h.runtime.scenes().GetActiveScene().name(), "Untitled");

  h.runtime.scenes().Register("MainMenu", 1,
                              [](Runtime& rt, platform::Scene&) { rt.CreateObject("menu"); });
  // The same request now goes through, so the refusal must not have left the loader marked as busy
  // with a change.
  loader->LoadScene_("MainMenu");
  ASSERT_TRUE(h.RunUntil([&] { return h.runtime.Find("menu") != nullptr; }, 200));
  EXPECT_TRUE(session->environments.empty());
  EXPECT_TRUE(session->playerVehicles.empty());
}

TEST_F(LoaderFixture, ContentAskedForByAReplacedSceneIsNeitherMadeNorListed) {
  h.runtime.scenes().Register("GamePlay", 2, [](Runtime&, platform::Scene&) {});
  auto menuChoice = session->selectedPlayerVehicle;
  loader->InstantiateGameMap(1);
  loader->InstantiatePlayerVehicle(1, spawn->transform());
  loader->InstantiateAiRacingVehicle(3, spawn->transform());
  loader->instantiateAiPoliceVehicle(7, spawn->transform());
  // Goes straight to the scene manager and past the loader, so no release walk runs and the loader
  // does not know that its scene is ending.
  h.runtime.scenes().LoadScene("GamePlay");  // switches before the instances complete
  h.RunFrames(3);
  EXPECT_TRUE(session->environments.empty());
  EXPECT_TRUE(session->playerVehicles.empty());
  EXPECT_TRUE(session->racingVehicles.empty());
  EXPECT_TRUE(session->copVehicles.empty());
  EXPECT_EQ(session->selectedPlayerVehicle, menuChoice);
  // The lists could be empty while stray instances stood in the new scene, so each prefab's object
  // is looked up by name too.
  for (const char* name : {"map.town", "car.b", "racer", "cop"}) {
    EXPECT_EQ(h.runtime.Find(name), nullptr) << name;
  }
  EXPECT_EQ(h.log->ErrorLines(), std::vector<std::string>{});
}

TEST_F(LoaderFixture, TheGarageMapGoneWithTheMenuAnswersFalseAndTheListStillClears) {
  h.runtime.scenes().Register("MainMenu", 1, [](Runtime&, platform::Scene&) {});
  h.runtime.scenes().Register("GamePlay", 2, [](Runtime&, platform::Scene&) {});
  auto catalogue = loader->dataManager;  // the fixture's objects go with the scene
  h.runtime.scenes().LoadScene("MainMenu");
  h.RunFrames(1);
  // The loader and spawn point of the fixture ended with the first scene, so from here on each
  // scene gets its own.
  auto& menuLoader = h.Create("DataLoader").AddComponent<DataLoader>();
  menuLoader.dataManager = catalogue;
  menuLoader.InstantiateGameMap(0, h.Create("garage spawn").transform());
  h.RunFrames(1);
  h.runtime.scenes().LoadScene("GamePlay");  // as a loading panel does: nothing released
  h.RunFrames(1);
  auto& playLoader = h.Create("DataLoader").AddComponent<DataLoader>();
  playLoader.dataManager = catalogue;
  playLoader.InstantiateGameMap(1);
  h.RunFrames(1);
  // The session lives on across scenes, so the garage record is still listed although its map is
  // gone; it comes before the town.
  ASSERT_EQ(session->environments.size(), 2u);

  h.log->Clear();
  playLoader.UnLoadAllGameMaps();
  h.RunFrames(2);
  // The dead garage map answers False and the town True. The last answer decides, so the list
  // clears in spite of the first.
  EXPECT_EQ(h.log->Lines(),
            (std::vector<std::string>{"Release Status False", "Release Status True"}));
  EXPECT_TRUE(session->environments.empty());
}

}  // namespace
