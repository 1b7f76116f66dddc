// Runs every benchmark, then prints the declared ratios with their goals.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <vector>

#include "bench/BenchRatios.h"

namespace bench {
namespace {

std::vector<RatioGoal>& Goals() {
  static std::vector<RatioGoal> goals;
  return goals;
}

// Console output as usual, and the least real time per iteration of each
// benchmark's repetitions kept by name: noise only ever adds time.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.run_type == Run::RT_Iteration && !run.error_occurred) {
        const double time = run.GetAdjustedRealTime();
        double& least = times_.try_emplace(run.benchmark_name(), time).first->second;
        least = std::min(least, time);
      }
    }
    ConsoleReporter::ReportRuns(runs);
  }

  int PrintRatios() const {
    int missed = 0;
    std::printf("\n%-34s %-34s %10s %10s  %s\n", "measured", "baseline", "ratio", "goal", "met");
    for (const RatioGoal& goal : Goals()) {
      auto m = times_.find(goal.measured);
      auto b = times_.find(goal.baseline);
      if (m == times_.end() || b == times_.end()) continue;  // filtered out of this run
      double ratio = goal.measuredFasterBy ? b->second / m->second : m->second / b->second;
      bool met = goal.measuredFasterBy ? ratio >= goal.ratio : ratio <= goal.ratio;
      missed += met ? 0 : 1;
      std::printf("%-34s %-34s %9.3fx %s%8.2fx  %s\n", goal.measured.c_str(), goal.baseline.c_str(),
                  ratio, goal.measuredFasterBy ? ">=" : "<=", goal.ratio, met ? "yes" : "NO");
    }
    return missed;
  }

 private:
  std::map<std::string, double> times_;
};

}  // namespace

bool DeclareRatio(RatioGoal goal) {
  Goals().push_back(std::move(goal));
  return true;
}

}  // namespace bench

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  bench::RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  reporter.PrintRatios();
  return 0;
}
