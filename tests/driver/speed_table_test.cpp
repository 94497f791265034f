#include "driver/speed_table.h"

#include <gtest/gtest.h>

namespace benchmk::driver {
namespace {

TEST(StartSelection, NamesTestOneToThirteenElseStartsAtOne) {
  struct Case {
    std::int32_t selector;
    int first;
  };
  for (const Case c : {Case{0, 1}, Case{1, 1}, Case{2, 2}, Case{13, 13}, Case{14, 1},
                       Case{65'535, 1}, Case{65'536, 1}, Case{65'536 + 5, 1}, Case{-1, 1}}) {
    EXPECT_EQ(FirstTestFor(c.selector), c.first) << c.selector;
  }
}

// A run from test 1 runs each test with the count its report line shows:
// tests 02 and 03 set none and run with test 01's 9,000,000.
TEST(IterationCounts, EachTestRunsWithItsOwnCountOrThePreviousOne) {
  constexpr std::int32_t kReportedCounts[kTestCount] = {
      9'000'000, 9'000'000, 9'000'000, 1'000'000, 5'000'000, 2'000'000, 400'000,
      100'000,   1'000'000, 1'500'000, 1'000'000, 100'000,   1'000'000};
  std::int32_t count = 0;
  for (const TestCase& test : TestCases()) {
    TakeIterationCount(test, count);
    EXPECT_EQ(count, kReportedCounts[test.number - 1]) << "test " << test.number;
  }
}

}  // namespace
}  // namespace benchmk::driver
