// The gameplay spawner: the choice between a mission and free driving, the
// opponents spawned one after another with wrapping catalogue ids, and the
// start of each kind of mission.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/DataLoader.h"
#include "content/DataSpawner.h"
#include "core/GameManager.h"
#include "missions/MissionsManager.h"
#include "missions/MissionsManagerAssistant.h"
#include "missions/PlayerVehicleStatus.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/vehicle/VehicleAIController.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleSceneManager.h"
#include "tests/support/Harness.h"
#include "ui/UiManager.h"
#include "world/CustomTimer.h"

namespace {

using game::AiVehicleTypes;
using game::DataSpawner;
using game::GameManager;
using game::MissionsManager;
using platform::AssetRef;
using platform::GameObject;
using platform::Runtime;
using platform::Vec3;
using testing_support::Harness;

// The prefab factories below build on this base car and add what their kind needs. The kinematic
// body is not moved by forces, which suits the exact position comparisons made on the player. The
// runtime keeps the object; callers get a reference.
GameObject& BuildVehicle(Runtime& rt, const std::string& name) {
  GameObject& car = rt.CreateObject(name);
  car.AddComponent<platform::Rigidbody>().isKinematic = true;
  car.AddComponent<platform::VehicleController>();
  return car;
}

// Builds a scene with a map, one player car, default opponents, UI and timer, but no mission and
// no spawner. A test adds its missions first, then the spawner, and then runs frames, because
// AddSpawner hands over the mission list as it stands at that moment.
struct SpawnerFixture : ::testing::Test {
  SpawnerFixture()
      : assets(h.runtime.AddModule<platform::AssetLoader>(h.runtime)),
        vehicles(h.runtime.AddModule<platform::VehicleSceneManager>()) {
    h.runtime.AddModule<platform::PhysicsWorld>(h.runtime);
    // The key has to match the AssetRef put in the catalogue further down, since that is what ties
    // a catalogue entry to its factory.
    assets.RegisterPrefab("map", [](Runtime& rt) -> GameObject& { return rt.CreateObject("map"); });
    assets.RegisterPrefab("car", [](Runtime& rt) -> GameObject& {
      GameObject& car = BuildVehicle(rt, "car");
      car.AddComponent<game::PlayerVehicleStatus>();
      return car;
    });
    session = GameManager::instance();
    loader = &h.Create("DataLoader").AddComponent<game::DataLoader>();
    // The loader gets the same catalogue object the fixture keeps, so a later UseOpponents call
    // changes what is spawned without setting the loader up again.
    loader->dataManager = catalogue;
    catalogue->spawningData.environments = {{"Town", 1, AssetRef("map")}};
    catalogue->spawningData.playerVehicles = {{"Car", 0, AssetRef("car"), {}}};
    // Default opponents: three racers and two police. Tests that depend on other numbers call this
    // again before the spawner runs.
    UseOpponents(3, 2);

    GameObject& overlay = h.Create("Overlay");
    ui = &overlay.AddComponent<game::UiManager>();
    // The loop walks the addresses of the UI fields, so the assignment at its end fills the
    // UiManager itself. Panels start inactive, so finding one active later shows that the start of
    // a mission switched it on.
    for (auto* panel : {&ui->raceStatusPanel, &ui->copStatusPanel, &ui->checkpointsStatusPanel}) {
      GameObject& p = h.Create("panel", &overlay.transform());
      p.SetActive(false);
      *panel = &p;
    }
    ui->requiredCheckpointsText = &h.Create("required").AddComponent<platform::Text>();
    timer = &h.Create("Timer").AddComponent<game::CustomTimer>();
    // Starts as a kind other than countDown, so the checkpoint test can tell that the mission
    // changed it.
    timer->timerType = game::TimerType::simpleTimer;
    timer->timerText = &h.Create("clock").AddComponent<platform::Text>();

    GameObject& assistant = h.Create("Assistant");
    openWorldStart = &h.Create("open world start");
    // Away from the origin and from the mission starts, which all lie on the z axis, so a player
    // found here came by the open-world route.
    openWorldStart->transform().SetPosition(Vec3(40, 0, -30));
    assistant.AddComponent<game::MissionsManagerAssistant>().playerOpenWorldSpawnpoint =
        openWorldStart;
  }

