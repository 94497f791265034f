// The speed test's table: the thirteen tests with their number, title,
// iteration count and operations.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "driver/repetition.h"

namespace benchmk::driver {

// A row names its fields ({.number = 1, .title = ...}); those it leaves out
// are none.
struct TestCase {
  int number;
  std::string_view title;
  // The count this test sets, or 0 to run with the count the previous test left.
  std::int32_t iterations;
  Operation preparation = nullptr;  // before T1; nullptr when there is none
  Operation operation = nullptr;
  Operation reference = nullptr;            // nullptr: no reference loop, T3 is a copy of T2
  Operation check_between_loops = nullptr;  // after T2, before the reference loop
  Operation check_after_line = nullptr;     // after the result line
};

inline constexpr int kTestCount = 13;

// Sets `count`, the count the previous test ran with, to the count `test` runs
// with: its own, unless it sets none (0) and so runs with the previous one.
constexpr void TakeIterationCount(const TestCase& test, std::int32_t& count) {
  if (test.iterations != 0) count = test.iterations;
}

// The tests in the order they run.
std::span<const TestCase, kTestCount> TestCases();

// The test a run starts at for a start selector value: 1 to 13 name a test,
// anything else (also a value beyond 16 bits) starts at test 1.
int FirstTestFor(std::int32_t selector);

}  // namespace benchmk::driver
