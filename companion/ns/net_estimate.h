// The rules of a net figure, as functions of given samples: a sample's
// set-aside, a round's estimate from its burst, the figure and its interval
// from the rounds, and whether the figure is to be trusted. Nothing here
// reads a clock; the rounds that feed it are taken by net_rounds.h.
//
// The median, because a sample that an interrupt or another process
// lengthened is far off in one direction only; the interval from the
// estimates' own order (the distribution-free interval of a median: the k-th
// smallest and k-th largest, k from the binomial distribution of how many
// fall below the median), because it assumes nothing of the noise's shape.
// Its numbers are the rulebook's (rulebook.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace benchmk::companion {

struct NetEstimate {
  double estimate = 0.0;  // the median
  double low = 0.0;       // the interval of the median
  double high = 0.0;
  std::size_t samples = 0;  // how many values it was made of
};

// How far apart two figures of the same test may lie and still be the same
// figure: max(relative x |net|, ns).
double Tolerance(double estimate_ns);

// The 1-based rank k of the interval's ends, x(k) and x(n + 1 - k): the
// largest k with P(B < k) <= (1 - confidence) / 2 for B binomial(n, 1/2); 1
// (the smallest and the largest) where no rank reaches the confidence.
std::size_t IntervalRank(std::size_t n);

// The median of `values` (at least one) and its interval; the span's order
// is changed.
NetEstimate EstimateOf(std::span<double> values);

// One sample: the program's sequence for a test, both loops in nanoseconds
// per pass, and the seconds of each loop that other processes took.
struct Sample {
  double operation_ns = 0.0;
  double reference_ns = 0.0;
  double operation_lost_seconds = 0.0;
  double reference_lost_seconds = 0.0;
};

// Whether a sample of loops of `count` passes shared its core: its loops
// lost more than the larger of the rulebook's two terms.
bool SharedCore(const Sample& sample, std::int32_t count);

// A round's estimate of one test, from the samples of its burst.
struct RoundEstimate {
  double net_ns = 0.0;
  double operation_ns = 0.0;
  double reference_ns = 0.0;
  std::size_t samples = 0;  // the samples its figures are the medians of
  bool own = true;          // at least one sample had the core to itself
};

// The medians of the burst's samples that kept the core (`kept`); when none
// did, of the set-aside ones, and the round is not its own. At least one
// sample in all.
RoundEstimate RoundOf(std::span<const Sample> kept, std::span<const Sample> set_aside);

// A test's figure from its rounds: the median of its own rounds' nets and
// their interval, widened on each side by the between-run term; from all
// rounds when too few are its own (and then unstable). Fewer rounds in all
// than the fewest (--rounds asked for them) are too few for an interval from
// their order: theirs is the smallest and largest of them, widened likewise,
// and the figure is unstable for that.
struct NetFigure {
  NetEstimate net;
  double operation_ns = 0.0;  // medians over the same rounds
  double reference_ns = 0.0;
  std::size_t rounds = 0;      // the rounds the figure is made of
  std::size_t own_rounds = 0;  // of all rounds, those of its own
  bool unstable = false;
  bool too_few_rounds = false;  // fewer rounds in all than the fewest
};

// At least one round.
NetFigure FigureOf(std::span<const RoundEstimate> rounds);

// The widening of each side of an interval for what rounds within one run
// cannot see.
double BetweenRunTerm(double estimate_ns);

// Whether a figure is not one to compare: its interval is wider than the
// tolerance, or fewer than the fewest rounds had the core to themselves.
bool Unstable(const NetEstimate& net, std::size_t own_rounds);

// A test's repetitions taken together (each repetition is a figure of its
// own rounds), as the aggregate rows of the run show them. The interval of
// their median: from the order of their estimates, widened by the between-run
// term, where there are the fewest rounds' worth of them; else one that holds
// every repetition's interval (their hull). The hull holds the mean too.
NetEstimate MedianOfRepetitions(std::span<const NetEstimate> repetitions);
NetEstimate HullOf(std::span<const NetEstimate> repetitions);

// Whether some two repetitions' intervals are disjoint.
bool Disagree(std::span<const NetEstimate> repetitions);

}  // namespace benchmk::companion
