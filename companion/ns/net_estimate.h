// A test's net time from many samples: their median, and the interval that
// holds the median of their distribution with 95 % confidence.
//
// The median, because a sample that an interrupt or another process
// lengthened is far off in one direction only; the interval from the
// samples' own order (the distribution-free interval of a median: the k-th
// smallest and k-th largest sample, k from the binomial distribution of how
// many samples fall below the median), because it assumes nothing of the
// noise's shape.
#pragma once

#include <cstddef>
#include <span>

namespace benchmk::companion {

struct NetEstimate {
  double estimate = 0.0;  // the median of the samples
  double low = 0.0;       // the 95 % interval of the median
  double high = 0.0;
  std::size_t samples = 0;
};

// The fewest samples whose order gives a 95 % interval of the median (the
// smallest and the largest of 6 hold it with 96.9 %).
inline constexpr std::size_t kFewestForInterval = 6;

// How far apart two figures of the same test may lie and still be the same
// figure: 10 % of it, and never less than 0.3 ns, the resolution that the
// clock and the loop's own jitter allow.
double Tolerance(double estimate_ns);

// The 1-based rank k of the interval's ends, x(k) and x(n + 1 - k): the
// largest k with P(B < k) <= 2.5 % for B binomial(n, 1/2); 1 (the smallest
// and largest sample) below kFewestForInterval, where no rank reaches 95 %.
std::size_t IntervalRank(std::size_t n);

// The estimate of `samples` (at least one); the span's order is changed.
NetEstimate EstimateOf(std::span<double> samples);

// Whether the interval is as narrow as the tolerance: wider, and a second
// run may well give a figure outside it.
bool Steady(const NetEstimate& net);

}  // namespace benchmk::companion