  // Catalogue racers "racer0".. and police "cop0".., ids 0 to count - 1.
  void UseOpponents(int racers, int cops) {
    // Both lists are emptied first, so a second call replaces the opponents of the first instead
    // of adding to them.
    catalogue->spawningData.AI_RacingVehicles.clear();
    catalogue->spawningData.AI_CopVehicles.clear();
    for (int i = 0; i < racers; ++i) {
      std::string key = "racer" + std::to_string(i);
      // The key is captured by value because the factory runs after this loop's string is gone; a
      // reference would dangle.
      assets.RegisterPrefab(key, [key](Runtime& rt) -> GameObject& {
        GameObject& car = BuildVehicle(rt, key);
        // Racers carry an AI controller already in the prefab, while the police below have none;
        // the race and chase tests check for exactly that difference. Input is switched off on the
        // controller that BuildVehicle added.
        car.AddComponent<platform::VehicleAIController>();
        car.GetComponent<platform::VehicleController>()->acceptsInput = false;
        return car;
      });
      game::AiRacingVehiclesData entry;
      entry.name = key;
      // The id equals the position in the list, so the wrapped ids expected by the tests translate
      // directly into names: id 1 is "racer1".
      entry.vehicleID = i;
      entry.AI_Vehicle = AssetRef(key);
      catalogue->spawningData.AI_RacingVehicles.push_back(entry);
    }
    for (int i = 0; i < cops; ++i) {
      std::string key = "cop" + std::to_string(i);
      assets.RegisterPrefab(key,
                            [key](Runtime& rt) -> GameObject& { return BuildVehicle(rt, key); });
      game::AiCopVehiclesData entry;
      entry.name = key;
      entry.vehicleID = i;
      entry.AI_Vehicle = AssetRef(key);
      catalogue->spawningData.AI_CopVehicles.push_back(entry);
    }
  }

  // Creates a complete mission of the given kind and appends it to the list that AddSpawner
  // copies, so it must be called before AddSpawner. The id also sets the player's start, and
  // spawnPoints may be 0 for a mission with no place for opponents.
  MissionsManager& AddMission(int32_t id, AiVehicleTypes kind, int spawnPoints) {
    GameObject& object = h.Create("Mission " + std::to_string(id));
    auto& mission = object.AddComponent<MissionsManager>();
    mission.missionID = id;
    mission.AiVehicleType = kind;
    // The checkpoint test reads these two values back, from the running timer and from the text
    // "6" in the UI.
    mission.timeInSeconds = 95.0f;
    mission.requiredCheckpoints = 6;
    GameObject& start = h.Create("start", &object.transform());
    // The start depends on the id: mission 20 starts at z = 200 and mission 4 at z = 40.
    start.transform().SetPosition(Vec3(0, 0, 10.0f * static_cast<float>(id)));
    mission.playerSpawnPosition = &start;
    for (int i = 0; i < spawnPoints; ++i) {
      GameObject& point = h.Create("grid", &object.transform());
      // Points stand 4 apart along x: three of them lie at x = 0, 4 and 8.
      point.transform().SetPosition(Vec3(4.0f * static_cast<float>(i), 0, -20));
      mission.aiVehiclesSpawnPosition.emplace_back(&point);
    }
    GameObject& waypoints = h.Create("waypoints", &object.transform());
    h.Create("wp0", &waypoints.transform());
    // The race test expects the finish line to be this child, which is added after wp0.
    h.Create("finish", &waypoints.transform()).transform().SetPosition(Vec3(0, 0, 200));
    // Inactive to begin with, so that activation is visible: a race switches the waypoints on,
    // even without opponents, and a police chase leaves them off.
    waypoints.SetActive(false);
    mission.AiVehicleWaypoints = &waypoints;
    missions.emplace_back(&mission);
    return mission;
  }

  // Missions added after this call are not known to the spawner. Listeners and test settings can
  // still be set on the returned object, as long as no frame has run yet.
  DataSpawner& AddSpawner() {
    spawner = &h.Create("Spawner").AddComponent<DataSpawner>();
    for (const auto& m : missions) spawner->allMissionsObjets.emplace_back(m);
    return *spawner;
  }

  // The session is filled in before the spawner exists, so the request is in place when the first
  // frame runs.
  void PlayMission(int32_t id) {
    session->levelIsLoaded = true;
    session->currentMissionID = id;
    AddSpawner();
  }

  // Null until the player's car has been spawned. The selected record itself must exist, as it is
  // dereferenced without a check.
  GameObject* Player() const { return session->selectedPlayerVehicle->playerVehicle_.get(); }

