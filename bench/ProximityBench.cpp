// One frame of a DistanceCalculator walking its props while the player drives
// round among them. The walkers bound the work per frame (a distance test
// each), so a list of 10,000 props should cost about what one of 100 does.

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#include "bench/BenchRatios.h"
#include "core/GameManager.h"
#include "platform/core/Runtime.h"
#include "platform/render/MeshRenderer.h"
#include "proximity/DistanceCalculator.h"

namespace {

TC_RATIO_GOAL({"BM_ProximityFrame/10000", "BM_ProximityFrame/100", 1.5, false});

using platform::Vec3;

constexpr float kFrame = 0.02f;
constexpr int kWarmUpFrames = 300;   // past the walkers' 5 s start wait
constexpr float kArea = 600.0f;      // m, the side of the square the props stand on
constexpr float kOrbit = 150.0f;     // m, the radius the player drives round at
constexpr float kOrbitSpeed = 0.1f;  // rad/s, about 15 m/s

struct PropField {
  explicit PropField(int count) {
    player = &runtime.CreateObject("Player");
    game::GameManager::instance()->selectedPlayerVehicle->playerVehicle_ = player;
    platform::GameObject& group = runtime.CreateObject("Props");
    switcher = &group.AddComponent<game::DistanceCalculator>();
    auto mesh = platform::Mesh::Box(Vec3(1.0f));
    auto material = std::make_shared<platform::Material>("Prop");
    const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(count))));
    for (int k = 0; k < count; ++k) {
      platform::GameObject& prop = runtime.CreateObject("Prop", &group.transform());
      const float x = (static_cast<float>(k % side) / side - 0.5f) * kArea;
      const float z = (static_cast<float>(k / side) / side - 0.5f) * kArea;
      prop.transform().SetPosition(Vec3(x, 0.0f, z));
      auto& renderer = prop.AddComponent<platform::MeshRenderer>();
      renderer.mesh = mesh;
      renderer.materials = {material};
      switcher->objects.emplace_back(&prop);
    }
    for (int f = 0; f < kWarmUpFrames; ++f) Frame();
  }

  void Frame() {
    const auto t = static_cast<float>(runtime.clock().time) * kOrbitSpeed;
    player->transform().SetPosition(Vec3(std::cos(t), 0.0f, std::sin(t)) * kOrbit);
    runtime.Frame(kFrame);
  }

  platform::Runtime runtime;
  platform::GameObject* player = nullptr;
  game::DistanceCalculator* switcher = nullptr;
};

void BM_ProximityFrame(benchmark::State& state) {
  PropField field(static_cast<int>(state.range(0)));
  for (auto _ : state) field.Frame();
  int on = 0;
  for (const auto& prop : field.switcher->objects) on += prop->activeSelf() ? 1 : 0;
  state.counters["props_on"] = on;
}
BENCHMARK(BM_ProximityFrame)->Arg(100)->Arg(10000);

}  // namespace
