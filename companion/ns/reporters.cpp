/*
 * Builds the json, csv and console reporters, changing the mean and median rows of repeated nets
 * on their way to the library. ReportRuns hands the library's reporter an altered copy of the
 * runs; on the console each run then reaches PrintRunData, which turns its counters into label
 * text. The intervals come from RepeatedNetOf at that moment, so a net whose repetitions are not
 * measured by then keeps the library's own figures.
 */
#include "reporters.h"

#include <unistd.h>

#include <array>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <vector>

#include "library_options.h"
#include "program_benchmarks.h"
#include "rule_text.h"

namespace benchmk::companion {

namespace {

using Run = benchmark::BenchmarkReporter::Run;

// "TestNN" of a net benchmark's run ("TestNN/net"), or none.
std::optional<int> NetTestOf(const Run& run) {
  const std::string& name = run.run_name.function_name;
  // The length is tested first, so the fixed positions below exist: "Test07/net" has 10
  // characters, and its digits give 0 * 10 + 7 = 7.
  if (name.size() != 10 || name.compare(0, 4, "Test") != 0 || name.compare(6, 4, "/net") != 0 ||
      std::isdigit(static_cast<unsigned char>(name[4])) == 0 ||
      std::isdigit(static_cast<unsigned char>(name[5])) == 0) {
    return std::nullopt;
  }
  return (name[4] - '0') * 10 + (name[5] - '0');
}

// The runs with a net's mean and median rows holding its repetitions.
std::vector<Run> WithRepetitionsHeld(const std::vector<Run>& runs) {
  std::vector<Run> held = runs;
  for (Run& run : held) {
    if (run.run_type != Run::RT_Aggregate) continue;
    const bool median = run.aggregate_name == "median";
    // Other aggregates, such as a standard deviation, describe spread and have no interval to
    // hold, so they pass unchanged.
    if (!median && run.aggregate_name != "mean") continue;
    const std::optional<int> test = NetTestOf(run);
    if (!test) continue;
    const std::optional<RepeatedNet> repeated = RepeatedNetOf(*test);
    if (!repeated) continue;
    // A mean can fall outside the median's interval but not outside the range of its repetitions,
    // hence the hull for it.
    const NetEstimate& interval = median ? repeated->median : repeated->hull;
    // Only the value is assigned, so a counter already there keeps its flags; one that is missing
    // is created.
    run.counters["net_low_ns"].value = interval.low;
    run.counters["net_high_ns"].value = interval.high;
    run.counters["unstable"].value = repeated->unstable ? 1 : 0;
  }
  return held;
}

template <typename Base>
class HoldingRepetitions : public Base {
 public:
  using Base::Base;
  void ReportRuns(const std::vector<Run>& runs) override {
    Base::ReportRuns(WithRepetitionsHeld(runs));
  }
};

class PlainConsoleReporter : public HoldingRepetitions<benchmark::ConsoleReporter> {
 public:
  using HoldingRepetitions::HoldingRepetitions;

 protected:
  // The library's line with the counters moved into the label's place, as
  // plain numbers, laid out as the library lays them out.
  void PrintRunData(const Run& run) override {
    const bool tabular = (output_options_ & OO_Tabular) != 0;
    const bool percentage =
        run.run_type == Run::RT_Aggregate && run.aggregate_unit == benchmark::kPercentage;
    std::string counters;
    for (const auto& [name, counter] : run.counters) {
      const std::string value = PlainCounter(name, counter.value, percentage);
      if (tabular) {
        // Columns are as wide as the name, and at least 10: under "net_low_ns", "1.517" gets five
        // spaces after the separator. A longer value is not cut, and the test keeps the unsigned
        // subtraction from wrapping.
        const std::size_t width = std::max<std::size_t>(10, name.size());
        counters += " " + std::string(width > value.size() ? width - value.size() : 0, ' ') + value;
      } else {
        counters += " " + name + "=" + value;
      }
    }
    Run shown = run;
    // With the counters left in, the library would print them a second time in its own format.
    shown.counters.clear();
    if (!counters.empty()) {
      // substr(1) drops the separator before the first counter; the run's own label follows the
      // counters.
      shown.report_label =
          counters.substr(1) + (run.report_label.empty() ? "" : " " + run.report_label);
    }
    ConsoleReporter::PrintRunData(shown);
  }
};

// The library's reading of a flag's truth.
bool Truthy(const std::string& value) {
  std::string lower;
  for (char c : value) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  // Any word not listed counts as true, while an empty value is false, which is how an absent
  // tabular flag reads.
  return !(lower.empty() || lower == "0" || lower == "false" || lower == "no" || lower == "off" ||
           lower == "f" || lower == "n");
}

bool ColourTerminal() {
  const char* term = std::getenv("TERM");
  return ::isatty(STDOUT_FILENO) != 0 && term != nullptr && std::string_view(term) != "dumb" &&
         std::string_view(term) != "";
}

}  // namespace

std::string PlainCounter(std::string_view name, double value, bool percentage) {
  // This comes before the name's test, so a _ns counter in a percentage row is shown as a
  // percentage: 0.0213 gives "2.13%".
  if (percentage) {
    std::array<char, 64> text{};
    std::snprintf(text.data(), text.size(), "%.2f%%", value * 100.0);
    return text.data();
  }
  if (name.size() > 3 && name.substr(name.size() - 3) == "_ns") {
    std::array<char, 64> text{};
    std::snprintf(text.data(), text.size(), "%.3f", value);
    return text.data();
  }
  // Below 1e15 a double holds whole numbers exactly, so "%.0f" loses nothing. Fractions, larger
  // values, infinities and NaN fail the test and go to RuleNumber.
  if (std::abs(value) < 1e15 && value == std::floor(value)) {
    std::array<char, 64> text{};
    std::snprintf(text.data(), text.size(), "%.0f", value);
    return text.data();
  }
  return RuleNumber(value);
}

std::unique_ptr<benchmark::BenchmarkReporter> MakeReporter(std::string_view format, bool colour,
                                                           bool tabular) {
  if (format == "json") return std::make_unique<HoldingRepetitions<benchmark::JSONReporter>>();
  if (format == "csv") {
    // The library marks its CSV reporter as deprecated but still offers it.
    BENCHMARK_DISABLE_DEPRECATED_WARNING
    return std::make_unique<HoldingRepetitions<benchmark::CSVReporter>>();
    BENCHMARK_RESTORE_DEPRECATED_WARNING
  }
  int options = benchmark::ConsoleReporter::OO_None;
  if (colour) options |= benchmark::ConsoleReporter::OO_Color;
  if (tabular) options |= benchmark::ConsoleReporter::OO_Tabular;
  // Any format other than json and csv ends here, as the console table.
  return std::make_unique<PlainConsoleReporter>(
      static_cast<benchmark::ConsoleReporter::OutputOptions>(options));
}

std::unique_ptr<benchmark::BenchmarkReporter> DisplayReporter(int argc, char** argv) {
  const std::string colour = FlagValue(argc, argv, "benchmark_color").value_or("auto");
  return MakeReporter(FlagValue(argc, argv, "benchmark_format").value_or("console"),
                      colour == "auto" ? ColourTerminal() : Truthy(colour),
                      Truthy(FlagValue(argc, argv, "benchmark_counters_tabular").value_or("")));
}

}  // namespace benchmk::companion
