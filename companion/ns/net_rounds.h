// The samples of the net figures, taken in rounds spread over the run.
//
// A net from one burst of samples describes one moment of the machine; the
// next run meets another (the other cores' load, the caches' and the
// memory's state, the processor's clock), so its figure lies outside the
// first one's interval about every second time. So every selected test is
// sampled once per round, in an order shuffled anew each round, and its
// figure is made of its rounds (net_estimate.h): each round sees another
// moment, and the tests share the moments evenly. Each round is taken in a
// process of its own (round_process.h), since some of a net is fixed for the
// whole life of a process.
//
// A round's visit of a test: the warm-up samples, uncounted, then the burst,
// each sample the program's own sequence for the test (preparation,
// operation loop, check, reference loop, check) with the program's count.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "driver/speed_table.h"
#include "net_estimate.h"

namespace benchmk::companion {

// A test to sample, with the iteration count the program runs it with.
struct NetTest {
  const benchmk::driver::TestCase* test;
  std::int32_t count;
};

// Rounds over `tests` until `seconds` have passed and every repetition has
// the fewest rounds, or, when `rounds` is given, exactly that many rounds for
// every repetition whatever the time; round r belongs to repetition r mod
// `repetitions`, so that every repetition's rounds are spread over the whole
// run. The figures, figures[test][repetition], in the order of `tests`.
std::vector<std::vector<NetFigure>> TakeRounds(std::span<const NetTest> tests,
                                               std::size_t repetitions, double seconds,
                                               std::optional<std::size_t> rounds);

// One sample of `test`: both loops timed, and what other processes took of them.
Sample TakeSample(const NetTest& test);

}  // namespace benchmk::companion
