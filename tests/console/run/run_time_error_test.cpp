// Run-time errors of whole runs, each driven through the platform layer of
// the seamed program: the report on standard error, nothing on standard
// output, exit status 99, and a location that names the call that failed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "support/subprocess.h"

namespace benchmk {
namespace {

using test_support::ProcessOutcome;
using test_support::RunProcess;
using test_support::SeamedPath;

constexpr const char* kLocationPrefix = "\r\n         Error detected at offset ";

// The four hex digits of the offset in a report, when it has one.
std::optional<std::uint32_t> ReportedOffset(const std::string& report) {
  const std::size_t at = report.find(kLocationPrefix);
  if (at == std::string::npos) return std::nullopt;
  const std::string digits = report.substr(at + std::string(kLocationPrefix).size(), 4);
  if (digits.find_first_not_of("0123456789ABCDEF") != std::string::npos) return std::nullopt;
  return static_cast<std::uint32_t>(std::stoul(digits, nullptr, 16));
}

// The report with its four offset digits, which depend on the build, as "XXXX".
std::string WithOffsetMasked(std::string report) {
  const std::size_t at = report.find(kLocationPrefix);
  if (at != std::string::npos && ReportedOffset(report)) {
    report.replace(at + std::string(kLocationPrefix).size(), 4, "XXXX");
  }
  return report;
}

// Under the 64-bit POWER ELFv1 ABI (big-endian ppc64) a function's symbol
// gives the address of its descriptor in .opd, though the size of its code.
// nm --synthetic adds a symbol ".name" at the code, without a size.
#if defined(_CALL_ELF) && _CALL_ELF == 1
constexpr bool kFunctionDescriptors = true;
#else
constexpr bool kFunctionDescriptors = false;
#endif

// The functions of the seamed program whose code holds `offset`, counted from
// the start of the executable image, as the symbol table names them. One at
// most in a program of up to 64 KiB of code; in a larger one (a sanitizer
// build) the offset is the low 16 bits and names one in each 64 KiB.
std::vector<std::string> FunctionsHolding(std::uint32_t offset) {
  constexpr const char* kSymbolLister = BENCHMK_NM;
  std::vector<std::string> options = {"-C", "-S", "--defined-only", SeamedPath()};
  if (kFunctionDescriptors) options.insert(options.begin(), "--synthetic");
  const ProcessOutcome listing = RunProcess(kSymbolLister, options);
  struct Symbol {
    std::uint64_t address, size;
    std::string name;
  };
  std::vector<Symbol> symbols;
  std::map<std::string, std::uint64_t> descriptor_sizes;
  std::optional<std::uint64_t> image_start;
  std::istringstream lines(listing.standard_output);
  for (std::string line; std::getline(lines, line);) {
    // "address [size] type name"; the size is missing for marks such as the image start.
    std::istringstream fields(line);
    std::string address, second, type, name;
    if (!(fields >> address >> second)) continue;
    std::string size = "0";
    if (second.size() == 1) {
      type = second;
    } else {
      size = second;
      fields >> type;
    }
    std::getline(fields >> std::ws, name);
    if (name == "__executable_start") image_start = std::stoull(address, nullptr, 16);
    if (kFunctionDescriptors && (type == "D" || type == "d")) {
      descriptor_sizes[name] = std::stoull(size, nullptr, 16);
    }
    if (type != "T" && type != "t") continue;
    symbols.push_back({std::stoull(address, nullptr, 16), std::stoull(size, nullptr, 16), name});
  }
  // Each synthetic code symbol takes the size, and the name, of its descriptor's.
  for (Symbol& symbol : symbols) {
    if (!kFunctionDescriptors || symbol.size != 0 || symbol.name.rfind('.', 0) != 0) continue;
    const auto descriptor = descriptor_sizes.find(symbol.name.substr(1));
    if (descriptor == descriptor_sizes.end()) continue;
    symbol.size = descriptor->second;
    symbol.name.erase(0, 1);
  }
  std::vector<std::string> holding;
  if (!image_start) return holding;
  for (const Symbol& symbol : symbols) {
    const std::uint64_t from = (symbol.address - *image_start) & 0xFFFF;
    if (((offset - from) & 0xFFFF) < symbol.size) holding.push_back(symbol.name);
  }
  return holding;
}

// The mnemonics of the seamed program's instructions that start at `offset`
// from the start of the executable image (its low 16 bits), as the
// disassembler shows them.
std::vector<std::string> InstructionsAt(std::uint32_t offset) {
  const ProcessOutcome symbols = RunProcess(BENCHMK_NM, {"--defined-only", SeamedPath()});
  std::uint64_t image_start = 0;
  std::istringstream symbol_lines(symbols.standard_output);
  for (std::string address, type, name; symbol_lines >> address >> type >> name;) {
    if (name == "__executable_start") image_start = std::stoull(address, nullptr, 16);
  }
  const ProcessOutcome listing =
      RunProcess(BENCHMK_OBJDUMP, {"-d", "--no-show-raw-insn", SeamedPath()});
  std::vector<std::string> found;
  std::istringstream lines(listing.standard_output);
  for (std::string line; std::getline(lines, line);) {
    // "  4011a6:\tcall   *%rbp", or with spaces before the tab.
    std::istringstream fields(line);
    std::string address, mnemonic;
    if (!(fields >> address >> mnemonic) || address.size() < 2 || address.back() != ':') continue;
    address.pop_back();
    if (address.find_first_not_of("0123456789abcdef") != std::string::npos) continue;
    if (((std::stoull(address, nullptr, 16) - image_start) & 0xFFFF) != offset) continue;
    found.push_back(mnemonic);
  }
  return found;
}

TEST(RunTimeError, ReportsOnStandardErrorOnlyAndEndsWith99) {
  struct Case {
    const char* scenario;
    const char* report;  // "XXXX" for the four offset digits
    // The function holding the call that failed, or either of two where
    // link-time optimisation may inline the one into the other.
    const char* called_from;
    const char* or_inlined_into = nullptr;
    // The lines of the report written before the error, if it comes in a test.
    int report_lines = 0;
  };
  const std::vector<Case> cases = {
      {"refused-block",
       "\r\nTMX0010: Insufficient memory\r\n"
       "         Error detected at offset XXXX in segment 00 of program BENCHMK \r\n",
       "benchmk::driver::RunSpeedTest()",
       "benchmk::console::ProgramStart(int, char**, void (*)())"},
      {"stack-short-in-test-12",
       "\r\nTMX0018: Stack exhausted\r\n"
       "         Error detected at offset XXXX in segment 00 of program BENCHMK \r\n",
       "benchmk::operations::Test12Operation()", "benchmk::driver::Repeat(int, void (*)())", 16},
      {"small-stack",
       "\r\nTMX0018: Stack exhausted\r\n"
       "         Error detected at offset XXXX in segment 00 of program BENCHMK \r\n",
       "main"},
      {"system-version-zero",
       "\r\nTMX0027: DOS 2.0 or above required\r\n"
       "         Error detected at offset XXXX in segment 0000 of program ******\r\n",
       "benchmk::console::ProgramStart(int, char**, void (*)())"},
      {"unknown-code",
       "\r\nTMX0010: Insufficient memory\r\n"
       "         Error detected at offset **** in segment ** of program ********\r\n",
       nullptr},
      {"error-during-report", "\r\nTMX0027: DOS 2.0 or above required\r\n", nullptr},
  };
  for (const Case& c : cases) {
    const ProcessOutcome outcome = RunProcess(SeamedPath(), {c.scenario});
    EXPECT_TRUE(outcome.exited) << c.scenario;
    EXPECT_EQ(outcome.status, 99) << c.scenario;
    EXPECT_EQ(std::count(outcome.standard_output.begin(), outcome.standard_output.end(), '\n'),
              c.report_lines)
        << c.scenario;
    EXPECT_EQ(WithOffsetMasked(outcome.standard_error), c.report) << c.scenario;
    if (c.called_from == nullptr) continue;
#ifdef _WIN32
    // The build machine's nm and objdump cannot be started from inside wine:
    // location_line_test.py checks these locations from outside.
    continue;
#endif
    const std::optional<std::uint32_t> offset = ReportedOffset(outcome.standard_error);
    ASSERT_TRUE(offset.has_value()) << c.scenario;
    const std::vector<std::string> functions = FunctionsHolding(*offset);
    // A specialised copy of a function ("f() [clone .constprop.0]") counts as the function.
    const auto holds = [&](const char* name) {
      return name != nullptr &&
             std::any_of(functions.begin(), functions.end(), [&](const std::string& function) {
               return function.substr(0, function.find(" [clone ")) == name;
             });
    };
    EXPECT_TRUE(holds(c.called_from) || holds(c.or_inlined_into))
        << c.scenario << ": offset " << std::hex << *offset << " lies in "
        << ::testing::PrintToString(functions);
    // The offset is the first byte of the call, whatever its form.
    const std::vector<std::string> instructions = InstructionsAt(*offset);
    EXPECT_TRUE(std::any_of(instructions.begin(), instructions.end(),
                            [](const std::string& mnemonic) {
                              return mnemonic.rfind("call", 0) == 0 ||
                                     mnemonic.rfind("bl", 0) == 0 ||
                                     mnemonic.rfind("bctrl", 0) == 0 ||
                                     mnemonic.rfind("jal", 0) == 0 ||
                                     mnemonic.rfind("bas", 0) == 0 ||
                                     mnemonic.rfind("bras", 0) == 0;
                            }))
        << c.scenario << ": offset " << std::hex << *offset << " starts "
        << ::testing::PrintToString(instructions);
  }
}

}  // namespace
}  // namespace benchmk
