// benchmk-ns's own --rounds=N: every net figure made of exactly N rounds,
// whatever the minimum time. A comparison that runs many processes of one
// round each uses it: some of a net is fixed for a whole process (where its
// code and data land), so the process, not the round, is the unit of a
// comparison's variation.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace benchmk::companion {

// The most rounds of one figure: the thirteen nets take about half a second a
// round, so 1000 rounds are some eight minutes.
inline constexpr std::size_t kMostRounds = 1000;
// The most rounds of all repetitions together (N x --benchmark_repetitions):
// each round keeps its estimate of every test until the end of the run, and
// 100000 rounds of the thirteen tests are some 50 MB.
inline constexpr std::size_t kMostRoundsInAll = 100000;

// The --rounds=N in force: the last one on the command line (none when it
// gives none), or the one-line reason why it is refused.
struct RoundsOption {
  std::optional<std::size_t> rounds;
  std::string refusal;
};
RoundsOption RoundsOf(int argc, char** argv, std::size_t repetitions);

// The arguments without the --rounds=N ones, which the library does not know.
std::vector<char*> WithoutRounds(int argc, char** argv);

}  // namespace benchmk::companion
