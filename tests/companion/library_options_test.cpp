// The options benchmk-ns checks before the library reads them, at the edges
// of their limits: the filter's length, repetitions, nesting and shape; which
// benchmarks a filter selects; how a refused value is echoed; the count of
// repetitions.
#include "library_options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace benchmk::companion {
namespace {

TEST(RefusedFilter, AtTheEdgesOfItsLimits) {
  const std::string nine_deep = "(((((((((a)))))))))";
  const std::string eight_deep = "((((((((a))))))))";
  const struct {
    std::string filter;
    bool taken;
  } cases[] = {
      {std::string(kLongestFilter, 'a'), true},
      {std::string(kLongestFilter + 1, 'a'), false},
      {"-" + std::string(kLongestFilter, 'a'), true},  // the '-' is not the filter's
      {"a*b*c*d*", true},                              // exactly four repetitions
      {"a*b*c*d*e*", false},
      {"a{2}b+c?d*", true},
      {"a{2}b+c?d*e?", false},
      {"((a*))*x", false},  // a repetition of a group that holds one, one group further in
      {"((a))*x", true},
      {"((a|b))*x", false},
      {eight_deep, true},
      {nine_deep, false},
      {nine_deep + "*", false},
      {"(" + nine_deep + ")", false},
      {"Test0[78]/net", true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(RefusedFilter(c.filter).empty(), c.taken)
        << c.filter << ": " << RefusedFilter(c.filter);
  }
  EXPECT_NE(RefusedFilter(nine_deep).find("nests groups more than 8 deep"), std::string::npos);
}

TEST(FilterSelects, AsTheLibraryMatchesNames) {
  const std::string net = "Test07/net/iterations:400000/manual_time";
  const std::string loop = "Test07/operation/manual_time";
  const struct {
    std::string filter;
    bool net;
    bool loop;
  } cases[] = {
      {"", true, true},
      {"all", true, true},
      {".", true, true},
      {"/net", true, false},
      {"-/net", false, true},
      {"-", false, false},
      {"^Test07/", true, true},
      {"Test0[89]", false, false},
      {"net/iter", true, false},
      {"-all", true, true},
      {"Test07/(net|operation)", true, true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FilterSelects(c.filter, net), c.net) << c.filter;
    EXPECT_EQ(FilterSelects(c.filter, loop), c.loop) << c.filter;
  }
}

TEST(EchoedValue, OneShortLineWhateverTheValueHolds) {
  const struct {
    std::string value;
    std::string shown;
  } cases[] = {
      {"ms2", "ms2"},
      {"a\nb", "a\\x0ab"},
      {"\x1b[31mred", "\\x1b[31mred"},
      {"a\\b", "a\\x5cb"},
      {"\x7f", "\\x7f"},
      {std::string(kLongestEcho, 'x'), std::string(kLongestEcho, 'x')},
      {std::string(kLongestEcho + 1, 'x'), std::string(kLongestEcho, 'x') + "..."},
      // An escape is never cut in two.
      {std::string(kLongestEcho - 2, 'x') + "\n", std::string(kLongestEcho - 2, 'x') + "..."},
      {"caf\xc3\xa9", "caf\xc3\xa9"},  // bytes of a character, not controls
  };
  for (const auto& c : cases) EXPECT_EQ(EchoedValue(c.value), c.shown);
}

std::string RefusedWith(const std::vector<std::string>& options) {
  std::vector<std::string> arguments{"benchmk-ns"};
  arguments.insert(arguments.end(), options.begin(), options.end());
  std::vector<char*> argv;
  for (std::string& argument : arguments) argv.push_back(argument.data());
  return RefusedOptions(static_cast<int>(argv.size()), argv.data());
}

TEST(RefusedOptions, RepetitionsThatCanBeHonoured) {
  const std::string most = std::to_string(kMostBenchmarkRepetitions);
  const std::string beyond = std::to_string(kMostBenchmarkRepetitions + 1);
  EXPECT_EQ(RefusedWith({"--benchmark_repetitions=1"}), "");
  EXPECT_EQ(RefusedWith({"--benchmark_repetitions=" + most}), "");
  EXPECT_EQ(RefusedWith({"--benchmark_repetitions=" + beyond}),
            "--benchmark_repetitions=" + beyond + ": at most " + most +
                " repetitions (the results of all are kept until the run ends)");
  EXPECT_NE(RefusedWith({"--benchmark_repetitions=999999999"}), "");
  EXPECT_NE(RefusedWith({"--benchmark_repetitions=0"}), "");
  // The last one given is the one in force, as for the library.
  EXPECT_EQ(RefusedWith({"--benchmark_repetitions=" + beyond, "--benchmark_repetitions=3"}), "");
}

}  // namespace
}  // namespace benchmk::companion
