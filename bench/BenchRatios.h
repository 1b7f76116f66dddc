#pragma once
// Benchmarks report their goals as ratios against a baseline measured in the
// same run, since these machines are noisy. A benchmark file declares each
// pair once; the bench main prints "ratio" lines after all runs.

#include <string>

namespace bench {

// Declares that `measured` should take at most `maxRatio` times the time of
// `baseline` (or, with atLeast, be at least `ratio` times faster).
struct RatioGoal {
  std::string measured;
  std::string baseline;
  double ratio = 1.0;
  bool measuredFasterBy = false;  // true: baseline / measured must be >= ratio
};

bool DeclareRatio(RatioGoal goal);

}  // namespace bench

#define TC_BENCH_CONCAT2(a, b) a##b
#define TC_BENCH_CONCAT(a, b) TC_BENCH_CONCAT2(a, b)
// At namespace scope: TC_RATIO_GOAL({"BM_A/10", "BM_B/10", 1.5, false});
#define TC_RATIO_GOAL(...) \
  static const bool TC_BENCH_CONCAT(tc_ratio_goal_, __LINE__) = ::bench::DeclareRatio(__VA_ARGS__)
