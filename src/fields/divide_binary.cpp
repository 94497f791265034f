// DivideBinary: one binary value divided by another, truncated or rounded.
//
// Steps:
// 1. Magnitudes and signs of both operands; a divisor of zero gives 0.
// 2. Unsigned division of the magnitudes.
// 3. Rounding, when asked for, on the magnitudes: up when twice the
//    remainder is at least the divisor.
// 4. The quotient's sign, and its low bytes stored.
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
  if (HighLimb(divisor) == 0) {
    const LimbDivision division = DivideByLimb(dividend, LowLimb(divisor));
    return {division.quotient, division.remainder};
  }
  // A divisor of two limbs: the quotient fits one limb. Estimate it as the
  // trial quotient of Algorithm D (Knuth, The Art of Computer Programming
  // vol. 2, section 4.3.1) from the leading digits: the divisor's leading 64
  // bits and half the dividend (so that the hardware division cannot
  // overflow); the estimate is the quotient or one above it after the
  // adjustment below, and one comparison settles it.
  const int shift = std::countl_zero(HighLimb(divisor));
  const std::uint64_t leading = HighLimb(divisor << shift);
  const UInt128 half = dividend >> 1;
  std::uint64_t unused;
  const std::uint64_t estimate = DivideLimb(HighLimb(half), LowLimb(half), leading, unused);
  UInt128 quotient = (UInt128{estimate} << shift) >> 63;
  if (quotient != 0) --quotient;
  UInt128 remainder = dividend - quotient * divisor;
  if (remainder >= divisor) {
    ++quotient;
    remainder -= divisor;
  }
  return {quotient, remainder};
}

// Steps 3 and 4: rounding on magnitudes (twice the remainder at least the
// divisor), the sign, and the low bytes of the quotient.
void StoreQuotient(Byte* quotient, std::size_t quotient_length, Division division, UInt128 divisor,
                   bool negative, Rounding rounding) {
  if (rounding == Rounding::kRounded && division.remainder >= divisor - division.remainder) {
    ++division.quotient;
  }
  StoreLittle(quotient, quotient_length, ApplySign(division.quotient, negative));
}

void DivideAnyShape(const Byte* dividend, std::size_t dividend_length, const Byte* divisor,
                    std::size_t divisor_length, Byte* quotient, std::size_t quotient_length,
                    bool is_signed, Rounding rounding) {
  if (!IsFieldLength(dividend_length) || !IsFieldLength(divisor_length) ||
      !IsFieldLength(quotient_length)) {
    return;
  }
  // 1. Magnitudes and signs.
  const SignAndMagnitude a = LoadSignAndMagnitude(dividend, dividend_length, is_signed);
  const SignAndMagnitude b = LoadSignAndMagnitude(divisor, divisor_length, is_signed);
  if (b.magnitude == 0) {
    StoreLittle(quotient, quotient_length, 0);
    return;
  }
  // 2. Unsigned division; steps 3 and 4 in StoreQuotient.
  StoreQuotient(quotient, quotient_length, DivideMagnitudes(a.magnitude, b.magnitude), b.magnitude,
                a.negative != b.negative, rounding);
}

}  // namespace

void DivideBinary(std::span<const Byte> dividend, std::span<const Byte> divisor,
                  std::span<Byte> quotient, DivideOptions options) {
  assert(IsFieldLength(dividend.size()) && IsFieldLength(divisor.size()) &&
         IsFieldLength(quotient.size()) && "DivideBinary: lengths 1 to 16");
  DivideAnyShape(dividend.data(), dividend.size(), divisor.data(), divisor.size(), quotient.data(),
                 quotient.size(), options.signedness == Signedness::kSigned, options.rounding);
}

}  // namespace benchmk::fields
