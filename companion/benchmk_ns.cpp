// benchmk-ns: benchmk's thirteen tests timed in nanoseconds per iteration.
//
// Every test becomes up to three benchmarks, all through the program's own
// loop (driver::Repeat) with the program's iteration count for that test, on
// the program's work fields:
//   TestNN/operation  loops of the operation, as many as the minimum time asks;
//   TestNN/reference  loops of the reference operation, likewise (none for 11);
//   TestNN/net        one operation loop then one reference loop, exactly as
//                     benchmk runs them: its time is their difference per
//                     iteration, benchmk's net figure at nanosecond resolution.
// A benchmark iteration is one pass of the operation, so the times of all
// three are nanoseconds per pass. Each loop is timed by its own pair of clock
// readings around the loop, as in the program, so the preparation and the
// self-checks that run before and after it are not part of any time.
//
// Exit status: 0 the benchmarks ran and their results were written; 1 an
// option was refused (by the checks of library_options.h or by the library)
// or the filter matched no benchmark; 2 a result could not be written, to
// standard output or to the --benchmark_out file.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>
#include <string_view>

#include "build_context.h"
#include "driver/repetition.h"
#include "driver/speed_table.h"
#include "library_options.h"
#include "run_context.h"

namespace {

using benchmk::driver::Operation;
using benchmk::driver::TestCase;

void RunIfPresent(Operation step) {
  if (step != nullptr) step();
}

// Seconds one loop of `count` passes of `body` takes through the program's loop.
double TimeLoop(std::int32_t count, Operation body) {
  const auto start = std::chrono::steady_clock::now();
  benchmk::driver::Repeat(count, body);
  const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
  return elapsed.count();
}

// Every benchmark carries the same counters, so that a table with one column
// per counter (CSV) has a value in each: the two loop times are the net
// benchmark's, 0 in the others.
void CountCounters(benchmark::State& state, std::int32_t count, double operation_ns = 0.0,
                   double reference_ns = 0.0) {
  state.counters["count"] = count;
  state.counters["loops"] = static_cast<double>(state.iterations()) / static_cast<double>(count);
  state.counters["operation_ns"] = operation_ns;
  state.counters["reference_ns"] = reference_ns;
}

// Loops of the operation, each one prepared as the program prepares it and
// followed by the test's self-checks, which end the run when a loop's result
// is wrong.
void OperationLoops(benchmark::State& state, const TestCase& test, std::int32_t count) {
  while (state.KeepRunningBatch(count)) {
    RunIfPresent(test.preparation);
    state.SetIterationTime(TimeLoop(count, test.operation));
    RunIfPresent(test.check_between_loops);
    RunIfPresent(test.check_after_line);
  }
  CountCounters(state, count);
}

void ReferenceLoops(benchmark::State& state, const TestCase& test, std::int32_t count) {
  while (state.KeepRunningBatch(count)) {
    RunIfPresent(test.preparation);
    state.SetIterationTime(TimeLoop(count, test.reference));
  }
  CountCounters(state, count);
}

// The program's sequence for one test: preparation, operation loop, check,
// reference loop, check. A test without a reference loop has a net time of
// its whole operation loop, as in the program's report.
void NetLoops(benchmark::State& state, const TestCase& test, std::int32_t count) {
  double operation_seconds = 0.0;
  double reference_seconds = 0.0;
  while (state.KeepRunningBatch(count)) {
    RunIfPresent(test.preparation);
    const double operation = TimeLoop(count, test.operation);
    RunIfPresent(test.check_between_loops);
    const double reference = test.reference != nullptr ? TimeLoop(count, test.reference) : 0.0;
    RunIfPresent(test.check_after_line);
    state.SetIterationTime(operation - reference);
    operation_seconds += operation;
    reference_seconds += reference;
  }
  const double passes = static_cast<double>(state.iterations());
  CountCounters(state, count, operation_seconds * 1e9 / passes, reference_seconds * 1e9 / passes);
}

std::string TestName(int number) {
  std::string name = "Test";
  name += static_cast<char>('0' + number / 10);
  name += static_cast<char>('0' + number % 10);
  return name;
}

void RegisterTests() {
  std::int32_t count = 0;
  for (const TestCase& test : benchmk::driver::TestCases()) {
    benchmk::driver::TakeIterationCount(test, count);
    const std::string name = TestName(test.number);
    benchmark::RegisterBenchmark((name + "/operation").c_str(), OperationLoops, test, count)
        ->UseManualTime();
    if (test.reference != nullptr) {
      benchmark::RegisterBenchmark((name + "/reference").c_str(), ReferenceLoops, test, count)
          ->UseManualTime();
    }
    // One pair of loops per run, as in the program: a difference near zero or
    // below it cannot steer the library's choice of how long to run.
    benchmark::RegisterBenchmark((name + "/net").c_str(), NetLoops, test, count)
        ->UseManualTime()
        ->Iterations(count);
  }
}

constexpr int kRefused = 1;
constexpr int kNotWritten = 2;

int Refuse(const std::string& reason) {
  std::cerr << "benchmk-ns: " << reason << "\n";
  return kRefused;
}

// Whether everything written to standard output has reached it.
bool StandardOutputWritten() {
  std::cout.flush();
  return std::cout.good() && std::fflush(stdout) == 0 && std::ferror(stdout) == 0;
}

int EndWritingStandardOutput(int status) {
  if (StandardOutputWritten()) return status;
  std::cerr << "benchmk-ns: standard output could not be written\n";
  return kNotWritten;
}

void PrintVersion() {
  std::cout << "benchmk-ns " << benchmk::companion::kVersion << " ("
            << benchmk::companion::kCompiler << ", " << benchmk::companion::kBuildType << ")\n";
}

void PrintHelp() {
  std::cout << "usage: benchmk-ns [--help | -h | --version] [--benchmark_OPTION=VALUE ...]\n"
               "\n"
               "benchmk-ns runs benchmk's thirteen tests, with the same code, loop, iteration\n"
               "counts and work fields, and reports nanoseconds per iteration.\n"
               "\n"
               "Its own options:\n"
               "  -h, --help   this text\n"
               "  --version    the version, compiler and build type\n"
               "\n"
               "The library's options it checks before running (a bad value ends with 1):\n"
               "  --benchmark_filter=REGEX        the benchmarks to run ('-' first: all others),\n"
               "                                  at most 256 characters and 4 repetitions\n"
               "  --benchmark_repetitions=N       N of 1 or more; then mean, median, stddev, cv\n"
               "  --benchmark_time_unit=UNIT      ns, us, ms or s\n"
               "  --benchmark_format=FORMAT       console, json or csv (standard output)\n"
               "  --benchmark_out=FILE            also write the results to FILE\n"
               "  --benchmark_out_format=FORMAT   console, json or csv for FILE (default json)\n"
               "Other options of the library, such as --benchmark_min_time=SECONDS and\n"
               "--benchmark_enable_random_interleaving=true, are passed on unchanged.\n"
               "\n"
               "Its tests (up to three benchmarks each: TestNN/operation, TestNN/reference\n"
               "and TestNN/net, the net figure of benchmk's result line):\n";
  for (const TestCase& test : benchmk::driver::TestCases()) {
    std::cout << "  " << TestName(test.number) << "  " << test.title << "\n";
  }
  std::cout << "\nExit status: 0 done; 1 a refused option, or no benchmark matched; 2 a result\n"
               "that could not be written. See benchmk-ns(1).\n";
}

// A reporter for the --benchmark_out file that tells, at its end, whether all
// it wrote reached the file. The library ends a reporter only after a run, so
// one that was never ended (no benchmark matched, or only the list of tests
// was asked for) wrote nothing that could have been lost.
template <typename Reporter>
class CheckedReporter : public Reporter {
 public:
  using Reporter::Reporter;
  void Finalize() override {
    Reporter::Finalize();
    std::ostream& out = this->GetOutputStream();
    out.flush();
    written_ = out.good();
  }
  bool Written() const { return written_; }