  // Names come in the order of the session's list, which the race test compares with the expected
  // order of spawning.
  std::vector<std::string> RacerNames() const {
    std::vector<std::string> names;
    for (const auto& r : session->racingVehicles) names.push_back(r->racingVehicle->name());
    return names;
  }

  // Must stay the first member: the two references below are initialised from its runtime, and
  // members are built in order of declaration.
  Harness h;
  platform::AssetLoader& assets;
  platform::VehicleSceneManager& vehicles;
  std::shared_ptr<game::GameDataManager> catalogue = std::make_shared<game::GameDataManager>();
  GameManager* session = nullptr;
  game::DataLoader* loader = nullptr;
  game::UiManager* ui = nullptr;
  game::CustomTimer* timer = nullptr;
  GameObject* openWorldStart = nullptr;
  std::vector<platform::Ref<MissionsManager>> missions;
  DataSpawner* spawner = nullptr;
};

// Free driving: the player at the open-world point, no mission, and 1.5 s of real time
// later the free-driving top speed.
void ExpectFreeDriving(SpawnerFixture& f) {
  // Stops the helper before the null player would be dereferenced. A failed ASSERT leaves this
  // function alone, so the calling test goes on with its next line.
  ASSERT_TRUE(f.h.RunUntil([&] { return f.Player() != nullptr; }, 10));
  GameObject& car = *f.Player();
  EXPECT_EQ(car.transform().position(), Vec3(40, 0, -30));
  EXPECT_FALSE(f.session->onMissionState);
  EXPECT_FALSE(f.session->selectedMission_);
  auto& controller = *car.GetComponent<platform::VehicleController>();
  // The two waits enclose the delay: after 1.4 s the speed is still the recorded one, and after
  // 1.6 s in total it has changed.
  const float before = controller.maximumSpeed;
  f.h.RunSeconds(1.4f);
  EXPECT_EQ(controller.maximumSpeed, before);
  f.h.RunSeconds(0.2f);
  EXPECT_EQ(controller.maximumSpeed, game::PlayerVehicleStatus::kOpenWorldTopSpeed);
}

TEST_F(SpawnerFixture, WithoutAMissionRequestedThePlayerDrivesFreely) {
  // The scene does have a mission, so it is the missing request in the session that leads to free
  // driving.
  AddMission(0, AiVehicleTypes::RacingVehicles, 3);
  session->levelIsLoaded = false;
  AddSpawner();
  ExpectFreeDriving(*this);
  EXPECT_TRUE(session->racingVehicles.empty());
}

TEST_F(SpawnerFixture, AMissionRequestedInASceneWithoutMissionsDrivesFreely) {
  // The reverse of the test above: a mission is requested, but the spawner's list is empty.
  session->levelIsLoaded = true;
  AddSpawner();
  ExpectFreeDriving(*this);
}

TEST_F(SpawnerFixture, TheTestMissionOverridesTheSessionBeforeTheSearch) {
  AddMission(4, AiVehicleTypes::None, 0);
  session->levelIsLoaded = false;
  // No mission has id 9. The spawner can find mission 4 because the test index replaces this id,
  // and turns on levelIsLoaded, before the list is searched.
  session->currentMissionID = 9;
  DataSpawner& s = AddSpawner();
  // Set after the spawner is created but before any frame runs, so it is in force from the first
  // one.
  s.missionTestState = true;
  s.testMissionIndex = 4;
  h.RunFrames(3);
  EXPECT_TRUE(session->levelIsLoaded);
  EXPECT_EQ(session->currentMissionID, 4);
  EXPECT_EQ(s.currentMissionID, 4);
  EXPECT_EQ(session->selectedMission_.get(), missions[0].get());
}

TEST_F(SpawnerFixture, RacersSpawnOneAfterAnotherWithWrappingIdsThenTheRaceStarts) {
  struct Case {
    int spawnPoints;
    int catalogueRacers;
    std::vector<std::string> spawned;
  };
  // The id is the spawn point's index modulo the number of racers. With 3 points and 5 racers it
  // never wraps, and racers 3 and 4 stay unused; with 4 points and 2 racers, indices 2 and 3 wrap
  // to 0 and 1.
  const std::vector<Case> cases{{3, 5, {"racer0", "racer1", "racer2"}},
                                {4, 2, {"racer0", "racer1", "racer0", "racer1"}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << c.spawnPoints << " spawn points, " << c.catalogueRacers << " racers");
    // Both lists are emptied so that the second case counts its own racers and its spawner is not
    // handed the mission destroyed at the end of the first.
    session->racingVehicles.clear();
    missions.clear();
    UseOpponents(c.catalogueRacers, 0);
    MissionsManager& race = AddMission(20, AiVehicleTypes::RacingVehicles, c.spawnPoints);
    std::vector<std::string> order;
    int allSpawned = 0;
    PlayMission(20);
    // Records what exists when the map event fires. The single entry "map, vehicles: 0" checked
    // below shows that the map comes once, ahead of both the racers and the player.
    spawner->events.onSpawnGameMap.AddListener([&] {
      order.push_back("map, vehicles: " + std::to_string(session->racingVehicles.size()) +
                      (Player() ? " + player" : ""));
    });
    spawner->events.onSpawnAllRacingVehicles.AddListener([&] { ++allSpawned; });

    // One racer per frame at most, each only after the previous one completed.
    std::vector<int> framesOfArrival;
    for (int frame = 0; frame < 40; ++frame) {
      // Comparing the count before and after a single frame catches two racers arriving together
      // and notes the frame in which one arrived.
      const size_t before = session->racingVehicles.size();
      h.RunFrames(1);
      ASSERT_LE(session->racingVehicles.size(), before + 1);
      if (session->racingVehicles.size() > before) framesOfArrival.push_back(frame);
    }
    EXPECT_EQ(RacerNames(), c.spawned);
    ASSERT_EQ(framesOfArrival.size(), c.spawned.size());
    for (size_t i = 1; i < framesOfArrival.size(); ++i) {
      // At least one frame without an arrival lies between two racers: arrivals in frames 5 and 7
      // pass, 5 and 6 fail.
      EXPECT_GE(framesOfArrival[i] - framesOfArrival[i - 1], 2);
    }
    EXPECT_EQ(order, std::vector<std::string>{"map, vehicles: 0"});
    EXPECT_TRUE(race.AiVehicleWaypoints->activeSelf());
    for (const auto& racer : session->racingVehicles) {
      auto* ai = racer->racingVehicle->GetComponent<platform::VehicleAIController>();
      EXPECT_EQ(ai->waypointContainer.get(), race.AiVehicleWaypoints.get());
      const float top =
          racer->racingVehicle->GetComponent<platform::VehicleController>()->maximumSpeed;
      // The top speed is checked against a range, so racers may differ within 150 to 159.
      EXPECT_GE(top, 150.0f);
      EXPECT_LE(top, 159.0f);
    }
    EXPECT_EQ(allSpawned, 1);
    EXPECT_TRUE(race.isRaceMission);
    EXPECT_TRUE(race.race().calculateRaceResult());
    EXPECT_EQ(race.race().finishLine()->name(), "finish");
    EXPECT_TRUE(ui->raceStatusPanel->activeSelf());
    EXPECT_TRUE(session->onMissionState);
    ASSERT_NE(Player(), nullptr);
    EXPECT_EQ(vehicles.activePlayerVehicle.get(),
              Player()->GetComponent<platform::VehicleController>());
    EXPECT_EQ(Player()->transform().position(), race.playerSpawnPosition->transform().position());
    // The next case starts from an empty field.
    h.runtime.Destroy(&spawner->gameObject());
    h.runtime.Destroy(&race.gameObject());
    h.runtime.Destroy(Player());
    for (const auto& racer : session->racingVehicles) h.runtime.Destroy(racer->racingVehicle.get());
    // A new empty record, not a null pointer: Player() dereferences the record, and the next case
    // needs it to report no player until one is spawned.
    session->selectedPlayerVehicle = std::make_shared<game::PlayerVehicles>();
    h.RunFrames(1);
  }
}

TEST_F(SpawnerFixture, PoliceSpawnWithALineEachThenTheChaseStarts) {
  // With no racers in the catalogue, the opponents can come from the police list alone.
  UseOpponents(0, 2);
  MissionsManager& chase = AddMission(30, AiVehicleTypes::CopVehicles, 3);
  PlayMission(30);
  std::vector<std::string> events;
  // The flag is read inside the event. The 0 expected below, followed by a true flag at the end,
  // shows that the event fires before the chase is started.
  spawner->events.onSpawnAllCopVehicles.AddListener(
      [&] { events.push_back("all police, chasing: " + std::to_string(chase.isCopMission)); });
  h.RunFrames(40);
  std::vector<std::string> names;
  for (const auto& cop : session->copVehicles) names.push_back(cop->copVehicle->name());
  // Three points and two catalogued police: index 2 wraps back to id 0.
  EXPECT_EQ(names, (std::vector<std::string>{"cop0", "cop1", "cop0"}));
  EXPECT_EQ(h.log->Count("Cops Spawn"), 3);
  EXPECT_EQ(events, std::vector<std::string>{"all police, chasing: 0"});
  EXPECT_TRUE(chase.isCopMission);
  EXPECT_TRUE(ui->copStatusPanel->activeSelf());
  EXPECT_FALSE(chase.AiVehicleWaypoints->activeSelf());
  for (const auto& cop : session->copVehicles) {
    EXPECT_FALSE(cop->copVehicle->GetComponent<platform::VehicleAIController>());
  }
}

TEST_F(SpawnerFixture, ACheckpointRunStartsItsCountDownWithThePlayerAndNoOpponents) {
  // Two spawn points are given on purpose, so the empty opponent lists at the end follow from the
  // kind None and not from a lack of places.
  MissionsManager& run = AddMission(40, AiVehicleTypes::None, 2);
  PlayMission(40);
  bool timerRunningWhenPlayerRequested = false;
  // The condition also observes. The first time it sees the timer running it notes whether the
  // player is still missing, and once true the note is not reset, so the count-down must have
  // begun before the player arrived.
  h.RunUntil(
      [&] {
        if (!timerRunningWhenPlayerRequested && timer->timerState)
          timerRunningWhenPlayerRequested = !Player();
        return Player() != nullptr;
      },
      10);
  h.RunFrames(20);
  EXPECT_TRUE(timerRunningWhenPlayerRequested);
  EXPECT_EQ(timer->timerType, game::TimerType::countDown);
  EXPECT_TRUE(timer->timerState);
  // Between 94 and 95 means that the clock started from the mission's 95 seconds and has lost less
  // than one second over the frames run.
  EXPECT_LT(timer->timeInSeconds, 95.0f);
  EXPECT_GT(timer->timeInSeconds, 94.0f);
  EXPECT_EQ(ui->requiredCheckpointsText->text, "6");
  EXPECT_TRUE(session->racingVehicles.empty());
  EXPECT_TRUE(session->copVehicles.empty());
  EXPECT_EQ(session->selectedMission_.get(), &run);
}

TEST_F(SpawnerFixture, AnUnknownMissionIdLeavesOnlyTheMap) {
  AddMission(20, AiVehicleTypes::RacingVehicles, 3);
  // The scene's single mission has id 20, so 77 matches nothing. The map still appears, but there
  // is no fallback to free driving: no player is spawned and no error is logged.
  PlayMission(77);
  int mapEvents = 0;
  spawner->events.onSpawnGameMap.AddListener([&] { ++mapEvents; });
  h.RunFrames(30);
  EXPECT_EQ(mapEvents, 1);
  EXPECT_EQ(session->environments.size(), 1u);
  EXPECT_EQ(Player(), nullptr);
  EXPECT_TRUE(session->racingVehicles.empty());
  EXPECT_FALSE(session->onMissionState);
  EXPECT_TRUE(h.log->ErrorLines().empty());
}

TEST_F(SpawnerFixture, ARaceWithoutSpawnPointsActivatesItsWaypointsAndStopsThere) {
  MissionsManager& race = AddMission(21, AiVehicleTypes::RacingVehicles, 0);
  PlayMission(21);
  int allSpawned = 0;
  spawner->events.onSpawnAllRacingVehicles.AddListener([&] { ++allSpawned; });
  h.RunFrames(30);
  // The waypoints are switched on even though no racer follows. Without a racer the completion
  // event stays silent and the race does not start, yet the player is spawned and can drive.
  EXPECT_TRUE(race.AiVehicleWaypoints->activeSelf());
  EXPECT_TRUE(session->racingVehicles.empty());
  EXPECT_EQ(allSpawned, 0);
  EXPECT_FALSE(race.isRaceMission);
  EXPECT_FALSE(ui->raceStatusPanel->activeSelf());
  ASSERT_NE(Player(), nullptr);
  EXPECT_TRUE(Player()->GetComponent<platform::VehicleController>()->acceptsInput);
}

}  // namespace
