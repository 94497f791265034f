/*
 * Reads the count of rounds from the command line, checks it against two limits, and removes its
 * arguments before the library sees them. RoundsOf has three outcomes: both fields empty when
 * nothing was given, a count, or a refusal. Reading and removal share IsRoundsArgument, so they
 * agree on what belongs to the option.
 */
#include "rounds_option.h"

#include <cctype>
#include <string_view>
#include <utility>

#include "library_options.h"

namespace benchmk::companion {

namespace {

constexpr std::string_view kPrefix = "--rounds=";

bool IsRoundsArgument(std::string_view argument) {
  return argument == "--rounds" || argument.substr(0, kPrefix.size()) == kPrefix;
}

// The count of a whole number of at most 9 digits, or none.
std::optional<std::size_t> WholeNumber(std::string_view text) {
  // Nine digits keep the value at or below 999999999, so the sum below cannot overflow. Signs and
  // spaces are refused; leading zeros pass.
  if (text.empty() || text.size() > 9) return std::nullopt;
  std::size_t value = 0;
  for (const char c : text) {
    if (std::isdigit(static_cast<unsigned char>(c)) == 0) return std::nullopt;
    value = value * 10 + static_cast<std::size_t>(c - '0');
  }
  return value;
}

RoundsOption Refused(std::string reason) {
  return {.rounds = std::nullopt, .refusal = std::move(reason)};
}

}  // namespace

RoundsOption RoundsOf(int argc, char** argv, std::size_t repetitions) {
  std::optional<std::string_view> text;
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    // A bare --rounds is refused at once, even beside a valid --rounds=N.
    if (argument == "--rounds") return Refused("--rounds: give the count as --rounds=N");
    if (IsRoundsArgument(argument)) text = argument.substr(kPrefix.size());
  }
  if (!text) return {.rounds = std::nullopt, .refusal = {}};
  const std::string shown = "--rounds=" + EchoedValue(*text);
  const std::optional<std::size_t> rounds = WholeNumber(*text);
  if (!rounds || *rounds < 1 || *rounds > kMostRounds) {
    return Refused(shown + ": the count must be a whole number from 1 to " +
                   std::to_string(kMostRounds));
  }
  // The product is tested after the range, so 1000 rounds with 100 repetitions just pass and 101
  // are refused.
  if (*rounds * repetitions > kMostRoundsInAll) {
    return Refused(shown + ": with " + std::to_string(repetitions) + " repetitions, more than " +
                   std::to_string(kMostRoundsInAll) +
                   " rounds in all (each is kept until the run ends)");
  }
  return {.rounds = rounds, .refusal = {}};
}

std::vector<char*> WithoutRounds(int argc, char** argv) {
  std::vector<char*> arguments;
  for (int i = 0; i < argc; ++i) {
    // The program's name stays, whatever it is.
    if (i == 0 || !IsRoundsArgument(argv[i])) arguments.push_back(argv[i]);
  }
  return arguments;
}

}  // namespace benchmk::companion
