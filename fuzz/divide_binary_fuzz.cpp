// DivideBinary against 128-bit arithmetic: every length, sign and rounding,
// divisors of zero included.
#include "fields/decimal_arithmetic.h"
#include "fuzz_support.h"

using namespace benchmk::fuzz;
using benchmk::fields::Rounding;
using benchmk::fields::Signedness;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Input input(data, size);
  const std::size_t dividend_length = input.InRange(1, 16);
  const std::size_t divisor_length = input.InRange(1, 16);
  const std::size_t quotient_length = input.InRange(1, 16);
  const std::uint8_t flags = input.Next();
  const bool is_signed = flags & 1;
  const bool rounded = flags & 2;
  GuardedField dividend(dividend_length), divisor(divisor_length), quotient(quotient_length);
  input.Fill(dividend.bytes(), dividend_length);
  input.Fill(divisor.bytes(), divisor_length);
  // The quotient starts with input bytes, so a byte that the service fails to write is likely to
  // show in the comparison.
  input.Fill(quotient.bytes(), quotient_length);

  const U128 a = dividend.Value(is_signed), b = divisor.Value(is_signed);
  // Dividing magnitudes keeps the arithmetic unsigned. The lowest signed value, -2^127, still has
  // its magnitude 2^127 in a U128.
  const U128 ma = Magnitude(a, is_signed), mb = Magnitude(b, is_signed);
  // Stays zero for a zero divisor: the service must then return and store a zero quotient.
  U128 expected = 0;
  if (mb != 0) {
    U128 q = ma / mb;
    const U128 r = ma % mb;
    // Means 2 * r >= mb, without a doubling that could pass 128 bits. 7 / 2 leaves 1 >= 1 and
    // becomes 4; 7 / 3 leaves 1 < 2 and stays 2.
    if (rounded && r >= mb - r) ++q;
    const bool negative = is_signed && (IsNegative(a) != IsNegative(b));
    // The sign comes after rounding, so halves move away from zero: -7 / 2 rounds to -4.
    expected = negative ? U128{0} - q : q;
  }

  const GuardedField dividend_before = dividend, divisor_before = divisor;
  benchmk::fields::DivideBinary(
      {dividend.bytes(), dividend_length}, {divisor.bytes(), divisor_length},
      {quotient.bytes(), quotient_length},
      {.signedness = is_signed ? Signedness::kSigned : Signedness::kUnsigned,
       .rounding = rounded ? Rounding::kRounded : Rounding::kTruncated});
  quotient.CheckGuards();
  Check(std::memcmp(&dividend, &dividend_before, sizeof dividend) == 0, "dividend changed");
  Check(std::memcmp(&divisor, &divisor_before, sizeof divisor) == 0, "divisor changed");
  // Only the quotient's own length is compared, so high bytes that do not fit are lost: 300 in one
  // byte is expected as 44.
  Check(quotient.Holds(expected), "quotient");
  return 0;
}
