/*
 * Divides binary fields from a table of cases and compares the stored quotient, byte for byte,
 * with the one stated in decimal. Each case goes through the general service and then through
 * shaped::DivideBinary, which picks the fixed-length call when all three lengths are 1 to 8. Cases
 * with a longer field therefore take the general way both times. Operands and expected quotients
 * come from the same decimal converter, which is independent of the service.
 */
#include <gtest/gtest.h>

#include "field_values.h"
#include "fields/decimal_arithmetic.h"
#include "shaped_calls.h"

namespace benchmk::fields {
namespace {

using test_support::Binary;
using test_support::Bytes;
using test_support::HexOf;

// Values are decimal text and lengths are in bytes. A value too wide for its length loses its high
// bytes without notice, so a new row should state lengths that hold its operands.
struct DivideCase {
  const char* dividend;
  std::size_t dividend_length;
  const char* divisor;
  std::size_t divisor_length;
  std::size_t quotient_length;
  Signedness signedness;
  Rounding rounding;
  const char* expected;
};

constexpr auto kUnsigned = Signedness::kUnsigned;
constexpr auto kSigned = Signedness::kSigned;
constexpr auto kTruncated = Rounding::kTruncated;
constexpr auto kRounded = Rounding::kRounded;

// Truncation goes toward zero and rounding takes halves away from it: -7 / 2 is -3 truncated and
// -4 rounded. In the two-limb row the dividend is 2^121 - 1 and the divisor -2^24; the truncated
// magnitude 2^97 - 1 has a low limb of all ones, so rounding up carries into the high limb. The
// low-bytes row is 100 * 2^32 - 100, which leaves 2^32 - 100 in four bytes.
constexpr DivideCase kDivisions[] = {
    {"12,345,670,000", 8, "765,432,100", 4, 4, kUnsigned, kTruncated, "16"},
    {"200", 8, "3", 4, 4, kUnsigned, kTruncated, "66"},
    {"200", 8, "3", 4, 4, kUnsigned, kRounded, "67"},
    {"-789", 4, "1", 4, 4, kSigned, kTruncated, "-789"},
    {"-7", 4, "2", 4, 4, kSigned, kTruncated, "-3"},
    {"7", 4, "-2", 4, 4, kSigned, kTruncated, "-3"},
    {"-7", 4, "-2", 4, 4, kSigned, kTruncated, "3"},
    {"-7", 4, "2", 4, 4, kSigned, kRounded, "-4"},
    {"197,250,000,000,000,000,000", 16, "100,000,000,000,000,000", 8, 8, kSigned, kRounded,
     "1,973"},
    {"-197,250,000,000,000,000,000", 16, "100,000,000,000,000,000", 8, 8, kSigned, kRounded,
     "-1,973"},
    {"-197,249,999,999,999,999,999", 16, "100,000,000,000,000,000", 8, 2, kSigned, kRounded,
     "-1,972"},
    // Rounding carries across the limbs of a two-limb quotient.
    {"2,658,455,991,569,831,745,807,614,120,560,689,151", 16, "-16,777,216", 8, 16, kSigned,
     kRounded, "-158,456,325,028,528,675,187,087,900,672"},
    // The quotient keeps its low bytes.
    {"429,496,729,500", 8, "1", 4, 4, kUnsigned, kTruncated, "4,294,967,196"},
    // The same bytes as unsigned and as signed operands.
    {"-2", 1, "-1", 1, 2, kUnsigned, kTruncated, "0"},  // 254 / 255
    {"-2", 1, "-1", 1, 2, kSigned, kTruncated, "2"},
    // A divisor of zero gives zero.
    {"12,345", 8, "0", 4, 4, kUnsigned, kTruncated, "0"},
    {"-12,345", 16, "0", 8, 8, kSigned, kRounded, "0"},
    {"-12,345", 16, "0", 16, 16, kSigned, kRounded, "0"},
    // Divisors of more than one limb; the most negative value by -1.
    {"3,000,000,000,000,000,000,000,000,000", 16, "2,000,000,000,000,000,000,000,000,000", 16, 16,
     kSigned, kRounded, "2"},
    {"3,000,000,000,000,000,000,000,000,000", 16, "2,000,000,000,000,000,000,000,000,000", 16, 16,
     kSigned, kTruncated, "1"},
    {"340,282,366,920,938,463,463,374,607,431,768,211,455", 16, "18,446,744,073,709,551,617", 16,
     16, kUnsigned, kTruncated, "18,446,744,073,709,551,615"},
    {"-170,141,183,460,469,231,731,687,303,715,884,105,728", 16, "-1", 16, 16, kSigned, kTruncated,
     "-170,141,183,460,469,231,731,687,303,715,884,105,728"},
    {"-170,141,183,460,469,231,731,687,303,715,884,105,728", 16, "-1", 1, 16, kSigned, kRounded,
     "-170,141,183,460,469,231,731,687,303,715,884,105,728"},
};

TEST(DivideBinary, TableOfDivisions) {
  for (const DivideCase& c : kDivisions) {
    const Bytes dividend = Binary(c.dividend, c.dividend_length);
    const Bytes divisor = Binary(c.divisor, c.divisor_length);
    const DivideOptions options{.signedness = c.signedness, .rounding = c.rounding};
    // Filled with a pattern so that a quotient byte left unwritten shows, also where the result is
    // zero.
    Bytes general(c.quotient_length, 0xEE);
    Bytes fixed = general;
    DivideBinary(dividend, divisor, general, options);
    shaped::DivideBinary(dividend, divisor, fixed, options);
    // Cut to the quotient's length in the same way as the result: 2^127, from the most negative
    // value by -1, has the same 16 bytes as -2^127.
    const Bytes expected = Binary(c.expected, c.quotient_length);
    EXPECT_EQ(HexOf(general), HexOf(expected)) << c.dividend << " / " << c.divisor;
    EXPECT_EQ(HexOf(fixed), HexOf(expected))
        << c.dividend << " / " << c.divisor << ", lengths fixed";
  }
}

}  // namespace
}  // namespace benchmk::fields
