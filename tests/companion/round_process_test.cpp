// A round in a process of its own: its estimates come back whole from
// another process, and a child that ends otherwise ends the run as it did.
#include "round_process.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace benchmk::companion {
namespace {

int rounds_run_here = 0;

std::vector<RoundEstimate> ThreeFromChild() {
  ++rounds_run_here;
  std::vector<RoundEstimate> estimates;
  estimates.reserve(3);
  for (int i = 0; i < 3; ++i) {
    estimates.push_back({.net_ns = static_cast<double>(::getpid()),
                         .operation_ns = 1.5 + i,
                         .reference_ns = -0.25 * i,
                         .samples = static_cast<std::size_t>(3 + i),
                         .own = i != 1});
  }
  return estimates;
}

TEST(RoundProcess, EstimatesComeBackWholeFromAnotherProcess) {
  for (int round = 0; round < 3; ++round) {
    const std::vector<RoundEstimate> estimates = InProcessOfItsOwn(ThreeFromChild, 3);
    ASSERT_EQ(estimates.size(), 3U);
    for (int i = 0; i < 3; ++i) {
      const RoundEstimate& estimate = estimates[static_cast<std::size_t>(i)];
      EXPECT_NE(estimate.net_ns, static_cast<double>(::getpid())) << "taken in this process";
      EXPECT_EQ(estimate.operation_ns, 1.5 + i);
      EXPECT_EQ(estimate.reference_ns, -0.25 * i);
      EXPECT_EQ(estimate.samples, static_cast<std::size_t>(3 + i));
      EXPECT_EQ(estimate.own, i != 1);
    }
  }
  // What the child changed stays in the child.
  EXPECT_EQ(rounds_run_here, 0);
}

// How the child ends decides how the run ends: a self-check's status is the
// run's, a signal is named, and a child without its estimates is no round.
TEST(RoundProcessDeathTest, ChildThatEndsOtherwiseEndsTheRun) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const auto self_check = [] {
    std::exit(7);
    return std::vector<RoundEstimate>{};
  };
  EXPECT_EXIT(InProcessOfItsOwn(self_check, 1), testing::ExitedWithCode(7), "^$");
  const auto killed = [] {
    std::raise(SIGKILL);
    return std::vector<RoundEstimate>{};
  };
  EXPECT_EXIT(InProcessOfItsOwn(killed, 1), testing::ExitedWithCode(128 + SIGKILL),
              "benchmk-ns: the process of a round ended by signal 9\n");
  const auto too_few = [] { return std::vector<RoundEstimate>(2); };
  EXPECT_EXIT(InProcessOfItsOwn(too_few, 3), testing::ExitedWithCode(2),
              "benchmk-ns: the process of a round ended without its figures\n");
}

// Output this process had buffered reaches its reader once, even when the
// child ends through the exit handlers, which write what is buffered.
TEST(RoundProcessDeathTest, BufferedOutputIsWrittenOnce) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const std::string path = testing::TempDir() + "round_process_output.txt";
  const auto write_then_round = [&] {
    if (std::freopen(path.c_str(), "w", stdout) == nullptr) std::_Exit(99);
    std::cout << "before the round\n";
    std::printf("and in stdio\n");
    InProcessOfItsOwn(
        [] {
          std::exit(5);
          return std::vector<RoundEstimate>{};
        },
        1);
  };
  EXPECT_EXIT(write_then_round(), testing::ExitedWithCode(5), "");
  std::ifstream written(path);
  std::stringstream text;
  text << written.rdbuf();
  EXPECT_EQ(text.str(), "before the round\nand in stdio\n");
  std::remove(path.c_str());
}

}  // namespace
}  // namespace benchmk::companion
