#include "app/autoplay/RoutePlanners.h"

#include <algorithm>
#include <limits>

#include "app/autoplay/Autopilot.h"
#include "core/GameManager.h"
#include "missions/MissionsManager.h"
#include "platform/core/Random.h"
#include "platform/core/Runtime.h"
#include "platform/nav/NavMesh.h"
#include "platform/vehicle/RouteDriver.h"
#include "platform/vehicle/VehicleController.h"
#include "scenes/gameplay/GamePlayMissions.h"
#include "scenes/maps/TownLayout.h"

namespace game::autoplay {
namespace {

using platform::Vec3;

constexpr float kCornerClearance = 3.0f;  // m a corner moves off the kerb
constexpr float kStraightOn = 20.0f;      // degrees of turn below which a point is no corner
constexpr float kOffRoute = 10.0f;        // m from the route that calls for a new one
constexpr float kReplanSeconds = 0.5f;    // s between new plans for a reason other than a change

Vec3 Flat(const Vec3& v) {
  return Vec3(v.x, 0.0f, v.z);
}

float FlatDistance(const Vec3& a, const Vec3& b) {
  return platform::Distance(Flat(a), Flat(b));
}

Vec3 CrossingCentre(int i, int j) {
  return Vec3(town::RoadCentre(i), 0.0f, town::RoadCentre(j));
}

// Where the session's police vehicles still standing are.
std::vector<Vec3> PolicePositions() {
  std::vector<Vec3> positions;
  GameManager* session = GameManager::instance();
  if (session == nullptr) return positions;
  for (const auto& cop : session->copVehicles) {
    if (platform::GameObject* object = cop->copVehicle.get()) {
      positions.push_back(object->transform().position());
    }
  }
  return positions;
}

platform::NavMesh* Mesh(platform::Runtime& runtime) {
  platform::NavMesh* mesh = runtime.GetModule<platform::NavMesh>();
  return mesh != nullptr && mesh->IsBuilt() ? mesh : nullptr;
}

// --- race ---------------------------------------------------------------------------

class RacePlanner : public RoutePlanner {
 public:
  explicit RacePlanner(MissionsManager& race) : race_(&race) {}

  // The waypoints once; should the car pass the finish without crossing
  // its line (swerving round a racer stopped on it, say), back to the line.
  void Update(platform::Runtime&, const platform::VehicleController& car,
              Autopilot& pilot) override {
    const MissionsManager* race = race_.get();
    if (race == nullptr || !race->AiVehicleWaypoints) return;
    if (planned_ && (!pilot.RouteDone() || !race->isRaceMission)) return;
    std::vector<Vec3> route{car.transform().position()};
    const auto& points = race->AiVehicleWaypoints->transform().children();
    if (planned_) {
      if (!points.empty()) route.push_back(points.back()->position());
    } else {
      for (const platform::Transform* point : points) route.push_back(point->position());
    }
    pilot.SetRoute(route);
    planned_ = true;
  }

 private:
  platform::Ref<MissionsManager> race_;
  bool planned_ = false;
};

// --- checkpoint run -------------------------------------------------------------------

class CheckpointPlanner : public RoutePlanner {
 public:
  explicit CheckpointPlanner(MissionsManager& run) : run_(&run) {}

  void Update(platform::Runtime& runtime, const platform::VehicleController& car,
              Autopilot& pilot) override {
    const MissionsManager* run = run_.get();
    platform::NavMesh* mesh = Mesh(runtime);
    if (run == nullptr || mesh == nullptr) return;
    const platform::Transform* group = run->transform().Find(scene::kCheckpoints);
    if (group == nullptr) return;
    std::vector<Vec3> standing;
    for (const platform::Transform* checkpoint : group->children()) {
      if (checkpoint->gameObject().activeInHierarchy()) standing.push_back(checkpoint->position());
    }
    replanTimer_ -= runtime.clock().deltaTime;
    const Vec3 position = car.transform().position();
    const bool strayed = replanTimer_ <= 0.0f && pilot.DistanceFromRoute(position) > kOffRoute;
    if (standing.size() == remaining_ && !strayed && !pilot.RouteDone()) return;
    if (standing.empty()) return;
    remaining_ = standing.size();
    replanTimer_ = kReplanSeconds;
    pilot.SetRoute(RouteThrough(*mesh, position, standing));
  }

 private:
  platform::Ref<MissionsManager> run_;
  size_t remaining_ = std::numeric_limits<size_t>::max();
  float replanTimer_ = 0.0f;
};

// --- police chase ------------------------------------------------------------------------

// Runs for a crossing far from the police along a route with few turns that
// passes near none of them, and keeps to it until it nears it or the police
// close the way; a new goal then carries on without turning back. The route
// is planned afresh every kReplanSeconds from where the car is.
class ChasePlanner : public RoutePlanner {
 public:
  void Update(platform::Runtime& runtime, const platform::VehicleController& car,
              Autopilot& pilot) override {
    replanTimer_ -= runtime.clock().deltaTime;
    if (replanTimer_ > 0.0f && !pilot.RouteDone()) return;
    replanTimer_ = kReplanSeconds;
    platform::NavMesh* mesh = Mesh(runtime);
    const std::vector<Vec3> police = PolicePositions();
    if (mesh == nullptr || police.empty()) return;
    const Vec3 position = car.transform().position();
    const Vec3 heading = Flat(car.transform().forward());

    if (hasGoal_ && FlatDistance(goal_, position) >= kHandOver) {
      std::vector<Vec3> route = RouteThrough(*mesh, position, {goal_});
      if (Clear(route, police)) {
        pilot.SetRoute(route, kGoalSpeed);
        return;
      }
    }
    std::vector<Vec3> best;
    float bestScore = -std::numeric_limits<float>::max();
    for (int i = 0; i <= town::kBlocks; ++i) {
      for (int j = 0; j <= town::kBlocks; ++j) {
        const Vec3 goal = CrossingCentre(i, j);
        if (FlatDistance(goal, position) < kShortestRun) continue;
        std::vector<Vec3> route = RouteThrough(*mesh, position, {goal});
        if (route.size() < 2) continue;
        float nearest = std::numeric_limits<float>::max();
        for (const Vec3& cop : police) nearest = std::min(nearest, FlatDistance(cop, goal));
        float score = nearest - kTurnPenalty * static_cast<float>(Turns(route));
        if (platform::Angle(heading, Flat(route[1] - route[0])) > kTurnBack)
          score -= kTurnBackPenalty;
        if (!Clear(route, police)) score -= kBlockedPenalty;
        if (score > bestScore) {
          bestScore = score;
          best = std::move(route);
          goal_ = goal;
        }
      }
    }
    if (best.empty()) return;
    hasGoal_ = true;
    pilot.SetRoute(best, kGoalSpeed);
  }

