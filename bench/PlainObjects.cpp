/*
 * Supplies a Plain whose Tick counts its calls, with DoNotOptimize keeping the otherwise unused
 * increment alive.
 */
#include "bench/PlainObjects.h"

#include <benchmark/benchmark.h>

namespace bench {
namespace {

struct PlainTicker : Plain {
  void Tick() override { benchmark::DoNotOptimize(++ticks); }
  int ticks = 0;
};

}  // namespace

std::unique_ptr<Plain> MakePlainTicker() {
  return std::make_unique<PlainTicker>();
}

}  // namespace bench
