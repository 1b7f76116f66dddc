// One frame over components that tick, living among as many that do not,
// against one virtual call on each object of a plain vector.

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "bench/BenchRatios.h"
#include "bench/PlainObjects.h"
#include "platform/core/Runtime.h"

namespace {

class Ticker : public platform::Component {
 public:
  void OnTick() override { benchmark::DoNotOptimize(++ticks); }
  int ticks = 0;
};

class Idle : public platform::Component {};

void BM_TickDispatch(benchmark::State& state) {
  platform::Runtime runtime;
  const int count = static_cast<int>(state.range(0));
  for (int i = 0; i < count; ++i) {
    runtime.CreateObject("ticker").AddComponent<Ticker>();
    runtime.CreateObject("idle").AddComponent<Idle>();
  }
  runtime.Frame(0.02f);  // FirstTick for all, so the next frames are steady
  for (auto _ : state) runtime.Frame(0.0f);
  state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_TickDispatch)->Arg(10000);

void BM_RawVirtualLoop(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  std::vector<std::unique_ptr<bench::Plain>> objects;
  for (int i = 0; i < count; ++i) objects.push_back(bench::MakePlainTicker());
  for (auto _ : state) {
    for (auto& o : objects) o->Tick();
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_RawVirtualLoop)->Arg(10000);

TC_RATIO_GOAL({"BM_TickDispatch/10000", "BM_RawVirtualLoop/10000", 1.5, false});

}  // namespace