 private:
  static constexpr float kHandOver = 60.0f;        // m from its goal it picks the next
  static constexpr float kGoalSpeed = 30.0f;       // km/h at a goal, ready to turn there
  static constexpr float kShortestRun = 150.0f;    // m to a new goal at least
  static constexpr float kPassClearance = 50.0f;   // m the route keeps from police ahead
  static constexpr float kBehindDistance = 30.0f;  // m of route near the car not checked
  static constexpr float kSampleStep = 10.0f;      // m between the route points checked
  static constexpr float kTurnPenalty = 60.0f;     // m of distance from the police a turn costs
  static constexpr float kTurnBack = 100.0f;       // degrees from the heading that turn back
  static constexpr float kTurnBackPenalty = 250.0f;
  static constexpr float kBlockedPenalty = 1000.0f;  // a route past the police, as a last resort

  static int Turns(const std::vector<Vec3>& route) {
    int turns = 0;
    for (size_t i = 1; i + 1 < route.size(); ++i) {
      if (platform::Angle(Flat(route[i] - route[i - 1]), Flat(route[i + 1] - route[i])) >
          kStraightOn) {
        ++turns;
      }
    }
    return turns;
  }

  // Every point of the route beyond the first kBehindDistance keeps
  // kPassClearance from every police vehicle: those behind do not count.
  static bool Clear(const std::vector<Vec3>& route, const std::vector<Vec3>& police) {
    float along = 0.0f;
    for (size_t i = 1; i < route.size(); ++i) {
      const float leg = FlatDistance(route[i - 1], route[i]);
      for (float t = 0.0f; t < leg; t += kSampleStep) {
        if (along + t < kBehindDistance) continue;
        const Vec3 p = platform::MoveTowards(route[i - 1], route[i], t);
        for (const Vec3& cop : police) {
          if (FlatDistance(cop, p) < kPassClearance) return false;
        }
      }
      along += leg;
    }
    return true;
  }

  Vec3 goal_{0.0f};
  bool hasGoal_ = false;
  float replanTimer_ = 0.0f;
};

// --- free driving ------------------------------------------------------------------------

class FreeDrivingPlanner : public RoutePlanner {
 public:
  explicit FreeDrivingPlanner(uint64_t seed) : random_(seed) {}

  void Update(platform::Runtime& runtime, const platform::VehicleController& car,
              Autopilot& pilot) override {
    if (!pilot.RouteDone()) return;
    platform::NavMesh* mesh = Mesh(runtime);
    if (mesh == nullptr) return;
    const Vec3 position = car.transform().position();
    Vec3 goal = position;
    while (FlatDistance(goal, position) < kShortestLeg) {
      goal = CrossingCentre(random_.RangeInclusive(0, town::kBlocks),
                            random_.RangeInclusive(0, town::kBlocks));
    }
    pilot.SetRoute(RouteThrough(*mesh, position, {goal}), kGoalSpeed);
  }

 private:
  static constexpr float kGoalSpeed = 20.0f;     // km/h at a crossing it picks the next at
  static constexpr float kShortestLeg = 150.0f;  // m to the next crossing at least

  platform::Random random_;
};

}  // namespace

std::unique_ptr<RoutePlanner> MakeRacePlanner(MissionsManager& race) {
  return std::make_unique<RacePlanner>(race);
}
std::unique_ptr<RoutePlanner> MakeCheckpointPlanner(MissionsManager& run) {
  return std::make_unique<CheckpointPlanner>(run);
}
std::unique_ptr<RoutePlanner> MakeChasePlanner() {
  return std::make_unique<ChasePlanner>();
}
std::unique_ptr<RoutePlanner> MakeFreeDrivingPlanner(uint64_t seed) {
  return std::make_unique<FreeDrivingPlanner>(seed);
}

std::vector<Vec3> RouteThrough(const platform::NavMesh& mesh, const Vec3& from,
                               const std::vector<Vec3>& stops) {
  std::vector<Vec3> route{from};
  Vec3 at = from;
  platform::NavMeshPath path;
  for (const Vec3& stop : stops) {
    if (mesh.CalculatePath(at, stop, path)) {
      platform::RouteDriver::AppendPathCorners(route, path.corners, 1);
    } else {
      route.push_back(stop);
    }
    at = stop;
  }
  // A car wants the middle of a crossing, not the block's eroded edge.
  platform::RouteDriver::SetCornersOffKerbs(route, kCornerClearance, kStraightOn);
  return route;
}

}  // namespace game::autoplay
