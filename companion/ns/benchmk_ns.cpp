// benchmk-ns: benchmk's thirteen tests timed in nanoseconds per iteration
// (the benchmarks: program_benchmarks.h; their rules: rulebook.h).
//
// Exit status: 0 the benchmarks ran and their results were written; 1 an
// option was refused (by the checks of library_options.h or by the library),
// the filter matched no benchmark, or a self-check failed; 2 a result could
// not be written, to standard output or to the --benchmark_out file;
// 128 + N the process of a round ended by signal N (round_process.h).
#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "build_context.h"
#include "driver/speed_table.h"
#include "library_options.h"
#include "program_benchmarks.h"
#include "reporters.h"
#include "results_file.h"
#include "rounds_option.h"
#include "rule_text.h"
#include "rulebook.h"
#include "run_context.h"

namespace {

using benchmk::driver::TestCase;

// These values leave the process as its exit status, and the help text spells them out, so a
// changed number here needs the same change in PrintHelp.
constexpr int kRefused = 1;
constexpr int kNotWritten = 2;

// Returns the status instead of exiting, so main can write "return Refuse(...)" and still run its
// destructors. The reason begins with the option it concerns, as RefusedOptions builds it:
// "benchmk-ns: --v=x: the verbosity must be a whole number".
int Refuse(const std::string& reason) {
  std::cerr << "benchmk-ns: " << reason << "\n";
  return kRefused;
}

// Whether everything written to standard output has reached it.
bool StandardOutputWritten() {
  // The order matters: std::cout hands its characters to the C stream, and only then can fflush
  // push them on to the descriptor.
  std::cout.flush();
  // ferror is asked as well because a write that failed earlier leaves its mark on the stream,
  // while a later fflush with an empty buffer can still succeed.
  return std::cout.good() && std::fflush(stdout) == 0 && std::ferror(stdout) == 0;
}

// Meant as the last step of a path that has printed: a failed write replaces whatever status was
// passed, so even 0 or 1 becomes 2.
int EndWritingStandardOutput(int status) {
  if (StandardOutputWritten()) return status;
  std::cerr << "benchmk-ns: standard output could not be written\n";
  return kNotWritten;
}

void PrintVersion() {
  std::cout << "benchmk-ns " << benchmk::companion::kVersion << " ("
            << benchmk::companion::kCompiler << ", " << benchmk::companion::kBuildType << ")\n";
}

// Also handed to benchmark::Initialize as the library's help printer, so it has to stay a function
// without parameters or result. The limits are streamed from named constants, such as the
// kLongestFilter that RefusedFilter compares with, so the text follows when a limit changes.
void PrintHelp() {
  using benchmk::companion::RuleNumber;
  namespace rules = benchmk::companion::rules;
  std::cout << "usage: benchmk-ns [--help | -h | --version] [--rounds=N]\n"
               "                  [--benchmark_OPTION=VALUE ...]\n"
               "\n"
               "benchmk-ns runs benchmk's thirteen tests, with the same code, loop, iteration\n"
               "counts and work fields, and reports nanoseconds per iteration.\n"
               "\n"
               "Its own options:\n"
               "  -h, --help   this text\n"
               "  --version    the version, compiler and build type\n"
               "  --rounds=N   every net made of exactly N rounds (1 to "
            << benchmk::companion::kMostRounds
            << ", at most\n"
               "               "
            << benchmk::companion::kMostRoundsInAll
            << " with its repetitions), whatever the minimum\n"
               "               time; fewer than "
            << rules::kFewestRounds
            << " are too few for an interval: the\n"
               "               smallest and largest round widened, and unstable\n"
               "\n"
               "The library's options it checks before running (a bad value ends with 1):\n"
               "  --benchmark_filter=REGEX        the benchmarks to run ('-' first: all others),\n"
               "                                  at most "
            << benchmk::companion::kLongestFilter << " characters and "
            << benchmk::companion::kMostRepetitions
            << " repetitions\n"
               "  --benchmark_min_time=SECONDS    the least time of a loop benchmark, and the\n"
               "                                  time of the nets: about SECONDS per selected\n"
               "                                  net in all (default "
            << RuleNumber(rules::kDefaultSecondsPerNet)
            << ")\n"
               "  --benchmark_repetitions=N       N from 1 to "
            << benchmk::companion::kMostBenchmarkRepetitions
            << ", each a net of rounds of\n"
               "                                  its own; then mean, median, stddev, cv\n"
               "  --benchmark_time_unit=UNIT      ns, us, ms or s\n"
               "  --benchmark_format=FORMAT       console, json or csv (standard output)\n"
               "  --benchmark_out=FILE            also write the results to FILE (written\n"
               "                                  aside, and put in place when complete)\n"
               "  --benchmark_out_format=FORMAT   console, json or csv for FILE (default json)\n"
               "Other options of the library, such as\n"
               "--benchmark_enable_random_interleaving=true, are passed on unchanged.\n"
               "\n"
               "Its tests (up to three benchmarks each: TestNN/operation, TestNN/reference\n"
               "and TestNN/net, the net figure of benchmk's result line; the nets are taken\n"
               "in rounds over the whole run, each round in a process of its own, every\n"
               "selected test once a round in a new order, a round's estimate the median\n"
               "of "
            << rules::kBurstSamples << " samples; the figure is the median of the rounds, at least "
            << rules::kFewestRounds << ", its\n"
            << RuleNumber(rules::kConfidence * 100.0)
            << " % interval (net_low_ns, net_high_ns) from their order widened by\n"
            << benchmk::companion::BetweenRunText() << " for what one run cannot see):\n";
  for (const TestCase& test : benchmk::driver::TestCases()) {
    std::cout << "  " << benchmk::companion::TestName(test.number) << "  " << test.title << "\n";
  }
  std::cout << "\nFor steady figures pin it to one core: taskset -c 3 benchmk-ns.\n"
               "A net whose interval is wider than "
            << benchmk::companion::ToleranceText()
            << ",\n"
               "or whose core another process kept taking, has unstable=1 and is named on\n"
               "standard error.\n"
               "\"Library was built as DEBUG\" concerns Google Benchmark's own code, not the\n"
               "timed loops, which are benchmk's.\n"
               "\nExit status: 0 done; 1 a refused option, no benchmark matched, or a\n"
               "self-check failed; 2 a result that could not be written; 128+N a round's\n"
               "process ended by signal N. See benchmk-ns(1).\n";
}

// Prints nothing for an empty list, so a steady run leaves standard error quiet. It writes there
// rather than to standard output to keep JSON or CSV results parseable. Two names give
// "benchmk-ns: unstable (why): Test01, Test04".
void ReportUnstable(const std::string& why, const std::vector<std::string>& unstable) {
  if (unstable.empty()) return;
  std::cerr << "benchmk-ns: unstable (" << why << "): ";
  for (std::size_t i = 0; i < unstable.size(); ++i) {
    std::cerr << (i == 0 ? "" : ", ") << unstable[i];
  }
  std::cerr << "\n";
}

// The one line, for each reason, that names every test whose net stayed
// unstable for it.
void ReportUnstableTests() {
  const benchmk::companion::UnstableNets& unstable = benchmk::companion::UnstableTests();
  ReportUnstable("too few rounds for an interval, fewer than " +
                     std::to_string(benchmk::companion::rules::kFewestRounds),
                 unstable.too_few_rounds);
  // Two causes share this list, so the line can't tell whether a given test had a wide interval or
  // a shared core.
  ReportUnstable(
      "interval wider than " + benchmk::companion::ToleranceText() + ", or the core shared",
      unstable.unsteady);
}

// What the nets are measured for, from the library's options in force
// (checked); the rounds of --rounds are set apart.
benchmk::companion::NetPlan NetPlanOf(int argc, char** argv) {
  using benchmk::companion::FlagValue;
  // FlagValue takes the last occurrence on the command line, then the environment variable with
  // the name in capitals: BENCHMARK_MIN_TIME=0.5 without the flag gives 0.5 seconds per net.
  const auto seconds = FlagValue(argc, argv, "benchmark_min_time");
  const auto repetitions = FlagValue(argc, argv, "benchmark_repetitions");
  // The conversions ignore parse errors, which is sound only after RefusedOptions has accepted
  // both texts; a repetition count then has at most nine digits and is 1 or more. An empty filter
  // selects every name, as FilterSelects reads it.
  return {.seconds_per_net = seconds ? std::strtod(seconds->c_str(), nullptr)
                                     : benchmk::companion::rules::kDefaultSecondsPerNet,
          .repetitions = repetitions ? std::strtoul(repetitions->c_str(), nullptr, 10) : 1,
          .filter = FlagValue(argc, argv, "benchmark_filter").value_or(""),
          .rounds = std::nullopt};
}

}  // namespace

