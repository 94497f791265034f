// The rules of a net figure on given samples: the ranks of the interval
// (against the binomial distribution summed exactly, and against the ranks
// file that the chart's tests read too), the median and interval of known
// values, the tolerance, the set-aside of a sample that shared its core, a
// round's estimate, a figure from its rounds, and repetitions taken together.
#include "net_estimate.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <fstream>
#include <numeric>
#include <vector>

#include "rulebook.h"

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
  for (std::size_t n = rules::kFewestRounds; n <= 400; ++n) {
    const std::size_t k = IntervalRank(n);
    EXPECT_LE(BelowRank(n, k), 0.025) << n;
    EXPECT_GT(BelowRank(n, k + 1), 0.025) << n;
  }
}

TEST(IntervalRank, TheRanksFile) {
  // Lines "n k", computed in exact integers; the chart's median interval is
  // checked against the same file.
  std::ifstream file(BENCHMK_MEDIAN_INTERVAL_RANKS);
  ASSERT_TRUE(file.is_open()) << BENCHMK_MEDIAN_INTERVAL_RANKS;
  std::size_t n = 0;
  std::size_t k = 0;
  std::size_t lines = 0;
  while (file >> n >> k) {
    // k = 0: no rank reaches the confidence; a run of so few rounds takes
    // its smallest and largest.
    EXPECT_EQ(IntervalRank(n), k == 0 ? 1 : k) << "n = " << n;
    ++lines;
  }
  EXPECT_TRUE(file.eof());
  EXPECT_GE(lines, 60U);
}

TEST(EstimateOf, MedianAndOrderStatistics) {
  // 20 values 1..20 in a shuffled order: median 10.5, ranks 6 and 15.
  std::vector<double> values(20);
  std::iota(values.begin(), values.end(), 1.0);
  std::swap(values[0], values[19]);
  std::swap(values[3], values[11]);
  const NetEstimate net = EstimateOf(values);
  EXPECT_EQ(net.estimate, 10.5);
  EXPECT_EQ(net.low, 6.0);
  EXPECT_EQ(net.high, 15.0);
  EXPECT_EQ(net.samples, 20U);
  // An odd count: the middle one.
  std::vector<double> odd{3.0, -1.0, 2.0};
  EXPECT_EQ(EstimateOf(odd).estimate, 2.0);
}

TEST(Tolerance, TenPercentOfTheMagnitudeOrThreeTenthsOfANanosecond) {
  const struct {
    double net;
    double tolerance;
  } cases[] = {{0.0, 0.3}, {-1.0, 0.3}, {2.9, 0.3}, {9.0, 0.9}, {-5.0, 0.5}, {-9.0, 0.9}};
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(Tolerance(c.net), c.tolerance) << c.net;
}

TEST(Unstable, IntervalWiderThanTheToleranceOrTooFewRoundsOfItsOwn) {
  const std::size_t enough = rules::kFewestRounds;
  const struct {
    NetEstimate net;
    std::size_t own_rounds;
    bool unstable;
  } cases[] = {
      {{.estimate = 0.0, .low = -0.15, .high = 0.15}, enough, false},
      {{.estimate = 0.0, .low = -0.2, .high = 0.15}, enough, true},
      {{.estimate = 9.0, .low = 8.6, .high = 9.4}, enough, false},
      {{.estimate = 9.0, .low = 8.5, .high = 9.5}, enough, true},
      // A negative net is judged by its magnitude: 0.5 ns at -5 ns.
      {{.estimate = -5.0, .low = -5.24, .high = -4.76}, enough, false},
      {{.estimate = -5.0, .low = -5.3, .high = -4.7}, enough, true},
      // Exactly the fewest rounds of its own suffice; one fewer does not.
      {{.estimate = 1.0, .low = 1.0, .high = 1.0}, enough - 1, true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Unstable(c.net, c.own_rounds), c.unstable)
        << c.net.estimate << " [" << c.net.low << ", " << c.net.high << "] " << c.own_rounds;
  }
}

