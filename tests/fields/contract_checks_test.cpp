// A call outside a service's contract is stopped by its checks in the tests'
// build, whatever the build type: the tests link the checked variant of the
// layers, and compile their own files with its setting.
#include <gtest/gtest.h>

#include "field_values.h"
#include "fields/binary_access.h"
#include "fields/field_shapes.h"
#include "fields/numeric_moves.h"

namespace benchmk::fields {
namespace {

using test_support::Binary;
using test_support::Bytes;

struct OutOfContract {
  const char* call;
  void (*run)();
};

// The calls on fixed lengths, one option just outside its accepted range, or
// an operand too large for the shift.
const OutOfContract kFixedLengthCalls[] = {
    {"MoveBinary 4 to 4, shift 58",
     [] {
       Fullword source{}, destination{};
       MoveBinary(source, destination, {.shift = kMaxShift + 1});
     }},
    {"MoveBinary 4 to 4, shift -1",
     [] {
       Fullword source{}, destination{};
       MoveBinary(source, destination, {.shift = -1});
     }},
    {"MoveBinary 8 to 8, digit limit 39",
     [] {
       Doubleword source{}, destination{};
       MoveBinary(source, destination, {.digit_limit = kMaxDigitLimit + 1});
     }},
    {"MoveBinary 2 to 2, digit limit -1",
     [] {
       Halfword source{}, destination{};
       MoveBinary(source, destination, {.digit_limit = -1});
     }},
    {"MoveBinary 16 to 16, 2^127 - 1 shifted by 57 places",
     [] {
       const Bytes source = Binary("170,141,183,460,469,231,731,687,303,715,884,105,727", 16);
       Bytes destination(16);
       MoveBinary(FixedSource<16>(source.data(), 16), FixedDestination<16>(destination.data(), 16),
                  {.shift = kMaxShift});
     }},
    {"MoveBinary 1 to 16, 7 shifted by 57 places",
     [] {
       const BinaryField<1> source{{7}};
       BinaryField<16> destination{};
       MoveBinary(source, destination, {.signedness = Signedness::kUnsigned, .shift = kMaxShift});
     }},
    {"MoveRounded 4 to 4, 39 places dropped",
     [] {
       Fullword source{}, destination{};
       MoveRounded(source, destination, {.dropped_places = kMaxDroppedPlaces + 1});
     }},
    {"MoveRounded 8 to 4, -1 places dropped",
     [] {
       Doubleword source{};
       Fullword destination{};
       MoveRounded(source, destination, {.dropped_places = -1});
     }},
    {"MoveRounded 16 to 8, -1 places dropped",
     [] {
       BinaryField<16> source{};
       Doubleword destination{};
       MoveRounded(source, destination, {.dropped_places = -1});
     }},
};

// glibc's and MinGW-w64's assert both begin their message so.
constexpr char kAssertion[] = "Assertion";

TEST(ContractChecksDeathTest, FixedLengthCallOutsideItsRangeIsStopped) {
  for (const OutOfContract& c : kFixedLengthCalls) {
    EXPECT_DEATH(c.run(), kAssertion) << c.call;
  }
}

// The check of an inline function compiled into this file, not into the
// library: the tests' own files are compiled with the checks on too.
TEST(ContractChecksDeathTest, InlineCheckIsOnInTheTestsOwnFiles) {
  const Bytes field(17);
  EXPECT_DEATH(static_cast<void>(LoadLittle<UInt128>(field.data(), field.size())), kAssertion);
}

}  // namespace
}  // namespace benchmk::fields