int main(int argc, char** argv) {
  // Help and version are looked for before any option is checked, so "--benchmark_format=x --help"
  // prints the help and ends with 0. If both are given, the first one decides.
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    if (argument == "--help" || argument == "-h") {
      PrintHelp();
      return EndWritingStandardOutput(0);
    }
    if (argument == "--version") {
      PrintVersion();
      return EndWritingStandardOutput(0);
    }
  }
  // The library has said what it could not read, as it was loaded.
  if (benchmk::companion::LibraryRefusedEnvironment()) return kRefused;
  // An empty reason means accepted. This has to come before NetPlanOf, which converts the same
  // values without checking them.
  if (const std::string reason = benchmk::companion::RefusedOptions(argc, argv); !reason.empty()) {
    return Refuse(reason);
  }
  // The plan is built first because the limit on rounds depends on its repetitions; its own rounds
  // are filled in once RoundsOf has accepted them.
  benchmk::companion::NetPlan plan = NetPlanOf(argc, argv);
  const benchmk::companion::RoundsOption rounds =
      benchmk::companion::RoundsOf(argc, argv, plan.repetitions);
  if (!rounds.refusal.empty()) return Refuse(rounds.refusal);
  plan.rounds = rounds.rounds;

  // The library's arguments (without benchmk-ns's own --rounds), with the out
  // file's path replaced by the null device when benchmk-ns writes the file
  // itself (results_file.h).
  std::vector<char*> arguments = benchmk::companion::WithoutRounds(argc, argv);
  // Stays empty when no results file is asked for, which the later steps test. It lives in main's
  // scope because the library uses its reporter throughout the run.
  std::optional<benchmk::companion::ResultsFile> file;
  const auto out_path = benchmk::companion::FlagValue(argc, argv, "benchmark_out");
  // A named string, since the argument list will hold a pointer into its buffer: it must stay
  // alive and unchanged while the library reads its arguments.
  std::string null_out = "--benchmark_out=" + std::string(benchmk::companion::NullDevice());
  if (out_path && !out_path->empty()) {
    file.emplace(
        *out_path,
        benchmk::companion::FlagValue(argc, argv, "benchmark_out_format").value_or("json"));
    // Checked before anything is measured, so a bad path doesn't cost a whole run. The path is
    // echoed through EchoedValue, which shows a newline as \x0a and cuts a long value.
    if (!file->Opened()) {
      std::cerr << "benchmk-ns: --benchmark_out=" << benchmk::companion::EchoedValue(*out_path)
                << ": cannot be written\n";
      return kNotWritten;
    }
    // The library won't accept a file reporter without a --benchmark_out. Placed last, this one
    // overrides the path given by the user, which the library would otherwise open and truncate
    // itself.
    arguments.push_back(null_out.data());
  }
  // Counted before the closing null is added, as with main's own argc: a program name and two
  // options give 3, with four entries in the vector.
  int library_argc = static_cast<int>(arguments.size());
  arguments.push_back(nullptr);

  benchmk::companion::RegisterProgramBenchmarks(plan);
  // The library's reporters print the context ahead of the results, so these entries must be added
  // before the run starts.
  benchmk::companion::AddRunContext();
  benchmk::companion::AddRulesToContext();
  // Initialize removes the flags it knows and lowers library_argc. Whatever is left after the
  // program name is unknown: with "--benchmark_format=csv --foo", --foo remains and the next line
  // ends the run with 1.
  benchmark::Initialize(&library_argc, arguments.data(), PrintHelp);
  if (benchmark::ReportUnrecognizedArguments(library_argc, arguments.data())) return kRefused;
  // Reads the original arguments, not the list Initialize has just shortened. The library only
  // borrows the pointer, so this owner must outlive the run.
  const std::unique_ptr<benchmark::BenchmarkReporter> display =
      benchmk::companion::DisplayReporter(argc, argv);
  // The result is the number of benchmarks the filter matched, not a success flag; 0 becomes
  // status 1 at the end.
  const std::size_t matched =
      benchmark::RunSpecifiedBenchmarks(display.get(), file ? file->Reporter() : nullptr);
  benchmark::Shutdown();
  ReportUnstableTests();

  // Asked only after the run, when the reporter has finished. Standard output is still checked so
  // that its own failure gets a message too, though the status is 2 either way.
  if (file && !file->Written()) {
    std::cerr << "benchmk-ns: --benchmark_out=" << benchmk::companion::EchoedValue(*out_path)
              << ": the results could not be written\n";
    return EndWritingStandardOutput(kNotWritten);
  }
  // A failed write to standard output outranks an unmatched filter: 2 is returned even when
  // matched is 0.
  return EndWritingStandardOutput(matched > 0 ? 0 : kRefused);
}