 private:
  bool written_ = true;
};

struct FileReporter {
  std::unique_ptr<benchmark::BenchmarkReporter> reporter;
  bool (*written)(const benchmark::BenchmarkReporter&);
};

template <typename Reporter, typename... Options>
FileReporter MakeFileReporter(Options... options) {
  return {std::make_unique<CheckedReporter<Reporter>>(options...),
          [](const benchmark::BenchmarkReporter& reporter) {
            return static_cast<const CheckedReporter<Reporter>&>(reporter).Written();
          }};
}

FileReporter FileReporterFor(const std::string& format) {
  // A file gets the console table without colours, as the library writes it.
  if (format == "console") {
    return MakeFileReporter<benchmark::ConsoleReporter>(benchmark::ConsoleReporter::OO_None);
  }
  if (format == "csv") {
    // The library marks its CSV reporter as deprecated but still offers it.
    BENCHMARK_DISABLE_DEPRECATED_WARNING
    return MakeFileReporter<benchmark::CSVReporter>();
    BENCHMARK_RESTORE_DEPRECATED_WARNING
  }
  return MakeFileReporter<benchmark::JSONReporter>();
}

}  // namespace

int main(int argc, char** argv) {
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
  if (const std::string reason = benchmk::companion::RefusedOptions(argc, argv); !reason.empty()) {
    return Refuse(reason);
  }
  // The file is opened here, as the library would open it, so that a path
  // that cannot be written ends the run before it starts.
  const auto out_path = benchmk::companion::FlagValue(argc, argv, "benchmark_out");
  FileReporter file{};
  if (out_path && !out_path->empty()) {
    if (!std::ofstream(*out_path)) {
      std::cerr << "benchmk-ns: --benchmark_out=" << *out_path << ": cannot be written\n";
      return kNotWritten;
    }
    file = FileReporterFor(
        benchmk::companion::FlagValue(argc, argv, "benchmark_out_format").value_or("json"));
  }

  RegisterTests();
  benchmk::companion::AddRunContext();
  benchmark::Initialize(&argc, argv, PrintHelp);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return kRefused;
  const std::size_t matched = benchmark::RunSpecifiedBenchmarks(nullptr, file.reporter.get());
  benchmark::Shutdown();

  if (file.reporter != nullptr && !file.written(*file.reporter)) {
    std::cerr << "benchmk-ns: --benchmark_out=" << *out_path
              << ": the results could not be written\n";
    return EndWritingStandardOutput(kNotWritten);
  }
  return EndWritingStandardOutput(matched > 0 ? 0 : kRefused);
}
