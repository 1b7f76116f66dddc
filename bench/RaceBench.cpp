// One frame of a race in the real gameplay scene: the racers of mission 23
// under way, the player's car on the grid, every component's hooks (the
// computer drivers, the vehicle controllers, the ranking, the screens, the
// traffic), tasks and physics. Against it, the same world's physics step
// alone, on the same bodies at the same moment of the race: the game's logic
// should cost at most 30 % on top.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include <unistd.h>

#include "bench/BenchRatios.h"
#include "core/GameManager.h"
#include "platform/core/Runtime.h"
#include "platform/device/Network.h"
#include "platform/physics/PhysicsWorld.h"
#include "scenes/GameSetup.h"
#include "scenes/gameplay/GamePlayScene.h"

namespace {

constexpr int kRace = 23;               // the largest field: five racers
constexpr int kTimedFrames = 1000;      // 20 s of the race
constexpr float kFrameSeconds = 0.02f;  // one physics step a frame
constexpr int kWarmUpFrames = 400;      // spawning, the countdown, the racers well under way

TC_RATIO_GOAL({"BM_RaceFrame/23/iterations:1000", "BM_RacePhysicsOnly/23/iterations:1000", 1.3,
               false});

// The scene opened for the race as the menu leaves the session, run until
// the racers are well under way.
struct RaceScene {
  RaceScene() {
    std::filesystem::create_directories(dataDirectory);
    game::SetUpGame(runtime, {dataDirectory});
    runtime.GetModule<platform::Network>()->SetReachabilityOverride(
        platform::Reachability::NotReachable);
    game::GameManager& session = *game::GameManager::instance();
    session.selectedPlayerVehicle->id = 0;
    session.levelIsLoaded = true;
    session.currentMissionID = kRace;
    runtime.scenes().LoadScene(game::kGamePlaySceneName);
    for (int i = 0; i < kWarmUpFrames; ++i) runtime.Frame(kFrameSeconds);
  }

  ~RaceScene() {
    std::error_code ignored;
    std::filesystem::remove_all(dataDirectory, ignored);
  }

  // The analytics of the run go here, not into the working directory.
  const std::filesystem::path dataDirectory =
      std::filesystem::temp_directory_path() / ("tc-race-bench-" + std::to_string(getpid()));
  platform::Runtime runtime;
};

void BM_RaceFrame(benchmark::State& state) {
  auto scene = std::make_unique<RaceScene>();
  for (auto _ : state) scene->runtime.Frame(kFrameSeconds);
  state.counters["racers"] =
      static_cast<double>(game::GameManager::instance()->racingVehicles.size());
}
BENCHMARK(BM_RaceFrame)->Arg(kRace)->Iterations(kTimedFrames)->Unit(benchmark::kMicrosecond);

void BM_RacePhysicsOnly(benchmark::State& state) {
  auto scene = std::make_unique<RaceScene>();
  platform::PhysicsWorld& physics = *scene->runtime.GetModule<platform::PhysicsWorld>();
  for (auto _ : state) physics.FixedStep(kFrameSeconds);
}
BENCHMARK(BM_RacePhysicsOnly)->Arg(kRace)->Iterations(kTimedFrames)->Unit(benchmark::kMicrosecond);

}  // namespace
