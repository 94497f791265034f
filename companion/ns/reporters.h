// The reporters of benchmk-ns's outputs: the library's own, with two changes.
//
// The console table shows counters as plain numbers (nanoseconds with three
// decimals, counts whole), where the library's would show 1.51678m for 1.5
// thousandths and so read as milliseconds. And the aggregate rows of a net
// with repetitions (mean, median) carry an interval that holds the
// repetitions (program_benchmarks.h: RepeatedNetOf), where the library's
// would show the median of their lows and of their highs: a narrow interval
// that may hold none of them.
#pragma once

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <string_view>

namespace benchmk::companion {

// A reporter of `format` (console, json or csv); a console one in colour
// and with counters as columns when asked.
std::unique_ptr<benchmark::BenchmarkReporter> MakeReporter(std::string_view format, bool colour,
                                                           bool tabular);

// The display reporter for standard output, as the library's flags in force
// ask for it (--benchmark_format, --benchmark_color, --benchmark_counters_tabular).
std::unique_ptr<benchmark::BenchmarkReporter> DisplayReporter(int argc, char** argv);

// A counter's value as the console shows it: three decimals for
// nanoseconds (a name ending in _ns), whole for a whole number, else as
// short as reads back; a percentage (an aggregate in percent) with two
// decimals and "%".
std::string PlainCounter(std::string_view name, double value, bool percentage);

}  // namespace benchmk::companion
