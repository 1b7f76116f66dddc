// One frame of a race in the real gameplay scene: the racers of mission 23
// under way, the player's car on the grid, every component's hooks (the
// computer drivers, the vehicle controllers, the ranking, the screens, the
// traffic), tasks and physics. Against it, the same world's physics step
// alone, on the same bodies at the same moment of the race: the game's logic
// should cost at most 30 % on top.

#include <benchmark/benchmark.h>

#include <memory>

#include "bench/BenchRatios.h"
#include "bench/RaceScene.h"
#include "core/GameManager.h"
#include "platform/core/Runtime.h"
#include "platform/physics/PhysicsWorld.h"

namespace {

using bench::RaceScene;

constexpr int kTimedFrames = 1000;  // 20 s of the race

TC_RATIO_GOAL({"BM_RaceFrame/23/iterations:1000", "BM_RacePhysicsOnly/23/iterations:1000", 1.3,
               false});

void BM_RaceFrame(benchmark::State& state) {
  auto scene = std::make_unique<RaceScene>();
  for (auto _ : state) scene->runtime.Frame(RaceScene::kFrameSeconds);
  state.counters["racers"] =
      static_cast<double>(game::GameManager::instance()->racingVehicles.size());
}
BENCHMARK(BM_RaceFrame)
    ->Arg(RaceScene::kRace)
    ->Iterations(kTimedFrames)
    ->Unit(benchmark::kMicrosecond);

void BM_RacePhysicsOnly(benchmark::State& state) {
  auto scene = std::make_unique<RaceScene>();
  platform::PhysicsWorld& physics = *scene->runtime.GetModule<platform::PhysicsWorld>();
  for (auto _ : state) physics.FixedStep(RaceScene::kFrameSeconds);
}
BENCHMARK(BM_RacePhysicsOnly)
    ->Arg(RaceScene::kRace)
    ->Iterations(kTimedFrames)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
