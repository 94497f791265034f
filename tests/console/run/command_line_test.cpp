/*
 * Checks how the program's arguments split into switch bits and remaining text. The parser reports
 * where that text begins, as an argument index and an offset, and the helper here joins it back
 * into one string to compare.
 */
#include "console/run/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace benchmk::console {
namespace {

// The argument text as the start keeps it, joined back for comparison.
std::string RestOf(const CommandLine& line, int argc, char** argv) {
  std::string rest;
  for (int i = line.rest_argument; i < argc; ++i) {
    if (i > line.rest_argument) rest += ' ';
    // The offset applies to the first kept argument only: "/Q7 rest" is kept from offset 2, which
    // leaves "7 rest".
    rest += argv[i] + (i == line.rest_argument ? line.rest_offset : 0);
  }
  return rest;
}

std::uint32_t Switches(const char* letters) {
  std::uint32_t bits = 0;
  // A is bit 0 and Z bit 25, so "AB" gives 3; the letters must be capitals.
  for (const char* c = letters; *c != '\0'; ++c) bits |= std::uint32_t{1} << (*c - 'A');
  return bits;
}

TEST(CommandLine, LeadingSlashSetsSwitchesAndTheRestIsKept) {
  struct Case {
    std::vector<std::string> arguments;  // argv[1] onwards
    const char* switches;
    const char* rest;
  };
  // Small letters set the same switches as capitals, and a slash counts only at the start of the
  // first argument.
  const std::vector<Case> cases = {
      {{}, "", ""},          {{"report.txt"}, "", "report.txt"}, {{"/A"}, "A", ""},
      {{"/abZ"}, "ABZ", ""}, {{"/ab", "x", "y"}, "AB", "x y"},   {{"/Q7 rest"}, "Q", "7 rest"},
      {{"/", "x"}, "", "x"}, {{"/x", "", "  y"}, "X", "y"},      {{"x", "/a"}, "", "x /a"},
      {{"-h"}, "", "-h"},
  };
  for (const Case& c : cases) {
    std::vector<char*> argv{const_cast<char*>("benchmk")};
    for (const std::string& a : c.arguments) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    const int argc = static_cast<int>(argv.size() - 1);
    const CommandLine line = ReadCommandLine(argc, argv.data());
    const std::string first = c.arguments.empty() ? "" : c.arguments.front();
    EXPECT_EQ(line.switches, Switches(c.switches)) << first;
    EXPECT_EQ(RestOf(line, argc, argv.data()), c.rest) << first;
  }
}

}  // namespace
}  // namespace benchmk::console
