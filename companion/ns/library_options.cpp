#include "library_options.h"

#include <array>
#include <cctype>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <regex>
#include <vector>

namespace benchmk::companion {

namespace {

constexpr int kDeepestGroup = 8;
constexpr long kLargestCount = 100;

bool IsRepetition(char c) { return c == '*' || c == '+' || c == '?' || c == '{'; }

// The end of the bracket expression that starts at `at` ('['), or npos.
std::size_t BracketEnd(std::string_view text, std::size_t at) {
  std::size_t i = at + 1;
  if (i < text.size() && text[i] == '^') ++i;
  if (i < text.size() && text[i] == ']') ++i;  // a leading ']' is a member
  while (i < text.size() && text[i] != ']') {
    // A class such as [:alpha:] holds its own ']'.
    if (text[i] == '[' && i + 1 < text.size() &&
        (text[i + 1] == ':' || text[i + 1] == '.' || text[i + 1] == '=')) {
      const std::size_t close = text.find(std::string{text[i + 1], ']'}, i + 2);
      if (close == std::string_view::npos) return close;
      i = close + 2;
    } else {
      ++i;
    }
  }
  return i < text.size() ? i : std::string_view::npos;
}

// The counts of a "{m}", "{m,}" or "{m,n}" at `at`: its end, or npos when
// a count is missing or larger than kLargestCount.
std::size_t CountEnd(std::string_view text, std::size_t at) {
  std::size_t i = at + 1;
  for (int part = 0; part < 2; ++part) {
    long value = 0;
    const std::size_t digits_from = i;
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])) != 0) {
      value = value * 10 + (text[i] - '0');
      if (value > kLargestCount) return std::string_view::npos;
      ++i;
    }
    if (part == 0 && i == digits_from) return std::string_view::npos;
    if (i < text.size() && text[i] == '}') return i;
    if (part == 1 || i >= text.size() || text[i] != ',') return std::string_view::npos;
    ++i;
  }
  return std::string_view::npos;
}

// The shape of the expression, in one pass without recursion: groups nested
// at most kDeepestGroup deep, at most kMostRepetitions repetition operators,
// none of them on a group that holds one or a choice (`(.*)*`, `(.|.)*`) nor
// straight after another (`.**`, `.+{2,9}`: the engine takes the second as a
// repetition of the first, the same nesting; their matching time is
// exponential).
std::string RefusedShape(std::string_view text) {
  std::vector<bool> group_repeats;  // per open group: it holds a repetition or a choice
  int repetitions = 0;
  bool last_was_repeating_group = false;
  bool last_was_repetition = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    const bool after_repeating_group = last_was_repeating_group;
    const bool after_repetition = last_was_repetition;
    last_was_repeating_group = false;
    last_was_repetition = false;
    if (c == '\\') {
      ++i;  // the escaped character is plain
    } else if (c == '[') {
      i = BracketEnd(text, i);
      if (i == std::string_view::npos) return "has a '[' without its ']'";
    } else if (c == '(') {
      if (group_repeats.size() == kDeepestGroup) {
        return "nests groups more than " + std::to_string(kDeepestGroup) + " deep";
      }
      group_repeats.push_back(false);
    } else if (c == ')') {
      if (group_repeats.empty()) return "has a ')' without its '('";
      last_was_repeating_group = group_repeats.back();
      group_repeats.pop_back();
      if (last_was_repeating_group && !group_repeats.empty()) group_repeats.back() = true;
    } else if (c == '|') {
      if (!group_repeats.empty()) group_repeats.back() = true;
    } else if (IsRepetition(c)) {
      if (c == '{') {
        i = CountEnd(text, i);
        if (i == std::string_view::npos) {
          return "has a '{' that is not {m}, {m,} or {m,n} with counts up to " +
                 std::to_string(kLargestCount);
        }
      }
      if (after_repeating_group) return "repeats a group that holds a repetition or a choice";
      if (after_repetition) return "repeats a repetition (such as ** or *{2})";
      last_was_repetition = true;
      if (++repetitions > kMostRepetitions) {
        return "has more than " + std::to_string(kMostRepetitions) + " repetitions (*, +, ?, {})";
      }
      if (!group_repeats.empty()) group_repeats.back() = true;
    }
  }
  if (!group_repeats.empty()) return "has a '(' without its ')'";
  return {};
}

bool IsWholeNumber(const std::string& text) {
  if (text.empty() || text.size() > 9) return false;
  for (char c : text) {
    if (std::isdigit(static_cast<unsigned char>(c)) == 0) return false;
  }
  return true;
}

// The library's own reading of a number (its flags and their environment
// variables): all of the text taken by strtol or strtod, an integer within
// 32 bits.
bool LibraryReadsInteger(const char* text) {
  char* end = nullptr;
  const long value = std::strtol(text, &end, 10);
  return *end == '\0' && value != LONG_MAX && value != LONG_MIN && value >= INT32_MIN &&
         value <= INT32_MAX;
}

bool LibraryReadsNumber(const char* text) {
  char* end = nullptr;
  std::strtod(text, &end);
  return *end == '\0';
}

bool IsSeconds(double value) { return std::isfinite(value) && value >= 0.0; }

