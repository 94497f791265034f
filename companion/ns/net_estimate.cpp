#include "net_estimate.h"

#include <algorithm>
#include <cmath>

namespace benchmk::companion {

namespace {

constexpr double kRelativeTolerance = 0.10;
constexpr double kAbsoluteToleranceNs = 0.3;
constexpr double kTailProbability = 0.025;  // each side of the 95 % interval

}  // namespace

double Tolerance(double estimate_ns) {
  return std::max(kRelativeTolerance * std::abs(estimate_ns), kAbsoluteToleranceNs);
}

std::size_t IntervalRank(std::size_t n) {
  if (n < kFewestForInterval) return 1;
  // P(B <= j), summed term by term in logarithms: 2^-n underflows beyond
  // some thousand samples.
  const double count = static_cast<double>(n);
  double log_term = -count * std::log(2.0);  // P(B = 0)
  double below = 0.0;                        // P(B < k) for the current k
  std::size_t rank = 0;
  while (rank < n / 2) {
    const double next = below + std::exp(log_term);  // P(B < rank + 1)
    if (next > kTailProbability) break;
    below = next;
    ++rank;
    const double j = static_cast<double>(rank - 1);
    log_term += std::log((count - j) / (j + 1.0));
  }
  return std::max<std::size_t>(rank, 1);
}

NetEstimate EstimateOf(std::span<double> samples) {
  std::sort(samples.begin(), samples.end());
  const std::size_t n = samples.size();
  const double median = n % 2 == 1 ? samples[n / 2] : (samples[n / 2 - 1] + samples[n / 2]) / 2.0;
  const std::size_t rank = IntervalRank(n);
  return {.estimate = median, .low = samples[rank - 1], .high = samples[n - rank], .samples = n};
}

bool Steady(const NetEstimate& net) { return net.high - net.low <= Tolerance(net.estimate); }

}  // namespace benchmk::companion
