// The rulebook's numbers as the texts and the run's context show them, so
// that no text holds a copy of a number (rulebook.h).
#pragma once

#include <string>

namespace benchmk::companion {

// The shortest decimal text that reads back as `value`: 0.1, 0.3, 100000.
std::string RuleNumber(double value);

// The tolerance as the help text and the unstable line name it:
// "max(10 %, 0.3 ns)".
std::string ToleranceText();

// The between-run widening, likewise: "max(2 %, 0.02 ns)".
std::string BetweenRunText();

// Writes every rule into the run's context as a rule_* key, its value the
// rule's text (a number as RuleNumber gives it).
void AddRulesToContext();

}  // namespace benchmk::companion
