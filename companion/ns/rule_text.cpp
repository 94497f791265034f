/*
 * Formats the rulebook's numbers for the help text and the run's context through the one function
 * RuleNumber, so a rule reads alike in both. The context must be filled before the library reports
 * it.
 */
#include "rule_text.h"

#include <benchmark/benchmark.h>

#include <array>
#include <charconv>

#include "rulebook.h"

namespace benchmk::companion {

namespace {

std::string MaxText(double relative, double ns) {
  // The relative part is a fraction, shown in percent: 0.1 becomes "10 %".
  return "max(" + RuleNumber(relative * 100.0) + " %, " + RuleNumber(ns) + " ns)";
}

}  // namespace

std::string RuleNumber(double value) {
  std::array<char, 32> text{};
  // Without a precision, to_chars gives the shortest text that reads back, with an exponent where
  // that is shorter. It writes no terminating zero, so the string is built from both ends.
  const auto [end, error] = std::to_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc{} ? std::string(text.data(), end) : std::string("nan");
}

std::string ToleranceText() { return MaxText(rules::kToleranceRelative, rules::kToleranceNs); }

std::string BetweenRunText() { return MaxText(rules::kBetweenRunRelative, rules::kBetweenRunNs); }

void AddRulesToContext() {
  const auto add = [](const char* key, double value) {
    benchmark::AddCustomContext(key, RuleNumber(value));
  };
  add("rule_confidence", rules::kConfidence);
  // This rule is text already, so it bypasses the number formatting.
  benchmark::AddCustomContext("rule_interval", rules::kIntervalMethod);
  add("rule_tolerance_relative", rules::kToleranceRelative);
  add("rule_tolerance_ns", rules::kToleranceNs);
  add("rule_fewest_rounds", static_cast<double>(rules::kFewestRounds));
  add("rule_burst_samples", static_cast<double>(rules::kBurstSamples));
  add("rule_between_run_relative", rules::kBetweenRunRelative);
  add("rule_between_run_ns", rules::kBetweenRunNs);
  add("rule_shared_seconds", rules::kSharedSeconds);
  add("rule_shared_ns_per_pass", rules::kSharedNsPerPass);
  add("rule_noise_margin", rules::kNoiseMargin);
  add("rule_threshold_ns", rules::kThresholdNs);
}

}  // namespace benchmk::companion
