// A self-check that finds a wrong result ends the run: its lines, in order,
// then nothing more, and exit status 1. The wrong results are planted by the
// seamed program just before each check looks.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "support/subprocess.h"

namespace benchmk {
namespace {

std::vector<std::string> Lines(const std::string& output) {
  std::vector<std::string> lines;
  std::size_t from = 0;
  for (std::size_t end; (end = output.find("\r\n", from)) != std::string::npos; from = end + 2) {
    lines.push_back(output.substr(from, end - from));
  }
  EXPECT_EQ(from, output.size()) << "output after the last line end";
  return lines;
}

std::string TestNumberOf(const std::string& result_line) { return result_line.substr(1, 2); }

std::string TwoDigits(int number) {
  return {static_cast<char>('0' + number / 10), static_cast<char>('0' + number % 10)};
}

TEST(FailurePaths, AFailedCheckWritesItsLinesAndEndsTheRunWithStatusOne) {
  constexpr std::size_t kHeaderLines = 5;
  struct Case {
    std::string_view scenario;
    std::size_t last_result_line;  // the test whose result line is the last one
    std::vector<std::string> failure_lines;
  };
  const Case cases[] = {
      // Test 10 fails between its loops: no result line of its own.
      {"tally-check-fails", 9, {"Compiler Fehler"}},
      {"tally-check-fails-high", 9, {"Compiler Fehler"}},
      {"count-check-fails", 11, {"Compiler Fehler"}},
      {"root-check-fails",
       12,
       {"Programm rechnet falsch", "Wurzel von0064 ist 0007", "Compiler Fehler"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scenario);
    const auto outcome =
        test_support::RunProcess(test_support::SeamedPath(), {std::string(c.scenario)});
    EXPECT_TRUE(outcome.exited);
    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(outcome.standard_error, "");
    const auto lines = Lines(outcome.standard_output);
    ASSERT_EQ(lines.size(), kHeaderLines + c.last_result_line + c.failure_lines.size());
    for (std::size_t test = 1; test <= c.last_result_line; ++test) {
      const std::string& line = lines[kHeaderLines + test - 1];
      EXPECT_EQ(line.size(), 76u) << line;
      EXPECT_EQ(TestNumberOf(line), TwoDigits(static_cast<int>(test))) << line;
    }
    const std::vector<std::string> tail(
        lines.end() - static_cast<std::ptrdiff_t>(c.failure_lines.size()), lines.end());
    EXPECT_EQ(tail, c.failure_lines);
  }
}

// The same program without a planted result passes all three checks.
TEST(FailurePaths, NoneOnACorrectRun) {
  const auto outcome = test_support::RunProcess(test_support::SeamedPath(), {"plain"});
  EXPECT_EQ(outcome.status, 0);
  const auto lines = Lines(outcome.standard_output);
  ASSERT_EQ(lines.size(), 18u);
  EXPECT_EQ(TestNumberOf(lines.back()), "13");
}

}  // namespace
}  // namespace benchmk
