#include "program_benchmarks.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "driver/repetition.h"
#include "driver/speed_table.h"
#include "library_options.h"
#include "net_rounds.h"

namespace benchmk::companion {

namespace {

using benchmk::driver::Operation;
using benchmk::driver::TestCase;
using Clock = std::chrono::steady_clock;

UnstableNets unstable_tests;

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

// The counters every benchmark carries, so that a table with one column per
// counter (CSV) has a value in each; those of a net are 0 in the operation
// and reference benchmarks.
void SetCounters(benchmark::State& state, std::int32_t count, double loops,
                 const NetFigure& figure) {
  state.counters["count"] = count;
  state.counters["loops"] = loops;
  state.counters["operation_ns"] = figure.operation_ns;
  state.counters["reference_ns"] = figure.reference_ns;
  state.counters["net_ns"] = figure.net.estimate;
  state.counters["net_low_ns"] = figure.net.low;
  state.counters["net_high_ns"] = figure.net.high;
  state.counters["samples"] = static_cast<double>(figure.net.samples);
  state.counters["rounds"] = static_cast<double>(figure.rounds);
  state.counters["unstable"] = figure.unstable ? 1 : 0;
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

// The nets of the run: the plan, the selected tests, and their figures once
// the first net benchmark has taken the rounds of all of them.
struct NetRun {
  NetPlan plan;
  std::vector<NetTest> selected;
  std::vector<std::vector<NetFigure>> figures;  // [selected test][repetition]
  std::vector<std::size_t> reported;            // repetitions reported, per selected test
  bool measured = false;
};

NetRun& Nets() {
  static NetRun nets;
  return nets;
}

// The figure of the next repetition of `test`: from the run's rounds, taken
// now if this is the first net benchmark the library runs. A test the filter
// was not seen to select (the library's matching and this program's differ)
// is measured on its own.
NetFigure NextFigure(const TestCase& test, std::int32_t count) {
  NetRun& nets = Nets();
  if (!nets.measured) {
    nets.figures =
        TakeRounds(nets.selected, nets.plan.repetitions,
                   nets.plan.seconds_per_net * static_cast<double>(nets.selected.size()) *
                       static_cast<double>(nets.plan.repetitions),
                   nets.plan.rounds);
    nets.reported.assign(nets.selected.size(), 0);
    nets.measured = true;
  }
  const auto at = std::find_if(nets.selected.begin(), nets.selected.end(),
                               [&](const NetTest& net) { return net.test->number == test.number; });
  if (at == nets.selected.end()) {
    const NetTest alone{.test = &test, .count = count};
    return TakeRounds({&alone, 1}, 1, nets.plan.seconds_per_net, nets.plan.rounds).front().front();
  }
  const auto index = static_cast<std::size_t>(at - nets.selected.begin());
  const std::vector<NetFigure>& repetitions = nets.figures[index];
  const std::size_t next = nets.reported[index]++;
  return repetitions[std::min(next, repetitions.size() - 1)];
}

void NetFigureOf(benchmark::State& state, const TestCase& test, std::int32_t count) {
  state.SetLabel(std::string(test.title));
  NetFigure figure;
  while (state.KeepRunningBatch(count)) {
    // One uncounted sample is the benchmark's own time: Google Benchmark's
    // processor time is that of this sample, both loops, like one report
    // line of the program.
    TakeSample({.test = &test, .count = count});
    state.PauseTiming();
    figure = NextFigure(test, count);
    state.ResumeTiming();
    // The time of the one batch is the estimate, so that the library's
    // time column shows it.
    state.SetIterationTime(figure.net.estimate * 1e-9 * static_cast<double>(count));
  }
  const std::string name = TestName(test.number);
  std::vector<std::string>& named =
      figure.too_few_rounds ? unstable_tests.too_few_rounds : unstable_tests.unsteady;
  if (figure.unstable && std::find(named.begin(), named.end(), name) == named.end()) {
    named.push_back(name);
  }
  SetCounters(state, count, static_cast<double>(figure.net.samples), figure);
}

std::string NetName(int number, std::int32_t count) {
  return TestName(number) + "/net/iterations:" + std::to_string(count) + "/manual_time";
}

}  // namespace

std::string TestName(int number) {
  std::string name = "Test";
  name += static_cast<char>('0' + number / 10);
  name += static_cast<char>('0' + number % 10);
  return name;
}

void RegisterProgramBenchmarks(const NetPlan& plan) {
  NetRun& nets = Nets();
  nets.plan = plan;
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
    // One batch of the test's count, whose time is the figure; the library's
    // own choice of how long to run cannot be steered by a difference near zero.
    benchmark::RegisterBenchmark((name + "/net").c_str(), NetFigureOf, test, count)
        ->UseManualTime()
        ->Iterations(count);
    // The library runs copies of the benchmarks' arguments: the test is
    // known by its number.
    if (FilterSelects(plan.filter, NetName(test.number, count))) {
      nets.selected.push_back({.test = &test, .count = count});
    }
  }
}

std::optional<RepeatedNet> RepeatedNetOf(int number) {
  const NetRun& nets = Nets();
  for (std::size_t index = 0; index < nets.selected.size() && nets.measured; ++index) {
    if (nets.selected[index].test->number != number) continue;
    std::vector<NetEstimate> repetitions;
    bool unstable = false;
    for (const NetFigure& figure : nets.figures[index]) {
      repetitions.push_back(figure.net);
      unstable = unstable || figure.unstable;
    }
    return RepeatedNet{.median = MedianOfRepetitions(repetitions),
                       .hull = HullOf(repetitions),
                       .unstable = unstable || Disagree(repetitions)};
  }
  return std::nullopt;
}

const UnstableNets& UnstableTests() { return unstable_tests; }

}  // namespace benchmk::companion