// The library's flags that hold a number, and whether it is an integer.
struct NumericFlag {
  std::string_view name;
  bool integer;
};
constexpr std::array<NumericFlag, 4> kNumericFlags{{{"benchmark_repetitions", true},
                                                    {"v", true},
                                                    {"benchmark_min_time", false},
                                                    {"benchmark_min_warmup_time", false}}};

std::string VariableFor(std::string_view name) {
  std::string variable;
  for (char c : name) variable += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return variable;
}

}  // namespace

bool LibraryRefusedEnvironment() {
  for (const NumericFlag& flag : kNumericFlags) {
    const char* value = std::getenv(VariableFor(flag.name).c_str());
    if (value == nullptr) continue;
    if (!(flag.integer ? LibraryReadsInteger(value) : LibraryReadsNumber(value))) return true;
  }
  return false;
}

std::optional<std::string> FlagValue(int argc, char** argv, std::string_view name) {
  const std::string prefix = "--" + std::string(name) + "=";
  std::optional<std::string> value;
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    if (argument.substr(0, prefix.size()) == prefix) {
      value = std::string(argument.substr(prefix.size()));
    }
  }
  if (value) return value;
  if (const char* from_environment = std::getenv(VariableFor(name).c_str())) {
    return from_environment;
  }
  return std::nullopt;
}

std::string RefusedFilter(std::string_view filter) {
  if (!filter.empty() && filter.front() == '-') filter.remove_prefix(1);
  if (filter.size() > kLongestFilter) {
    return "is longer than " + std::to_string(kLongestFilter) + " characters";
  }
  if (std::string shape = RefusedShape(filter); !shape.empty()) return shape;
  // Now short and flat enough for the library's engine: let it judge the rest.
  try {
    const std::regex compiled(filter.begin(), filter.end(), std::regex::extended);
  } catch (const std::regex_error& error) {
    return std::string("is not a regular expression (") + error.what() + ")";
  }
  return {};
}

std::string EchoedValue(std::string_view value) {
  std::string shown;
  for (const char c : value) {
    const auto byte = static_cast<unsigned char>(c);
    std::string piece(1, c);
    if (byte < 0x20 || byte == 0x7f || c == '\\') {
      constexpr char kDigits[] = "0123456789abcdef";
      piece = std::string("\\x") + kDigits[byte >> 4] + kDigits[byte & 0xf];
    }
    if (shown.size() + piece.size() > kLongestEcho) return shown + "...";
    shown += piece;
  }
  return shown;
}

bool FilterSelects(std::string_view filter, std::string_view name) {
  if (filter.empty() || filter == "all") filter = ".";
  const bool negative = filter.front() == '-';
  if (negative) filter.remove_prefix(1);
  const std::regex compiled(filter.begin(), filter.end(),
                            std::regex::extended | std::regex::nosubs);
  return std::regex_search(name.begin(), name.end(), compiled) != negative;
}

std::string RefusedOptions(int argc, char** argv) {
  if (const auto value = FlagValue(argc, argv, "benchmark_repetitions")) {
    if (!IsWholeNumber(*value) || std::atol(value->c_str()) < 1) {
      return "--benchmark_repetitions=" + EchoedValue(*value) +
             ": the count must be a whole number of 1 or more";
    }
    if (std::atol(value->c_str()) > kMostBenchmarkRepetitions) {
      return "--benchmark_repetitions=" + EchoedValue(*value) + ": at most " +
             std::to_string(kMostBenchmarkRepetitions) +
             " repetitions (the results of all are kept until the run ends)";
    }
  }
  for (const char* flag : {"benchmark_min_time", "benchmark_min_warmup_time"}) {
    if (const auto value = FlagValue(argc, argv, flag)) {
      if (value->empty() || !LibraryReadsNumber(value->c_str()) ||
          !IsSeconds(std::strtod(value->c_str(), nullptr))) {
        return "--" + std::string(flag) + "=" + EchoedValue(*value) +
               ": the time must be a number of seconds, 0 or more";
      }
    }
  }
  if (const auto value = FlagValue(argc, argv, "v")) {
    if (value->empty() || !LibraryReadsInteger(value->c_str())) {
      return "--v=" + EchoedValue(*value) + ": the verbosity must be a whole number";
    }
  }
  if (const auto value = FlagValue(argc, argv, "benchmark_time_unit")) {
    if (*value != "ns" && *value != "us" && *value != "ms" && *value != "s") {
      return "--benchmark_time_unit=" + EchoedValue(*value) + ": the unit must be ns, us, ms or s";
    }
  }
  for (const char* flag : {"benchmark_format", "benchmark_out_format"}) {
    if (const auto value = FlagValue(argc, argv, flag)) {
      if (*value != "console" && *value != "json" && *value != "csv") {
        return "--" + std::string(flag) + "=" + EchoedValue(*value) +
               ": the format must be console, json or csv";
      }
    }
  }
  if (const auto value = FlagValue(argc, argv, "benchmark_filter")) {
    if (std::string reason = RefusedFilter(*value); !reason.empty()) {
      // The filter itself may be long or hold anything: the line names it by its length.
      const std::size_t length = value->size();
      return "--benchmark_filter (" + std::to_string(length) +
             (length == 1 ? " character) " : " characters) ") + reason;
    }
  }
  return {};
}

}  // namespace benchmk::companion
