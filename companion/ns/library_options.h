// The library's options that benchmk-ns checks before the library reads them.
//
// The library aborts on some values (repetitions below 1), silently takes
// others it cannot use (an unknown time unit), and compiles a filter with a
// recursive regular-expression engine whose depth and time grow with the
// filter: a long filter exhausts the stack, a nested repetition runs for
// hours. Each such value is refused here with a one-line reason.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace benchmk::companion {

// The longest filter taken, and the most repetition operators in it: names
// are under 50 characters, and each further operator multiplies the
// matching time by the name's length.
inline constexpr std::size_t kLongestFilter = 256;
inline constexpr int kMostRepetitions = 4;

// The most --benchmark_repetitions taken: the library keeps every
// repetition's result of a benchmark (all benchmarks' when it interleaves
// them) until the benchmark ends, some 3 kB each (10000 repetitions of one
// benchmark took 36 MB, 1000 of 25 interleaved 44 MB), and reserves room for
// all of them at the start: 999999999 end in std::bad_alloc.
inline constexpr long kMostBenchmarkRepetitions = 10000;

// The value in force for the library's flag `name` (without "--"): its last
// "--name=value" on the command line, else the environment variable that the
// library reads for it (the name in upper case), else none.
std::optional<std::string> FlagValue(int argc, char** argv, std::string_view name);

// Whether the environment variable of one of the library's numeric flags
// (BENCHMARK_REPETITIONS, BENCHMARK_MIN_TIME, BENCHMARK_MIN_WARMUP_TIME, V)
// holds what the library cannot read as a number. The library reads them as
// it is loaded, before benchmk-ns starts, and has then said so already, in
// one line on standard error.
bool LibraryRefusedEnvironment();

// Why the library cannot take `filter` (a regular expression, after an
// optional leading "-"), or an empty string when it can.
std::string RefusedFilter(std::string_view filter);

// Whether the library's filter `filter` selects the benchmark `name`, as the
// library decides it: an empty filter or "all" selects every benchmark, a
// leading "-" those that the rest does not match (so "-" alone none), and
// the rest is matched
// anywhere in the name as an extended regular expression. `filter` is one
// that RefusedFilter takes.
bool FilterSelects(std::string_view filter, std::string_view name);

// A value as a refusal line shows it: every control character (and a
// backslash) escaped as \xNN, and cut to kLongestEcho characters with "..."
// after them, so that the line stays one short line whatever the value holds.
inline constexpr std::size_t kLongestEcho = 60;
std::string EchoedValue(std::string_view value);

// Why the options in force cannot be run, in one line naming the option, or
// an empty string when they can.
std::string RefusedOptions(int argc, char** argv);

}  // namespace benchmk::companion
