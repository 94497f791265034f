// benchmk-ns: benchmk's thirteen tests timed in nanoseconds per iteration.
//
// Every test becomes up to three benchmarks, all through the program's own
// loop (driver::Repeat) with the program's iteration count for that test, on
// the program's work fields:
//   TestNN/operation  loops of the operation, as many as the minimum time asks;
//   TestNN/reference  loops of the reference operation, likewise (none for 11);
//   TestNN/net        one operation loop then one reference loop, exactly as
//                     benchmk runs them: its time is their difference per
//                     iteration, benchmk's net figure at nanosecond resolution.
// A benchmark iteration is one pass of the operation, so the times of all
// three are nanoseconds per pass. Each loop is timed by its own pair of clock
// readings around the loop, as in the program, so the preparation and the
// self-checks that run before and after it are not part of any time.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>

#include "driver/repetition.h"
#include "driver/test_cases.h"

namespace {

using benchmk::driver::Operation;
using benchmk::driver::TestCase;

void RunIfPresent(Operation step) {
  if (step != nullptr) step();
}

// Seconds one loop of `count` passes of `body` takes through the program's loop.
double TimeLoop(std::int32_t count, Operation body) {
  const auto start = std::chrono::steady_clock::now();
  benchmk::driver::Repeat(count, body);
  const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
  return elapsed.count();
}

void CountCounters(benchmark::State& state, std::int32_t count) {
  state.counters["count"] = count;
  state.counters["loops"] = static_cast<double>(state.iterations()) / static_cast<double>(count);
}

// Loops of the operation, each one prepared as the program prepares it and
// followed by the test's self-checks, which end the run when a loop's result
// is wrong.
void OperationLoops(benchmark::State& state, const TestCase& test, std::int32_t count) {
  while (state.KeepRunningBatch(count)) {
    RunIfPresent(test.preparation);
    state.SetIterationTime(TimeLoop(count, test.operation));
    RunIfPresent(test.check_between_loops);
    RunIfPresent(test.check_after_line);
  }
  CountCounters(state, count);
}

void ReferenceLoops(benchmark::State& state, const TestCase& test, std::int32_t count) {
  while (state.KeepRunningBatch(count)) {
    RunIfPresent(test.preparation);
    state.SetIterationTime(TimeLoop(count, test.reference));
  }
  CountCounters(state, count);
}

// The program's sequence for one test: preparation, operation loop, check,
// reference loop, check. A test without a reference loop has a net time of
// its whole operation loop, as in the program's report.
void NetLoops(benchmark::State& state, const TestCase& test, std::int32_t count) {
  double operation_seconds = 0.0;
  double reference_seconds = 0.0;
  while (state.KeepRunningBatch(count)) {
    RunIfPresent(test.preparation);
    const double operation = TimeLoop(count, test.operation);
    RunIfPresent(test.check_between_loops);
    const double reference = test.reference != nullptr ? TimeLoop(count, test.reference) : 0.0;
    RunIfPresent(test.check_after_line);
    state.SetIterationTime(operation - reference);
    operation_seconds += operation;
    reference_seconds += reference;
  }
  CountCounters(state, count);
  const double passes = static_cast<double>(state.iterations());
  state.counters["operation_ns"] = operation_seconds * 1e9 / passes;
  state.counters["reference_ns"] = reference_seconds * 1e9 / passes;
}

std::string TestName(int number) {
  std::string name = "Test";
  name += static_cast<char>('0' + number / 10);
  name += static_cast<char>('0' + number % 10);
  return name;
}

void RegisterTests() {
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
    // One pair of loops per run, as in the program: a difference near zero or
    // below it cannot steer the library's choice of how long to run.
    benchmark::RegisterBenchmark((name + "/net").c_str(), NetLoops, test, count)
        ->UseManualTime()
        ->Iterations(count);
  }
}

}  // namespace

int main(int argc, char** argv) {
  RegisterTests();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  const std::size_t matched = benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return matched > 0 ? 0 : 1;
}
