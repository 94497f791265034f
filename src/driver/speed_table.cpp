/*
 * Holds the constant table of tests and turns a start selector into the number of the first test
 * to run. The run sequence walks the rows in array order and skips those numbered below the start,
 * so a row's number, not its index, decides whether it runs. The iteration count carried from row
 * to row is kept by the run sequence, not here.
 */
#include "driver/speed_table.h"

#include <array>

#include "operations/binary_operations.h"
#include "operations/character_operations.h"
#include "operations/packed_operations.h"
#include "operations/self_checking_operations.h"

namespace benchmk::driver {

namespace {

using namespace benchmk::operations;

// Row order matters beyond the report: tests 2 and 3 set no count, so after test 1 they run with
// its 9,000,000, and a row moved between them would change that. Test 11 has no reference loop, so
// its net time is the whole operation loop.
constexpr std::array<TestCase, kTestCount> kTestCases{{
    {.number = 1,
     .title = "Addiere 1 auf Halbwort",
     .iterations = 9'000'000,
     .operation = Test01Operation,
     .reference = Test01Reference},
    {.number = 2,
     .title = "Addiere 300 auf Halbwort",
     .iterations = 0,
     .operation = Test02Operation,
     .reference = Test02Reference},
    {.number = 3,
     .title = "Move 1000 auf Halbwort",
     .iterations = 0,
     .operation = Test03Operation,
     .reference = Test03Reference},
    {.number = 4,
     .title = "MOVE 1000 10*FACH AUF HALBWORT",
     .iterations = 1'000'000,
     .operation = Test04Operation,
     .reference = Test04Reference},
    {.number = 5,
     .title = "Addiere 1 auf Vollwort",
     .iterations = 5'000'000,
     .operation = Test05Operation,
     .reference = Test05Reference},
    {.number = 6,
     .title = "Addiere 256 auf Doppelwort",
     .iterations = 2'000'000,
     .operation = Test06Operation,
     .reference = Test06Reference},
    {.number = 7,
     .title = "Addiere gepackt s9(4) auf s9(8)",
     .iterations = 400'000,
     .operation = Test07Operation,
     .reference = Test07Reference},
    {.number = 8,
     .title = "Dividiere Tabellenelemente",
     .iterations = 100'000,
     .preparation = Test08Preparation,
     .operation = Test08Operation,
     .reference = Test08Reference},
    {.number = 9,
     .title = "Transform x(4) from space to zero",
     .iterations = 1'000'000,
     .operation = Test09Operation,
     .reference = Test09Reference},
    {.number = 10,
     .title = "Inspect x(20000) tallying all char",
     .iterations = 1'500'000,
     .operation = Test10Operation,
     .reference = Test10Reference,
     .check_between_loops = CheckCharacterCount},
    {.number = 11,
     .title = "Kombiniert: Schleife",
     .iterations = 1'000'000,
     .preparation = Test11Preparation,
     .operation = Test11Operation,
     .check_after_line = CheckDoublewordCount},
    {.number = 12,
     .title = "Potenzierung",
     .iterations = 100'000,
     .operation = Test12Operation,
     .reference = Test12Reference,
     .check_after_line = CheckRoot},
    {.number = 13,
     .title = "Stringoperationen",
     .iterations = 1'000'000,
     .operation = Test13Operation,
     .reference = Test13Reference},
}};

}  // namespace

// The span refers to the constant array itself, so it stays valid for the whole run.
std::span<const TestCase, kTestCount> TestCases() { return kTestCases; }

int FirstTestFor(std::int32_t selector) {
  const auto bits = static_cast<std::uint32_t>(selector);
  // Any bit above the low 16 forces 65,535, which the range check turns down; masking alone would
  // let 65,541 (0x10005) pass as test 5. Negative selectors have their high bits set and end the
  // same way, at test 1.
  const std::uint32_t value = (bits >> 16) != 0 ? 65'535u : (bits & 0xFFFFu);
  return (value >= 1 && value <= kTestCount) ? static_cast<int>(value) : 1;
}

}  // namespace benchmk::driver
