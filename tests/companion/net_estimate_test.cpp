// The net's estimate and interval: the ranks against the binomial
// distribution summed exactly, and the median and interval of known samples.
#include "net_estimate.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <numeric>
#include <vector>

namespace benchmk::companion {
namespace {

// P(B < k) for B binomial(n, 1/2), from the binomial coefficients themselves
// (exact in doubles for these n).
double BelowRank(std::size_t n, std::size_t k) {
  double coefficient = 1.0;
  double sum = 0.0;
  for (std::size_t j = 0; j < k; ++j) {
    sum += coefficient;
    coefficient = coefficient * static_cast<double>(n - j) / static_cast<double>(j + 1);
  }
  return sum / std::pow(2.0, static_cast<double>(n));
}

TEST(IntervalRank, IsTheLargestRankWithinTheTail) {
  for (std::size_t n = kFewestForInterval; n <= 400; ++n) {
    const std::size_t k = IntervalRank(n);
    EXPECT_LE(BelowRank(n, k), 0.025) << n;
    EXPECT_GT(BelowRank(n, k + 1), 0.025) << n;
  }
}

TEST(IntervalRank, KnownRanks) {
  // n: 6 and 8 only the extremes reach 95 %; 9 the second; 100 the 40th.
  const std::vector<std::pair<std::size_t, std::size_t>> cases{
      {1, 1}, {5, 1}, {6, 1}, {8, 1}, {9, 2}, {20, 6}, {100, 40}, {1000, 469}, {100000, 49690}};
  for (const auto& [n, rank] : cases) EXPECT_EQ(IntervalRank(n), rank) << n;
}

TEST(EstimateOf, MedianAndOrderStatistics) {
  // 20 samples 1..20 in a shuffled order: median 10.5, ranks 6 and 15.
  std::vector<double> samples(20);
  std::iota(samples.begin(), samples.end(), 1.0);
  std::swap(samples[0], samples[19]);
  std::swap(samples[3], samples[11]);
  const NetEstimate net = EstimateOf(samples);
  EXPECT_EQ(net.estimate, 10.5);
  EXPECT_EQ(net.low, 6.0);
  EXPECT_EQ(net.high, 15.0);
  EXPECT_EQ(net.samples, 20U);
  // An odd count: the middle one.
  std::vector<double> odd{3.0, -1.0, 2.0};
  EXPECT_EQ(EstimateOf(odd).estimate, 2.0);
}

TEST(Steady, IntervalWithinTenPercentOrThreeTenthsOfANanosecond) {
  EXPECT_DOUBLE_EQ(Tolerance(0.0), 0.3);
  EXPECT_DOUBLE_EQ(Tolerance(-1.0), 0.3);
  EXPECT_DOUBLE_EQ(Tolerance(9.0), 0.9);
  EXPECT_TRUE(Steady({.estimate = 0.0, .low = -0.15, .high = 0.15}));
  EXPECT_FALSE(Steady({.estimate = 0.0, .low = -0.2, .high = 0.15}));
  EXPECT_TRUE(Steady({.estimate = 9.0, .low = 8.6, .high = 9.4}));
  EXPECT_FALSE(Steady({.estimate = 9.0, .low = 8.5, .high = 9.5}));
}

}  // namespace
}  // namespace benchmk::companion
