// benchmk's thirteen tests as Google Benchmark benchmarks.
//
// Every test becomes up to three benchmarks, all through the program's own
// loop (driver::Repeat) with the program's iteration count for that test, on
// the program's work fields, each labelled with the test's title:
//   TestNN/operation  loops of the operation, as many as the minimum time asks;
//   TestNN/reference  loops of the reference operation, likewise (none for 11);
//   TestNN/net        samples of the program's own sequence for the test, each
//                     one operation loop and one reference loop as benchmk
//                     runs them; its time is the median of their differences
//                     per iteration, with a 95 % interval (net_estimate.h).
// A benchmark iteration is one pass of the operation, so the times of all
// three are nanoseconds per pass. Each loop is timed by its own pair of clock
// readings around the loop, as in the program, so the preparation and the
// self-checks that run before and after it are not part of any time.
#pragma once

#include <string>
#include <vector>

namespace benchmk::companion {

// Registers the benchmarks. A net benchmark samples until its interval is as
// narrow as half the tolerance, or for `net_seconds`, whichever comes first,
// and never fewer than kFewestNetSamples samples.
void RegisterTestBenchmarks(double net_seconds);

inline constexpr int kFewestNetSamples = 9;

// The tests (TestNN) whose net interval stayed wider than the tolerance in
// at least one run of their net benchmark, in the order they ran.
const std::vector<std::string>& UnstableTests();

}  // namespace benchmk::companion
