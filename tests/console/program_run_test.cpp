/*
 * Runs the built program as a child process and checks its exit status, its silence on standard
 * error and the number of line ends it wrote.
 */
#include <gtest/gtest.h>

#include "support/subprocess.h"

namespace benchmk {
namespace {

TEST(ProgramRun, CompleteRunWritesEighteenLinesAndEndsWithZero) {
  const auto outcome = testing::RunProcess(testing::ProgramPath(), {});
  EXPECT_TRUE(outcome.exited);
  EXPECT_EQ(outcome.status, 0);
  EXPECT_EQ(outcome.standard_error, "");
  int lines = 0;
  for (std::size_t at = 0; (at = outcome.standard_output.find("\r\n", at)) != std::string::npos;
       at += 2) {
    ++lines;
  }
  EXPECT_EQ(lines, 18);
}

}  // namespace
}  // namespace benchmk
