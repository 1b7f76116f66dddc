#include "scenes/gameplay/GamePlayMissions.h"

#include <cmath>
#include <string>

#include "core/GameTags.h"
#include "missions/MissionsManager.h"
#include "platform/core/Runtime.h"
#include "scenes/gameplay/LaneCourse.h"
#include "scenes/gameplay/RoadObjects.h"
#include "scenes/gameplay/SceneCalls.h"
#include "scenes/maps/TownLayout.h"

namespace game::scene {
namespace {

using platform::GameObject;
using platform::Runtime;
using platform::Transform;
using platform::Vec3;

constexpr float kFirstRow = 4.0f;  // m from the player's start back to the first racer
constexpr float kRowGap = 7.0f;    // m between rows of the start grid
constexpr float kLeadIn = 10.0f;   // m from the player's start to the first waypoint
// Time limits of checkpoint runs: the course at an easy average, plus time to get going.
constexpr float kPlannedSpeed = 50.0f / 3.6f;  // m/s
constexpr float kStartAllowance = 10.0f;       // s

struct Race {
  int32_t id;
  const char* name;
  LaneCourse course;
  int racers;
  int32_t playerSpeed;  // km/h
  int32_t aiSpeed;      // km/h, base of the racers' random top speeds
};

// Level 1 races are shorter with slower racers; level 2 races are longer and faster.
const Race kLevel1Races[] = {
    {20,
     "DowntownSprint",
     {{{0, 0}, {0, 2}, {2, 2}, {2, 3}, {4, 3}, {4, 4}}, 45.0f, 44.0f},
     3,
     140,
     110},
    {21,
     "RiversideSprint",
     {{{0, 0}, {3, 0}, {3, 2}, {1, 2}, {1, 3}, {2, 3}, {2, 4}}, 45.0f, 44.0f},
     4,
     140,
     115},
};
const Race kLevel2Races[] = {
    {22,
     "MidnightSprint",
     {{{2, 0}, {2, 2}, {0, 2}, {0, 3}, {3, 3}, {3, 4}}, 45.0f, 44.0f},
     3,
     150,
     125},
    {23,
     "GrandLoopSprint",
     {{{4, 4}, {4, 1}, {2, 1}, {2, 0}, {0, 0}, {0, 2}, {1, 2}}, 45.0f, 44.0f},
     5,
     150,
     130},
};

struct Spot {
  Crossing from;
  Crossing to;
  float along;  // m past `from`
  LanePoint point() const { return OnRoad(from, to, along); }
};

struct Chase {
  int32_t id;
  const char* name;
  Spot player;
  std::vector<Spot> police;  // 80 to 125 m from the player
  int32_t playerSpeed;
  // Well below the player's: the police match it through the corners, so
  // only the long straights open the 300 m an escape needs.
  int32_t aiSpeed;
};

const Chase kChases[] = {
    {30,
     "HotPursuit",
     {{2, 1}, {2, 2}, 37.0f},
     {{{2, 0}, {2, 1}, 20.0f}, {{4, 1}, {3, 1}, 37.0f}},
     140,
     85},
    {31,
     "HighwayEscape",
     {{1, 2}, {2, 2}, 37.0f},
     {{{0, 2}, {1, 2}, 30.0f},
      {{3, 3}, {3, 2}, 37.0f},
      {{2, 0}, {2, 1}, 37.0f},
      {{1, 4}, {1, 3}, 37.0f}},
     150,
     95},
};

// A checkpoint `along` metres into leg `leg` of the course; mid-block (37 m
// past a crossing, then every 74 m) keeps it clear of the junctions.
struct Stop {
  int leg;
  float along;
};

struct CheckpointRun {
  int32_t id;
  const char* name;
  LaneCourse course;
  std::vector<Stop> stops;  // in driving order; one more closes the course at its end
  int32_t playerSpeed;
};

const CheckpointRun kCheckpointRuns[] = {
    {40,
     "CheckpointDash",
     {{{3, 0}, {3, 2}, {1, 2}, {1, 3}, {4, 3}}, 25.0f, 185.0f},
     {{0, 111.0f}, {1, 37.0f}, {2, 37.0f}, {3, 37.0f}},
     140},
    {41,
     "CityTour",
     {{{0, 4}, {2, 4}, {2, 1}, {0, 1}, {0, 0}, {4, 0}, {4, 2}, {3, 2}}, 20.0f, 37.0f},
     {{0, 111.0f}, {1, 111.0f}, {1, 185.0f}, {2, 37.0f}, {4, 111.0f}, {4, 259.0f}, {5, 111.0f}},
     150},
};

template <class Kind>
Kind& AddMission(Runtime& runtime, Transform& root, int32_t id, const char* name,
                 AiVehicleTypes type) {
  GameObject& object = runtime.CreateObject("Mission " + std::to_string(id) + " " + name, &root);
  Kind& mission = object.AddComponent<Kind>();
  mission.missionID = id;
  mission.missionName = name;
  mission.AiVehicleType = type;
  return mission;
}

// The racers' route: a waypoint on the start straight, the corners, then the
// finish line. The driver counts a waypoint as passed once it is beyond the
// line across the route there, which for the first waypoint crosses the leg
// from the finish. With the finish further along the start heading than the
// first waypoint, the whole grid is beyond that line from the start and
// drives the straight to the first corner, never across a block.
GameObject& AddWaypoints(Runtime& runtime, Transform& mission, const LaneCourse& course) {
  GameObject& container = runtime.CreateObject(kWaypoints, &mission);
  container.SetActive(false);  // the spawner switches it on when the race starts
  Transform& route = container.transform();
  const LanePoint start = course.Start();
  AddPoint(runtime, route, "Waypoint 1", Offset(start, 0.0f, -kLeadIn));
  // Each corner faces the way on from it, so a racer put back on it drives on.
  const std::vector<Vec3> corners = course.Corners();
  for (size_t k = 0; k < corners.size(); ++k) {
    const Vec3 next = k + 1 < corners.size() ? corners[k + 1] : course.End().position;
    Vec3 onward = next - corners[k];
    onward.y = 0.0f;
    const LanePoint corner{corners[k], platform::Normalized(onward)};
    AddPoint(runtime, route, "Waypoint " + std::to_string(k + 2), corner);
  }
  AddVolumeAcrossRoad(runtime, route, kFinishLine, course.End(), tags::kFinish);
  return container;
}

template <class Kind>
void AddRace(Runtime& runtime, Transform& root, const Race& race,
             std::vector<MissionsManager*>& missions) {
  Kind& mission =
      AddMission<Kind>(runtime, root, race.id, race.name, AiVehicleTypes::RacingVehicles);
  mission.playerVehicleSpeed = race.playerSpeed;
  mission.aiVehiclesSpeed = race.aiSpeed;
  Transform& at = mission.transform();
  const LanePoint start = race.course.Start();
  mission.playerSpawnPosition = &AddPoint(runtime, at, kPlayerSpawn, start);
  // Two columns behind the player, alternating, each racer a row further back;
  // the left column stands on the other lane.
  for (int k = 0; k < race.racers; ++k) {
    const float across = k % 2 == 0 ? -2.0f * town::kLaneOffset : 0.0f;
    const LanePoint spot = Offset(start, across, kFirstRow + kRowGap * static_cast<float>(k));
    mission.aiVehiclesSpawnPosition.push_back(
        &AddPoint(runtime, at, "RacerSpawn " + std::to_string(k + 1), spot));
  }
  mission.AiVehicleWaypoints = &AddWaypoints(runtime, at, race.course);
  missions.push_back(&mission);
}

void AddChase(Runtime& runtime, Transform& root, const Chase& chase,
              std::vector<MissionsManager*>& missions) {
  auto& mission = AddMission<LevelPoliceChase>(runtime, root, chase.id, chase.name,
                                               AiVehicleTypes::CopVehicles);
  mission.playerVehicleSpeed = chase.playerSpeed;
  mission.aiVehiclesSpeed = chase.aiSpeed;
  Transform& at = mission.transform();
  mission.playerSpawnPosition = &AddPoint(runtime, at, kPlayerSpawn, chase.player.point());
  int number = 1;
  for (const Spot& spot : chase.police) {
    mission.aiVehiclesSpawnPosition.push_back(
        &AddPoint(runtime, at, "PoliceSpawn " + std::to_string(number++), spot.point()));
  }
  missions.push_back(&mission);
}

// The course driven at kPlannedSpeed, plus kStartAllowance for setting off
// from rest (and the clock stopping 0.9 s early), rounded up to 5 s. A driver
// who averages 80 km/h finishes with more than a third of it to spare.
float TimeLimit(const LaneCourse& course) {
  const float seconds = course.Length() / kPlannedSpeed + kStartAllowance;
  return std::ceil(seconds / 5.0f) * 5.0f;
}

void AddCheckpointRun(Runtime& runtime, Transform& root, const CheckpointRun& run,
                      std::vector<MissionsManager*>& missions) {
  auto& mission =
      AddMission<LevelCheckPoints>(runtime, root, run.id, run.name, AiVehicleTypes::None);
  mission.playerVehicleSpeed = run.playerSpeed;
  mission.timeInSeconds = TimeLimit(run.course);
  Transform& at = mission.transform();
  mission.playerSpawnPosition = &AddPoint(runtime, at, kPlayerSpawn, run.course.Start());
  // Hidden until this run starts, so free driving and the other missions
  // cannot collect them.
  GameObject& group = runtime.CreateObject(kCheckpoints, &at);
  group.SetActive(false);
  mission.events.onMisisonStart.AddListener(SetActive(group, true));
  mission.checkpointRun().checkpoints = &group;
  int number = 1;
  auto add = [&](const LanePoint& p) {
    AddVolumeAcrossRoad(runtime, group.transform(), "Checkpoint " + std::to_string(number++), p,
                        tags::kCheckpoint);
  };
  for (const Stop& stop : run.stops) add(run.course.OnLeg(stop.leg, stop.along));
  add(run.course.End());
  mission.requiredCheckpoints = group.transform().childCount();
  missions.push_back(&mission);
}

}  // namespace

std::vector<MissionListing> ListMissions() {
  std::vector<MissionListing> list;
  for (const Race& race : kLevel1Races) {
    list.push_back({race.id, race.name, AiVehicleTypes::RacingVehicles});
  }
  for (const Race& race : kLevel2Races) {
    list.push_back({race.id, race.name, AiVehicleTypes::RacingVehicles});
  }
  for (const Chase& chase : kChases)
    list.push_back({chase.id, chase.name, AiVehicleTypes::CopVehicles});
  for (const CheckpointRun& run : kCheckpointRuns) {
    list.push_back({run.id, run.name, AiVehicleTypes::None});
  }
  return list;
}

std::vector<MissionsManager*> BuildMissions(Runtime& runtime) {
  Transform& root = runtime.CreateObject("Missions").transform();
  std::vector<MissionsManager*> missions;
  for (const Race& race : kLevel1Races) AddRace<Level_1SprintRace>(runtime, root, race, missions);
  for (const Race& race : kLevel2Races) AddRace<Level_2SprintRace>(runtime, root, race, missions);
  for (const Chase& chase : kChases) AddChase(runtime, root, chase, missions);
  for (const CheckpointRun& run : kCheckpointRuns) AddCheckpointRun(runtime, root, run, missions);
  return missions;
}

}  // namespace game::scene
