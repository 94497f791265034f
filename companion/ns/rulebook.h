// The rulebook: every number by which benchmk-ns makes and judges a net
// figure, and by which its readers compare two. Nothing else holds a copy:
// the statistics (net_estimate.h), the rounds (net_rounds.h), the help text,
// the standard-error lines and the context of every run (rule_* keys, which
// the chart and the comparison read) all take them from here.
#pragma once

#include <cstddef>

namespace benchmk::companion::rules {

// The confidence of every interval: each side's tail is half the rest.
inline constexpr double kConfidence = 0.95;
inline constexpr char kIntervalMethod[] = "median order statistics";

// When two figures of one test agree: within max(relative x |net|, ns). The
// nanoseconds are the resolution that the clock and the loop's own jitter
// allow at these loop lengths. An interval wider than this is `unstable`.
inline constexpr double kToleranceRelative = 0.10;
inline constexpr double kToleranceNs = 0.3;

// A test's figure is the median of its rounds' estimates; fewer rounds than
// this (of its own: see kShared*) and no interval from their order reaches the
// confidence (the smallest and largest of 6 hold the median with 96.9 %), so
// the figure is flagged.
inline constexpr std::size_t kFewestRounds = 6;

// A round's estimate of one test: the median of this many samples, taken one
// after the other after one uncounted warm-up sample (which brings the test's
// code and fields back into the caches after the other tests ran).
inline constexpr std::size_t kBurstSamples = 3;
inline constexpr std::size_t kWarmUpSamples = 1;
// A burst takes at most this many samples in all while it replaces those set
// aside; then it is what it is.
inline constexpr std::size_t kMostBurstAttempts = 3 * kBurstSamples;

// A sample whose two loops lost more than max(kSharedSeconds,
// kSharedNsPerPass x count) of their time to other processes (their wall
// time less the process's processor time) is set aside: when another process
// shares the core, the system's turns can fall into step with the samples.
inline constexpr double kSharedSeconds = 50e-6;
inline constexpr double kSharedNsPerPass = 0.03;

// What rounds within one run cannot see: each run's interval is widened on
// both sides by max(relative x |net|, ns), for the machine's load, which
// drifts over minutes. Measured with bench/interval_coverage.py (thirty runs,
// other cores busy, each round a process of its own, kept runs read again
// with --widen): the rounds alone held the median of the thirty in 50 to
// 67 % of the runs for tests 07, 11 and 12 and 83 % for test 13; 2 % held
// every test in 87 % or more, 3 % in 90 % or more. In two earlier sets,
// whose rounds shared one process, 2 % left test 12 at 83 % and 2.5 % test 13
// at 83 %. Of the nets below 1 ns, test 08 needed the nanoseconds there (67 %
// without them, 97 % with them).
inline constexpr double kBetweenRunRelative = 0.03;
inline constexpr double kBetweenRunNs = 0.01;

// The time of the nets by default: seconds per selected net, in all
// (--benchmark_min_time).
inline constexpr double kDefaultSecondsPerNet = 0.5;

// For a comparison of two runs (the chart and the comparison read these
// from the runs' context): a ratio's relative noise margin, and the
// threshold of a difference in nanoseconds.
inline constexpr double kNoiseMargin = 0.03;
inline constexpr double kThresholdNs = 0.05;

}  // namespace benchmk::companion::rules
