// DivideBinary: one binary value divided by another, truncated or rounded.
#include <bit>
#include <cassert>

#include "fields/binary_access.h"
#include "fields/decimal_arithmetic.h"
#include "fields/wide_integer.h"

namespace benchmk::fields {

namespace {

struct Division {
  UInt128 quotient;
  UInt128 remainder;
};

// Unsigned 128-by-128-bit division without the compiler's library routine.
// Requires divisor != 0.
Division DivideMagnitudes(UInt128 dividend, UInt128 divisor) {
  assert(divisor != 0);
  if (HighWord(divisor) == 0) {
    const WordDivision division = DivideByWord(dividend, LowWord(divisor));
    return {division.quotient, division.remainder};
  }
  // A divisor of two words: the quotient fits one word. Estimate it from the
  // divisor's leading 64 bits and half the dividend (so that the hardware
  // division cannot overflow); the estimate is the quotient or one above it
  // after the adjustment below, and one comparison settles it.
  const int shift = std::countl_zero(HighWord(divisor));
  const std::uint64_t leading = HighWord(divisor << shift);
  const UInt128 half = dividend >> 1;
  std::uint64_t unused;
  const std::uint64_t estimate = DivideWord(HighWord(half), LowWord(half), leading, unused);
  UInt128 quotient = (UInt128{estimate} << shift) >> 63;
  if (quotient != 0) --quotient;
  UInt128 remainder = dividend - quotient * divisor;
  if (remainder >= divisor) {
    ++quotient;
    remainder -= divisor;
  }
  return {quotient, remainder};
}

constexpr bool IsAcceptedLength(std::size_t length) { return length >= 1 && length <= 16; }

}  // namespace

void DivideBinary(const Byte* dividend, std::size_t dividend_length, const Byte* divisor,
                  std::size_t divisor_length, Byte* quotient, std::size_t quotient_length,
                  Signedness signedness, Rounding rounding) {
  const bool is_signed = signedness == Signedness::kSigned;
  // The system's own shape (a scaled table element by another): one word division.
  if (dividend_length == 8 && divisor_length == 4 && quotient_length == 4 && !is_signed &&
      rounding == Rounding::kTruncated) {
    const std::uint32_t by = Load32(divisor);
    Store32(quotient, by == 0 ? 0 : static_cast<std::uint32_t>(Load64(dividend) / by));
    return;
  }
  const bool accepted = IsAcceptedLength(dividend_length) && IsAcceptedLength(divisor_length) &&
                        IsAcceptedLength(quotient_length);
  assert(accepted && "DivideBinary: lengths 1 to 16");
  if (!accepted) return;

  // 1. Magnitudes and signs.
  const SignAndMagnitude a = LoadSignAndMagnitude(dividend, dividend_length, is_signed);
  const SignAndMagnitude b = LoadSignAndMagnitude(divisor, divisor_length, is_signed);
  if (b.magnitude == 0) {
    StoreLittle(quotient, quotient_length, 0);
    return;
  }
  // 2. Unsigned division.
  Division division = DivideMagnitudes(a.magnitude, b.magnitude);
  // 3. Rounding on magnitudes: twice the remainder at least the divisor.
  if (rounding == Rounding::kRounded && division.remainder >= b.magnitude - division.remainder) {
    ++division.quotient;
  }
  // 4. Sign and store the low bytes.
  StoreLittle(quotient, quotient_length, ApplySign(division.quotient, a.negative != b.negative));
}

}  // namespace benchmk::fields
