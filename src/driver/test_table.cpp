/*
 * Supplies the tests as positional rows, and the rule that maps a start selector to a test number.
 * A caller gets a read-only view of the whole table and compares each row's number with the mapped
 * start, so choosing a start leaves the table as it is.
 */
#include "driver/test_table.h"

#include <array>

#include "operations/binary_operations.h"
#include "operations/character_operations.h"
#include "operations/packed_operations.h"
#include "operations/self_checking_operations.h"

namespace benchmk::driver {

namespace {

using namespace benchmk::operations;

// The last five values of a row are preparation, operation, reference, check between loops and
// check after the line. They share one type, so a function in the wrong slot still compiles but
// runs at the wrong moment.
constexpr std::array<TestCase, kTestCount> kTestCases{{
    {1, "Addiere 1 auf Halbwort", 9'000'000, nullptr, Test01Operation, Test01Reference, nullptr,
     nullptr},
    {2, "Addiere 300 auf Halbwort", 0, nullptr, Test02Operation, Test02Reference, nullptr, nullptr},
    {3, "Move 1000 auf Halbwort", 0, nullptr, Test03Operation, Test03Reference, nullptr, nullptr},
    {4, "MOVE 1000 10*FACH AUF HALBWORT", 1'000'000, nullptr, Test04Operation, Test04Reference,
     nullptr, nullptr},
    {5, "Addiere 1 auf Vollwort", 5'000'000, nullptr, Test05Operation, Test05Reference, nullptr,
     nullptr},
    {6, "Addiere 256 auf Doppelwort", 2'000'000, nullptr, Test06Operation, Test06Reference, nullptr,
     nullptr},
    {7, "Addiere gepackt s9(4) auf s9(8)", 400'000, nullptr, Test07Operation, Test07Reference,
     nullptr, nullptr},
    {8, "Dividiere Tabellenelemente", 100'000, Test08Preparation, Test08Operation, Test08Reference,
     nullptr, nullptr},
    {9, "Transform x(4) from space to zero", 1'000'000, nullptr, Test09Operation, Test09Reference,
     nullptr, nullptr},
    {10, "Inspect x(20000) tallying all char", 1'500'000, nullptr, Test10Operation, Test10Reference,
     Test10Check, nullptr},
    {11, "Kombiniert: Schleife", 1'000'000, Test11Preparation, Test11Operation, nullptr, nullptr,
     Test11Check},
    {12, "Potenzierung", 100'000, nullptr, Test12Operation, Test12Reference, nullptr, Test12Check},
    {13, "Stringoperationen", 1'000'000, nullptr, Test13Operation, Test13Reference, nullptr,
     nullptr},
}};

}  // namespace

std::span<const TestCase, kTestCount> TestCases() { return kTestCases; }

int FirstTestFor(std::int32_t selector) {
  // As unsigned bits a negative selector is large: -1 becomes 0xFFFFFFFF, whose high half is not
  // zero, so the next step makes it 65,535 and the result is 1.
  const auto bits = static_cast<std::uint32_t>(selector);
  const std::uint32_t value = (bits >> 16) != 0 ? 65'535u : (bits & 0xFFFFu);
  // 0 and 14 both give 1, while 13 gives 13.
  return (value >= 1 && value <= kTestCount) ? static_cast<int>(value) : 1;
}

}  // namespace benchmk::driver
