#include "test_benchmarks.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <ctime>
#include <span>
#include <string>
#include <vector>

#include "driver/repetition.h"
#include "driver/speed_table.h"
#include "net_estimate.h"

namespace benchmk::companion {

namespace {

using benchmk::driver::Operation;
using benchmk::driver::TestCase;
using Clock = std::chrono::steady_clock;

std::vector<std::string> unstable_tests;

void RunIfPresent(Operation step) {
  if (step != nullptr) step();
}

// Seconds one loop of `count` passes of `body` takes through the program's loop.
double TimeLoop(std::int32_t count, Operation body) {
  const auto start = Clock::now();
  benchmk::driver::Repeat(count, body);
  const std::chrono::duration<double> elapsed = Clock::now() - start;
  return elapsed.count();
}

// A loop's time, and how much of it the process did not run: the system gave
// the core to another process meanwhile. Its processor time is read outside
// the loop's own pair of clock readings.
struct SharedLoop {
  double seconds;
  double others_seconds;
};

SharedLoop TimeSharedLoop(std::int32_t count, Operation body) {
  const std::clock_t processor_start = std::clock();
  const double seconds = TimeLoop(count, body);
  const double processor =
      static_cast<double>(std::clock() - processor_start) / static_cast<double>(CLOCKS_PER_SEC);
  return {.seconds = seconds, .others_seconds = std::max(0.0, seconds - processor)};
}

std::string TestName(int number) {
  std::string name = "Test";
  name += static_cast<char>('0' + number / 10);
  name += static_cast<char>('0' + number % 10);
  return name;
}

// The counters every benchmark carries, so that a table with one column per
// counter (CSV) has a value in each; those of a net's samples are 0 in the
// operation and reference benchmarks.
struct Counters {
  double operation_ns = 0.0;
  double reference_ns = 0.0;
  NetEstimate net{};
  bool unstable = false;
};

void SetCounters(benchmark::State& state, std::int32_t count, double loops,
                 const Counters& counters) {
  state.counters["count"] = count;
  state.counters["loops"] = loops;
  state.counters["operation_ns"] = counters.operation_ns;
  state.counters["reference_ns"] = counters.reference_ns;
  state.counters["net_ns"] = counters.net.estimate;
  state.counters["net_low_ns"] = counters.net.low;
  state.counters["net_high_ns"] = counters.net.high;
  state.counters["samples"] = static_cast<double>(counters.net.samples);
  state.counters["unstable"] = counters.unstable ? 1 : 0;
}

double LoopsOf(const benchmark::State& state, std::int32_t count) {
  return static_cast<double>(state.iterations()) / static_cast<double>(count);
}

// Loops of the operation, each one prepared as the program prepares it and
// followed by the test's self-checks, which end the run when a loop's result
// is wrong.
void OperationLoops(benchmark::State& state, const TestCase& test, std::int32_t count) {
  state.SetLabel(std::string(test.title));
  while (state.KeepRunningBatch(count)) {
    RunIfPresent(test.preparation);
    state.SetIterationTime(TimeLoop(count, test.operation));
    RunIfPresent(test.check_between_loops);
    RunIfPresent(test.check_after_line);
  }
  SetCounters(state, count, LoopsOf(state, count), {});
}

void ReferenceLoops(benchmark::State& state, const TestCase& test, std::int32_t count) {
  state.SetLabel(std::string(test.title));
  while (state.KeepRunningBatch(count)) {
    RunIfPresent(test.preparation);
    state.SetIterationTime(TimeLoop(count, test.reference));
  }
  SetCounters(state, count, LoopsOf(state, count), {});
}

// One sample: the program's sequence for one test (preparation, operation
// loop, check, reference loop, check), in nanoseconds per iteration. A test
// without a reference loop has a net time of its whole operation loop, as in
// the program's report.
struct Sample {
  double operation_ns;
  double reference_ns;
  bool shared;  // another process took the core for long enough to matter
};

// When two processes share a core, the system gives each a slice of a few
// milliseconds in turn, and the turns can fall into step with the samples:
// every sample then loses the same slice in the same loop, and their median
// is off by it with a narrow interval. A sample whose loops lost more than
// this (per iteration, and at least) to other processes is set aside; the
// system's own short work on the core (its timer, its per-core threads)
// stays far below it.
constexpr double kSharedNsPerPass = 0.03;
constexpr double kSharedSeconds = 50e-6;

Sample TakeSample(const TestCase& test, std::int32_t count) {
  RunIfPresent(test.preparation);
  const SharedLoop operation = TimeSharedLoop(count, test.operation);
  RunIfPresent(test.check_between_loops);
  const SharedLoop reference =
      test.reference != nullptr ? TimeSharedLoop(count, test.reference) : SharedLoop{0.0, 0.0};
  RunIfPresent(test.check_after_line);
  const double per_pass = 1e9 / static_cast<double>(count);
  const double others = operation.others_seconds + reference.others_seconds;
  return {.operation_ns = operation.seconds * per_pass,
          .reference_ns = reference.seconds * per_pass,
          .shared = others > std::max(kSharedSeconds, kSharedNsPerPass * 1e-9 * count)};
}

double Median(std::vector<double> values) { return EstimateOf(std::span<double>(values)).estimate; }

// Samples until the interval is no wider than half the tolerance, so that
// the noise of this run's samples leaves room for a second run's, or until
// the time is spent. A sample during which another process took the core is
// set aside. The interval is looked at again each time the kept samples grew
// by an eighth, so that looking costs little against the sampling.
void NetSamples(benchmark::State& state, const TestCase& test, std::int32_t count,
                double net_seconds) {
  state.SetLabel(std::string(test.title));
  Counters counters;
  std::vector<double> operations;
  std::vector<double> references;
  std::vector<double> nets;
  std::vector<double> set_aside;  // the nets of the samples that shared the core
  while (state.KeepRunningBatch(count)) {
    // The first sample is not counted: it brings the test's code and fields
    // into the caches. Google Benchmark's processor time is that of this one
    // sample, both loops, like one report line of the program.
    TakeSample(test, count);
    state.PauseTiming();
    const auto start = Clock::now();
    std::size_t next_look = kFewestNetSamples;
    for (;;) {
      const Sample sample = TakeSample(test, count);
      const double net = sample.operation_ns - sample.reference_ns;
      if (!sample.shared) {
        operations.push_back(sample.operation_ns);
        references.push_back(sample.reference_ns);
        nets.push_back(net);
      } else {
        set_aside.push_back(net);
      }
      const std::chrono::duration<double> spent = Clock::now() - start;
      const bool time_spent =
          spent.count() >= net_seconds && nets.size() + set_aside.size() >= kFewestNetSamples;
      if (nets.size() >= next_look) {
        std::vector<double> sorted = nets;
        const NetEstimate estimate = EstimateOf(std::span<double>(sorted));
        if (estimate.high - estimate.low <= Tolerance(estimate.estimate) / 2) break;
        next_look = std::max(nets.size() + 1, nets.size() + nets.size() / 8);
      }
      if (time_spent) break;
    }
    state.ResumeTiming();
    // Too few samples of its own: the figure is made of all of them, and
    // cannot be trusted (unstable, below).
    const bool own = nets.size() >= kFewestNetSamples;
    std::vector<double> kept = nets;
    if (!own) kept.insert(kept.end(), set_aside.begin(), set_aside.end());
    counters.net = EstimateOf(std::span<double>(kept));
    counters.unstable = !own || !Steady(counters.net);
    // The time of the one batch is the estimate, so that the library's
    // time column and its aggregates of repetitions show it.
    state.SetIterationTime(counters.net.estimate * 1e-9 * static_cast<double>(count));
  }
  counters.operation_ns = operations.empty() ? 0.0 : Median(operations);
  counters.reference_ns = references.empty() ? 0.0 : Median(references);
  const std::string name = TestName(test.number);
  if (counters.unstable &&
      std::find(unstable_tests.begin(), unstable_tests.end(), name) == unstable_tests.end()) {
    unstable_tests.push_back(name);
  }
  SetCounters(state, count, static_cast<double>(counters.net.samples), counters);
}

}  // namespace

void RegisterTestBenchmarks(double net_seconds) {
  std::int32_t count = 0;
  for (const TestCase& test : benchmk::driver::TestCases()) {
    benchmk::driver::TakeIterationCount(test, count);
    const std::string name = TestName(test.number);
    benchmark::RegisterBenchmark((name + "/operation").c_str(), OperationLoops, test, count)
        ->UseManualTime();
    if (test.reference != nullptr) {
      benchmark::RegisterBenchmark((name + "/reference").c_str(), ReferenceLoops, test, count)
          ->UseManualTime();
    }
    // One batch of the test's count: the samples are taken inside it, as
    // many as the interval asks for; the library's own choice of how long
    // to run cannot be steered by a difference near zero.
    benchmark::RegisterBenchmark((name + "/net").c_str(), NetSamples, test, count, net_seconds)
        ->UseManualTime()
        ->Iterations(count);
  }
}

const std::vector<std::string>& UnstableTests() { return unstable_tests; }

}  // namespace benchmk::companion
