// benchmk's thirteen tests as Google Benchmark benchmarks.
//
// Every test becomes up to three benchmarks, all through the program's own
// loop (driver::Repeat) with the program's iteration count for that test, on
// the program's work fields, each labelled with the test's title:
//   TestNN/operation  loops of the operation, as many as the minimum time asks;
//   TestNN/reference  loops of the reference operation, likewise (none for 11);
//   TestNN/net        the net figure of the program's result line: the median
//                     of its rounds' estimates, with its interval, from the
//                     rounds of all selected nets (net_rounds.h), taken when
//                     the library runs the first net benchmark.
// A benchmark iteration is one pass of the operation, so the times of all
// three are nanoseconds per pass. Each loop is timed by its own pair of clock
// readings around the loop, as in the program, so the preparation and the
// self-checks that run before and after it are not part of any time.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "net_estimate.h"

namespace benchmk::companion {

// What the nets are measured for: the seconds per selected net in all
// (--benchmark_min_time), the repetitions of each, the filter that selects
// them (--benchmark_filter, as the library reads it), and the rounds of each
// figure when --rounds gives them (then the seconds do not count).
struct NetPlan {
  double seconds_per_net;
  std::size_t repetitions;
  std::string filter;
  std::optional<std::size_t> rounds;
};

// Registers the benchmarks.
void RegisterProgramBenchmarks(const NetPlan& plan);

// The name of test `number`: "Test07".
std::string TestName(int number);

// The repetitions of test `number`'s net taken together, for the aggregate
// rows of the run: the interval of their median, the hull of their intervals
// (for their mean), and whether they are unstable (one of them is, or two
// are disjoint). None when the net was not measured.
struct RepeatedNet {
  NetEstimate median;
  NetEstimate hull;
  bool unstable = false;
};
std::optional<RepeatedNet> RepeatedNetOf(int number);

// The tests (TestNN) whose net figure was unstable in at least one
// repetition, in the order they were reported: those made of too few rounds
// for an interval, and the others (too wide, or the core shared).
struct UnstableNets {
  std::vector<std::string> too_few_rounds;
  std::vector<std::string> unsteady;
};
const UnstableNets& UnstableTests();

}  // namespace benchmk::companion
