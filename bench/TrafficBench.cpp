// One physics step of 50 traffic vehicles on the town: the prefab driven by
// its MySimpleWpSystem round five separate block loops, three of them pushed by
// force and two by translation, each looking out for the vehicle ahead of it
// in its queue, against the same bodies on the same town with the component
// switched off. The bodies are kept awake in both, so each step simulates all
// fifty either way and the difference is the component's work.

#include <benchmark/benchmark.h>

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <vector>

#include "ai/traffic/MySimpleWpSystem.h"
#include "bench/BenchRatios.h"
#include "core/GameTags.h"
#include "platform/core/Runtime.h"
#include "platform/nav/NavMesh.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "scenes/GameLayers.h"
#include "scenes/maps/Maps.h"
#include "scenes/maps/TownLayout.h"
#include "scenes/vehicles/TrafficVehicles.h"

namespace {

TC_RATIO_GOAL({"BM_TrafficStep/50", "BM_TrafficBodiesOnly/50", 1.2, false});

using game::MySimpleWpSystem;
using platform::GameObject;
using platform::Vec3;

constexpr float kStep = 0.02f;
constexpr int kWarmUpSteps = 100;  // the routes are read and the bodies settle
// The blocks each loop goes round, none sharing a road with another.
constexpr int kLoops[][4] = {{0, 0, 1, 1}, {3, 0, 4, 1}, {6, 0, 7, 1}, {0, 3, 1, 4}, {3, 3, 4, 4}};
constexpr int kLoopCount = 5;

struct TrafficTown {
  TrafficTown(int vehicles, bool driven) {
    runtime.AddModule<platform::PhysicsWorld>(runtime);
    runtime.AddModule<platform::NavMesh>();
    game::RegisterGameTags(runtime);
    game::RegisterGameLayers(runtime);
    {
      platform::Runtime::BuildScope scope(runtime);
      game::BuildTownMap(runtime, game::MakeMapMaterials());
      const game::TrafficLook look =
          game::MakeTrafficLook(game::kTrafficSedan, game::MakeTrafficTyreMaterial());
      std::vector<GameObject*> routes;
      for (const auto& blocks : kLoops) {
        GameObject& route = runtime.CreateObject("Route");
        for (const Vec3& corner :
             game::town::LoopAround(blocks[0], blocks[1], blocks[2], blocks[3])) {
          runtime.CreateObject("Waypoint", &route.transform())
              .transform()
              .SetPosition(corner + Vec3(0.0f, game::kTrafficPivotHeight, 0.0f));
        }
        routes.push_back(&route);
      }
      for (int k = 0; k < vehicles; ++k)
        Add(look, *routes[static_cast<size_t>(k % kLoopCount)], k, driven);
    }
    for (int s = 0; s < kWarmUpSteps; ++s) Step();
    for (platform::Rigidbody* body : bodies) {
      body->bulletBody()->forceActivationState(DISABLE_DEACTIVATION);
    }
  }

  // Spread along the first side of its loop, heading for its second corner.
  void Add(const game::TrafficLook& look, GameObject& route, int k, bool driven) {
    GameObject& vehicle = game::BuildTrafficVehicle(runtime, game::kTrafficSedan, look);
    const Vec3 from = route.transform().GetChild(0)->position();
    const Vec3 to = route.transform().GetChild(1)->position();
    const float along = 0.1f + 0.08f * static_cast<float>(k / kLoopCount);
    vehicle.transform().SetPosition(platform::Lerp(from, to, along) + Vec3(0.0f, 0.05f, 0.0f));
    auto* traffic = vehicle.GetComponent<MySimpleWpSystem>();
    traffic->waypointsParentObj = &route;
    traffic->currentWayPoint = 1;
    traffic->accuracy = 4.0f;
    if (k % kLoopCount % 2 == 0) {
      traffic->movingBehaviourType = game::movingBehaviour::byForce;
      traffic->speed = 14.0f;
      traffic->turnSpeed = 1.5f;
    } else {
      traffic->speed = 50.0f;
      traffic->autoSetTurnSpeed = true;
    }
    auto* body = vehicle.GetComponent<platform::Rigidbody>();
    if (!driven) {
      // As the component would have set it.
      body->mass = MySimpleWpSystem::kBodyMass;
      body->drag = MySimpleWpSystem::kBodyDrag;
      traffic->SetEnabled(false);
    }
    bodies.push_back(body);
  }

  void Step() { runtime.Frame(kStep); }

  platform::Runtime runtime;
  std::vector<platform::Rigidbody*> bodies;
};

void Run(benchmark::State& state, bool driven) {
  TrafficTown town(static_cast<int>(state.range(0)), driven);
  for (auto _ : state) town.Step();
  state.SetItemsProcessed(state.iterations() * state.range(0));
  float lowest = 1e9f;
  for (const platform::Rigidbody* body : town.bodies) {
    lowest = std::min(lowest, body->transform().position().y);
  }
  state.counters["lowest_m"] = lowest;  // still on the road
}

void BM_TrafficStep(benchmark::State& state) {
  Run(state, true);
}
BENCHMARK(BM_TrafficStep)->Arg(50);

void BM_TrafficBodiesOnly(benchmark::State& state) {
  Run(state, false);
}
BENCHMARK(BM_TrafficBodiesOnly)->Arg(50);

}  // namespace