TEST(SharedCore, MoreLostThanTheLargerOfItsTwoTerms) {
  // The terms: 50 microseconds, and 0.03 ns per pass (270 microseconds for
  // a loop of 9,000,000, 3 for one of 100,000). Both loops' lost time counts.
  const struct {
    std::int32_t count;
    double operation_lost;
    double reference_lost;
    bool shared;
  } cases[] = {
      {9'000'000, 265e-6, 0.0, false},    {9'000'000, 275e-6, 0.0, true},
      {9'000'000, 0.0, 275e-6, true},     {9'000'000, 140e-6, 140e-6, true},
      {9'000'000, 130e-6, 130e-6, false}, {100'000, 45e-6, 0.0, false},
      {100'000, 0.0, 55e-6, true},        {100'000, 20e-6, 20e-6, false},
  };
  for (const auto& c : cases) {
    const Sample sample{.operation_ns = 1.0,
                        .reference_ns = 1.0,
                        .operation_lost_seconds = c.operation_lost,
                        .reference_lost_seconds = c.reference_lost};
    EXPECT_EQ(SharedCore(sample, c.count), c.shared)
        << c.count << " " << c.operation_lost << " " << c.reference_lost;
  }
}

Sample SampleOf(double operation_ns, double reference_ns) {
  return {.operation_ns = operation_ns, .reference_ns = reference_ns};
}

TEST(RoundOf, TheMediansOfTheKeptSamplesOnly) {
  const std::vector<Sample> kept{SampleOf(5.0, 2.0), SampleOf(4.0, 2.0), SampleOf(9.0, 2.5)};
  const std::vector<Sample> set_aside{SampleOf(90.0, 2.0), SampleOf(80.0, 2.0),
                                      SampleOf(70.0, 2.0)};
  const RoundEstimate round = RoundOf(kept, set_aside);
  EXPECT_EQ(round.net_ns, 3.0);
  EXPECT_EQ(round.operation_ns, 5.0);
  EXPECT_EQ(round.reference_ns, 2.0);
  EXPECT_EQ(round.samples, 3U);
  EXPECT_TRUE(round.own);
  // None kept: the set-aside ones, and the round is not its own.
  const RoundEstimate shared = RoundOf({}, set_aside);
  EXPECT_EQ(shared.net_ns, 78.0);
  EXPECT_FALSE(shared.own);
}

RoundEstimate RoundAt(double net_ns, bool own = true) {
  return {.net_ns = net_ns,
          .operation_ns = net_ns + 1.0,
          .reference_ns = 1.0,
          .samples = 3,
          .own = own};
}

TEST(FigureOf, TheMedianOfItsOwnRoundsWidenedByTheBetweenRunTerm) {
  // Nine rounds of their own, 1..9 ns, and two shared ones far off.
  std::vector<RoundEstimate> rounds;
  for (int net = 1; net <= 9; ++net) rounds.push_back(RoundAt(net));
  rounds.push_back(RoundAt(100.0, false));
  rounds.push_back(RoundAt(200.0, false));
  const NetFigure figure = FigureOf(rounds);
  EXPECT_EQ(figure.net.estimate, 5.0);
  EXPECT_EQ(figure.rounds, 9U);
  EXPECT_EQ(figure.own_rounds, 9U);
  EXPECT_EQ(figure.net.samples, 27U);
  EXPECT_EQ(figure.operation_ns, 6.0);
  // Ranks 2 and 8 of nine, each side widened by the between-run term.
  const double widening = BetweenRunTerm(5.0);
  EXPECT_DOUBLE_EQ(widening, std::max(rules::kBetweenRunRelative * 5.0, rules::kBetweenRunNs));
  EXPECT_DOUBLE_EQ(figure.net.low, 2.0 - widening);
  EXPECT_DOUBLE_EQ(figure.net.high, 8.0 + widening);
  EXPECT_TRUE(figure.unstable);  // 6 ns wide
}

TEST(FigureOf, ExactlyTheFewestRoundsOfItsOwnAreNotFlagged) {
  std::vector<RoundEstimate> rounds(rules::kFewestRounds, RoundAt(2.0));
  rounds.push_back(RoundAt(50.0, false));
  const NetFigure steady = FigureOf(rounds);
  EXPECT_FALSE(steady.unstable);
  EXPECT_EQ(steady.rounds, rules::kFewestRounds);
  EXPECT_EQ(steady.net.estimate, 2.0);
  // One fewer of its own: made of all rounds, and flagged.
  rounds.front().own = false;
  const NetFigure shared = FigureOf(rounds);
  EXPECT_TRUE(shared.unstable);
  EXPECT_EQ(shared.rounds, rules::kFewestRounds + 1);
  EXPECT_EQ(shared.own_rounds, rules::kFewestRounds - 1);
}

TEST(FigureOf, TooFewRoundsForAnIntervalGiveTheirHullWidenedAndUnstable) {
  // Rounds of 3, 1, 2, ... ns (the first n of them), as --rounds asks for
  // fewer than the fewest; and rounds enough in all, too few of them their own,
  // which is another reason (the core shared).
  const std::vector<double> nets{3.0, 1.0, 2.0, 5.0, 4.0, 2.5, 3.5};
  const struct {
    std::size_t rounds;
    std::size_t shared;
    bool too_few;
    bool unstable;
  } cases[] = {
      {1, 0, true, true},
      {2, 0, true, true},
      {rules::kFewestRounds - 1, 0, true, true},
      {rules::kFewestRounds, 0, false, true},  // 1..5 ns: wider than the tolerance
      {rules::kFewestRounds + 1, 2, false, true},
  };
  for (const auto& c : cases) {
    std::vector<RoundEstimate> rounds;
    for (std::size_t i = 0; i < c.rounds; ++i) rounds.push_back(RoundAt(nets[i], i >= c.shared));
    const NetFigure figure = FigureOf(rounds);
    EXPECT_EQ(figure.too_few_rounds, c.too_few) << c.rounds << " rounds, " << c.shared;
    EXPECT_EQ(figure.unstable, c.unstable) << c.rounds << " rounds, " << c.shared;
    EXPECT_EQ(figure.rounds, c.rounds);
    if (!c.too_few) continue;
    // The smallest and largest of the rounds, each widened by the between-run term.
    const auto [low, high] =
        std::minmax_element(nets.begin(), nets.begin() + static_cast<std::ptrdiff_t>(c.rounds));
    const double widening = BetweenRunTerm(figure.net.estimate);
    EXPECT_DOUBLE_EQ(figure.net.low, *low - widening) << c.rounds;
    EXPECT_DOUBLE_EQ(figure.net.high, *high + widening) << c.rounds;
  }
  // One round of a steady 2 ns, as a comparison's process takes it: its own
  // net, the between-run term on each side, and unstable for too few rounds
  // alone (its interval is well inside the tolerance).
  const std::vector<RoundEstimate> one{RoundAt(2.0)};
  const NetFigure figure = FigureOf(one);
  EXPECT_EQ(figure.net.estimate, 2.0);
  EXPECT_DOUBLE_EQ(figure.net.low, 2.0 - BetweenRunTerm(2.0));
  EXPECT_DOUBLE_EQ(figure.net.high, 2.0 + BetweenRunTerm(2.0));
  EXPECT_LT(figure.net.high - figure.net.low, Tolerance(2.0));
  EXPECT_TRUE(figure.unstable);
  EXPECT_TRUE(figure.too_few_rounds);
}

TEST(Repetitions, DisagreeingRepetitionsAreHeldNotMerged) {
  // Two repetitions of 2.40 and 3.30 ns with narrow intervals: their hull
  // holds both, and they disagree.
  const std::vector<NetEstimate> two{{.estimate = 2.40, .low = 2.35, .high = 2.45, .samples = 18},
                                     {.estimate = 3.30, .low = 3.25, .high = 3.35, .samples = 18}};
  for (const NetEstimate& together : {MedianOfRepetitions(two), HullOf(two)}) {
    EXPECT_DOUBLE_EQ(together.estimate, 2.85);
    EXPECT_EQ(together.low, 2.35);
    EXPECT_EQ(together.high, 3.35);
    EXPECT_EQ(together.samples, 36U);
  }
  EXPECT_TRUE(Disagree(two));
  // Overlapping ones agree; enough of them give the median's own interval.
  std::vector<NetEstimate> many;
  for (int i = 0; i < 9; ++i) {
    const double net = 2.0 + 0.01 * i;
    many.push_back({.estimate = net, .low = net - 0.1, .high = net + 0.1, .samples = 18});
  }
  EXPECT_FALSE(Disagree(many));
  const NetEstimate median = MedianOfRepetitions(many);
  EXPECT_DOUBLE_EQ(median.estimate, 2.04);
  EXPECT_DOUBLE_EQ(median.low, 2.01 - BetweenRunTerm(2.04));
  EXPECT_DOUBLE_EQ(median.high, 2.07 + BetweenRunTerm(2.04));
}

}  // namespace
}  // namespace benchmk::companion
