/*
 * Reduces timing samples to a figure in stages: SharedCore sorts out disturbed samples, RoundOf
 * takes the medians of one burst, and FigureOf takes the median of the rounds with a widened
 * interval and judges its stability. HullOf, MedianOfRepetitions and Disagree then combine or
 * compare the figures of several repetitions. Medians and rank intervals come from EstimateOf,
 * which sorts its input in place. No state is kept between calls, and empty input is guarded only
 * by assertions.
 */
#include "net_estimate.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "rulebook.h"

namespace benchmk::companion {

namespace {

// Taken by value because EstimateOf sorts what it is given; the caller's order survives.
double Median(std::vector<double> values) { return EstimateOf(values).estimate; }

}  // namespace

double Tolerance(double estimate_ns) {
  // The fixed term is the floor for nets near zero, where the relative term vanishes.
  return std::max(rules::kToleranceRelative * std::abs(estimate_ns), rules::kToleranceNs);
}

std::size_t IntervalRank(std::size_t n) {
  const double tail = (1.0 - rules::kConfidence) / 2.0;
  // P(B <= j), summed term by term in logarithms: 2^-n underflows beyond
  // some thousand values.
  const double count = static_cast<double>(n);
  double log_term = -count * std::log(2.0);  // P(B = 0)
  double below = 0.0;                        // P(B < k) for the current k
  std::size_t rank = 0;
  // Stopping at n / 2 keeps the low end from passing the high end, and count - j positive for the
  // logarithm.
  while (rank < n / 2) {
    const double next = below + std::exp(log_term);  // P(B < rank + 1)
    // With a confidence of 0.95 and n = 10, the tail is 0.025: the sums 0.001 and 0.011 pass,
    // 0.055 does not, so the rank is 2 and the interval runs from the 2nd to the 9th value.
    if (next > tail) break;
    below = next;
    ++rank;
    const double j = static_cast<double>(rank - 1);
    // Steps from P(B = j) to P(B = j + 1) by the factor (n - j) / (j + 1); j is the term just
    // added, as rank has already moved on.
    log_term += std::log((count - j) / (j + 1.0));
  }
  return std::max<std::size_t>(rank, 1);
}

NetEstimate EstimateOf(std::span<double> values) {
  assert(!values.empty());
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  const double median = n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2.0;
  const std::size_t rank = IntervalRank(n);
  // The rank is 1-based: rank 2 of 10 values reads indices 1 and 8.
  return {.estimate = median, .low = values[rank - 1], .high = values[n - rank], .samples = n};
}

bool SharedCore(const Sample& sample, std::int32_t count) {
  const double lost = sample.operation_lost_seconds + sample.reference_lost_seconds;
  return lost > std::max(rules::kSharedSeconds,
                         rules::kSharedNsPerPass * 1e-9 * static_cast<double>(count));
}

RoundEstimate RoundOf(std::span<const Sample> kept, std::span<const Sample> set_aside) {
  const bool own = !kept.empty();
  const std::span<const Sample> taken = own ? kept : set_aside;
  assert(!taken.empty());
  std::vector<double> nets;
  std::vector<double> operations;
  std::vector<double> references;
  for (const Sample& sample : taken) {
    // Subtracted within each sample, so the median net can differ from the difference of the
    // medians: operations 10, 12, 20 with references 1, 5, 2 give a net of 9, not 12 - 2 = 10.
    nets.push_back(sample.operation_ns - sample.reference_ns);
    operations.push_back(sample.operation_ns);
    references.push_back(sample.reference_ns);
  }
  return {.net_ns = Median(nets),
          .operation_ns = Median(operations),
          .reference_ns = Median(references),
          .samples = taken.size(),
          .own = own};
}

double BetweenRunTerm(double estimate_ns) {
  return std::max(rules::kBetweenRunRelative * std::abs(estimate_ns), rules::kBetweenRunNs);
}

bool Unstable(const NetEstimate& net, std::size_t own_rounds) {
  return own_rounds < rules::kFewestRounds || net.high - net.low > Tolerance(net.estimate);
}

NetFigure FigureOf(std::span<const RoundEstimate> rounds) {
  assert(!rounds.empty());
  // 1. The rounds it is made of: its own, unless too few are.
  const auto own_rounds = static_cast<std::size_t>(std::count_if(
      rounds.begin(), rounds.end(), [](const RoundEstimate& round) { return round.own; }));
  const bool own_only = own_rounds >= rules::kFewestRounds;
  std::vector<double> nets;
  std::vector<double> operations;
  std::vector<double> references;
  std::size_t samples = 0;
  for (const RoundEstimate& round : rounds) {
    if (own_only && !round.own) continue;
    nets.push_back(round.net_ns);
    operations.push_back(round.operation_ns);
    references.push_back(round.reference_ns);
    samples += round.samples;
  }
  // 2. The median of the rounds and its interval, widened by what one run
  // cannot see.
  NetFigure figure{.net = EstimateOf(nets),
                   .operation_ns = Median(operations),
                   .reference_ns = Median(references),
                   .rounds = nets.size(),
                   .own_rounds = own_rounds};
  const double widening = BetweenRunTerm(figure.net.estimate);
  figure.net.low -= widening;
  figure.net.high += widening;
  // EstimateOf counted rounds here; the figure reports the samples behind them.
  figure.net.samples = samples;
  // 3. Whether it is one to compare.
  figure.unstable = Unstable(figure.net, own_rounds);
  figure.too_few_rounds = rounds.size() < rules::kFewestRounds;
  return figure;
}

NetEstimate HullOf(std::span<const NetEstimate> repetitions) {
  assert(!repetitions.empty());
  std::vector<double> estimates;
  NetEstimate hull = repetitions.front();
  // Cleared because the loop adds the first repetition again.
  hull.samples = 0;
  for (const NetEstimate& repetition : repetitions) {
    estimates.push_back(repetition.estimate);
    hull.low = std::min(hull.low, repetition.low);
    hull.high = std::max(hull.high, repetition.high);
    hull.samples += repetition.samples;
  }
  hull.estimate = Median(estimates);
  return hull;
}

NetEstimate MedianOfRepetitions(std::span<const NetEstimate> repetitions) {
  NetEstimate hull = HullOf(repetitions);
  if (repetitions.size() < rules::kFewestRounds) return hull;
  std::vector<double> estimates;
  for (const NetEstimate& repetition : repetitions) estimates.push_back(repetition.estimate);
  NetEstimate median = EstimateOf(estimates);
  const double widening = BetweenRunTerm(median.estimate);
  median.low -= widening;
  median.high += widening;
  // EstimateOf counted repetitions; the hull holds their summed samples.
  median.samples = hull.samples;
  return median;
}

bool Disagree(std::span<const NetEstimate> repetitions) {
  const NetEstimate hull = HullOf(repetitions);
  double highest_low = hull.low;
  double lowest_high = hull.high;
  for (const NetEstimate& repetition : repetitions) {
    highest_low = std::max(highest_low, repetition.low);
    lowest_high = std::min(lowest_high, repetition.high);
  }
  // Intervals 1 to 3, 2 to 5 and 4 to 6 give 4 > 3, so two are disjoint; intervals that merely
  // touch still agree.
  return highest_low > lowest_high;
}

}  // namespace benchmk::companion
