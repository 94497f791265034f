#include "net_rounds.h"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <numeric>
#include <random>

#include "driver/repetition.h"
#include "round_process.h"
#include "rulebook.h"

namespace benchmk::companion {

namespace {

using benchmk::driver::Operation;
using Clock = std::chrono::steady_clock;

void RunIfPresent(Operation step) {
  if (step != nullptr) step();
}

// A loop's time, and how much of it the process did not run: the system gave
// the core to another process meanwhile. Its processor time is read outside
// the loop's own pair of clock readings.
struct SharedLoop {
  double seconds = 0.0;
  double lost_seconds = 0.0;
};

SharedLoop TimeSharedLoop(std::int32_t count, Operation body) {
  const std::clock_t processor_start = std::clock();
  const auto start = Clock::now();
  benchmk::driver::Repeat(count, body);
  const std::chrono::duration<double> elapsed = Clock::now() - start;
  const double processor =
      static_cast<double>(std::clock() - processor_start) / static_cast<double>(CLOCKS_PER_SEC);
  return {.seconds = elapsed.count(), .lost_seconds = std::max(0.0, elapsed.count() - processor)};
}

// One visit of a test in a round: warm-up, then the burst, with each sample
// that shared the core set aside and replaced while attempts remain.
RoundEstimate Visit(const NetTest& test) {
  for (std::size_t i = 0; i < rules::kWarmUpSamples; ++i) TakeSample(test);
  std::vector<Sample> kept;
  std::vector<Sample> set_aside;
  for (std::size_t attempt = 0;
       kept.size() < rules::kBurstSamples && attempt < rules::kMostBurstAttempts; ++attempt) {
    const Sample sample = TakeSample(test);
    (SharedCore(sample, test.count) ? set_aside : kept).push_back(sample);
  }
  return RoundOf(kept, set_aside);
}

}  // namespace

Sample TakeSample(const NetTest& test) {
  const benchmk::driver::TestCase& program = *test.test;
  RunIfPresent(program.preparation);
  const SharedLoop operation = TimeSharedLoop(test.count, program.operation);
  RunIfPresent(program.check_between_loops);
  const SharedLoop reference =
      program.reference != nullptr ? TimeSharedLoop(test.count, program.reference) : SharedLoop{};
  RunIfPresent(program.check_after_line);
  const double per_pass = 1e9 / static_cast<double>(test.count);
  return {.operation_ns = operation.seconds * per_pass,
          .reference_ns = reference.seconds * per_pass,
          .operation_lost_seconds = operation.lost_seconds,
          .reference_lost_seconds = reference.lost_seconds};
}

std::vector<std::vector<NetFigure>> TakeRounds(std::span<const NetTest> tests,
                                               std::size_t repetitions, double seconds,
                                               std::optional<std::size_t> rounds_asked) {
  repetitions = std::max<std::size_t>(repetitions, 1);
  // rounds[test][repetition]: the round estimates of each.
  std::vector<std::vector<std::vector<RoundEstimate>>> rounds(
      tests.size(), std::vector<std::vector<RoundEstimate>>(repetitions));
  std::vector<std::size_t> order(tests.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  // A new order each round, and another in each run.
  std::mt19937_64 shuffle(static_cast<std::uint64_t>(Clock::now().time_since_epoch().count()));
  const auto start = Clock::now();
  const std::size_t fewest = repetitions * rules::kFewestRounds;
  for (std::size_t round = 0;; ++round) {
    const std::chrono::duration<double> spent = Clock::now() - start;
    if (rounds_asked ? round >= repetitions * *rounds_asked
                     : round >= fewest && spent.count() >= seconds) {
      break;
    }
    std::shuffle(order.begin(), order.end(), shuffle);
    const std::vector<RoundEstimate> visits = InProcessOfItsOwn(
        [&] {
          std::vector<RoundEstimate> estimates;
          estimates.reserve(order.size());
          for (const std::size_t test : order) estimates.push_back(Visit(tests[test]));
          return estimates;
        },
        order.size());
    for (std::size_t visit = 0; visit < order.size(); ++visit) {
      rounds[order[visit]][round % repetitions].push_back(visits[visit]);
    }
  }
  std::vector<std::vector<NetFigure>> figures(tests.size());
  for (std::size_t test = 0; test < tests.size(); ++test) {
    for (const std::vector<RoundEstimate>& repetition : rounds[test]) {
      figures[test].push_back(FigureOf(repetition));
    }
  }
  return figures;
}

}  // namespace benchmk::companion
