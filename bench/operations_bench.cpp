// Nanoseconds per pass of each test's operation loop and reference loop, run
// through the program's own loop with a larger count than the program's. The
// net cost of a test is the difference of its two figures; the pair that runs
// the same body in both loops shows how far apart two equal loops measure.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstdio>

#include "driver/repetition.h"
#include "driver/test_table.h"
#include "operations/binary_operations.h"

namespace {

using benchmk::driver::Operation;

constexpr std::int32_t kPasses = 1'000'000;

void TimeLoop(benchmark::State& state, Operation preparation, Operation body) {
  if (preparation != nullptr) preparation();
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) benchmk::driver::Repeat(kPasses, body);
  const std::chrono::duration<double, std::nano> elapsed = std::chrono::steady_clock::now() - start;
  state.counters["ns_per_iteration"] =
      elapsed.count() / (static_cast<double>(state.iterations()) * kPasses);
}

void Register(const char* test, const char* loop, Operation preparation, Operation body) {
  char name[48];
  std::snprintf(name, sizeof name, "%s/%s", test, loop);
  benchmark::RegisterBenchmark(name, TimeLoop, preparation, body);
}

const bool registered = [] {
  for (const benchmk::driver::TestCase& test : benchmk::driver::TestCases()) {
    char label[16];
    std::snprintf(label, sizeof label, "Test%02d", test.number);
    Register(label, "operation", test.preparation, test.operation);
    if (test.reference != nullptr) Register(label, "reference", test.preparation, test.reference);
  }
  Register("SameBody", "operation", nullptr, benchmk::operations::Test01Reference);
  Register("SameBody", "reference", nullptr, benchmk::operations::Test01Reference);
  return true;
}();

}  // namespace
