// MoveBinary: binary field to binary field with a decimal shift and a digit limit.
//
// Steps:
// 1. Sign and magnitude of the source.
// 2. The shift, exact in 24 bytes.
// 3. The digit limit, after the shift.
// 4. The sign, and the destination's low bytes stored.
// Without a digit limit, steps 1 to 4 are one multiplication modulo 2^128.
#include <algorithm>
#include <cassert>

#include "fields/binary_access.h"
#include "fields/numeric_moves.h"
#include "fields/powers_of_ten.h"
#include "fields/wide_integer.h"

namespace benchmk::fields {

namespace {

static_assert(kMaxShift == kLargestPowerOfTen);

// The magnitude shifted: multiplied by 10^19 at a time; `fits` turns false
// when the product does not fit 24 bytes.
UInt192 Shifted(UInt128 magnitude, int shift, bool& fits) {
  UInt192 shifted = UInt192::From(magnitude);
  fits = true;
  for (int left = shift; left > 0; left -= kLimbDigits) {
    if (shifted.MultiplyAdd(PowerOfTen(std::min(left, kLimbDigits))) != 0) fits = false;
  }
  return shifted;
}

bool IsAccepted(const Byte* source, std::size_t source_length, std::size_t destination_length,
                bool is_signed, int shift, int digit_limit) {
  if (!IsFieldLength(source_length) || !IsFieldLength(destination_length) || shift < 0 ||
      shift > kMaxShift || digit_limit < 0 || digit_limit > kMaxDigitLimit) {
    return false;
  }
  bool fits;
  Shifted(LoadSignAndMagnitude(source, source_length, is_signed).magnitude, shift, fits);
  return fits;
}

// magnitude mod 10^limit, limit 1 to 38; the result is below 10^38 < 2^128.
UInt128 KeepDigits(UInt192 magnitude, int limit) {
  if (limit <= kLimbDigits) return magnitude.DivideBy(PowerOfTen(limit));
  // The low 19 digits, then the next limit - 19 digits of what is above them.
  const std::uint64_t low_digits = magnitude.DivideBy(PowerOfTen(kLimbDigits));
  const std::uint64_t high_digits = magnitude.DivideBy(PowerOfTen(limit - kLimbDigits));
  return MultiplyLimbs(high_digits, PowerOfTen(kLimbDigits)) + low_digits;
}

void MoveAnyShape(const Byte* source, std::size_t source_length, Byte* destination,
                  std::size_t destination_length, bool is_signed, int shift, int digit_limit) {
  if (!IsAccepted(source, source_length, destination_length, is_signed, shift, digit_limit)) {
    return;
  }
  if (digit_limit == 0) {
    const UInt128 value = LoadExtended(source, source_length, is_signed);
    // Only the destination's bytes of the result count, and those are the low
    // bytes of the source's two's complement value times 10^shift, signed or
    // not: one multiplication modulo 2^128.
    StoreLittle(destination, destination_length, value * PowerOfTenModulo128(shift));
    return;
  }
  // 1. Sign and magnitude of the source.
  const SignAndMagnitude value = LoadSignAndMagnitude(source, source_length, is_signed);
  // 2. The shift, exact in 24 bytes.
  bool fits;
  const UInt192 shifted = Shifted(value.magnitude, shift, fits);
  // 3. The digit limit, after the shift.
  const UInt128 kept = KeepDigits(shifted, digit_limit);
  // 4. The sign, and the destination's low bytes stored.
  StoreLittle(destination, destination_length, ApplySign(kept, value.negative));
}

}  // namespace

void MoveBinary(std::span<const Byte> source, std::span<Byte> destination, MoveOptions options) {
  const bool is_signed = options.signedness == Signedness::kSigned;
  assert(IsAccepted(source.data(), source.size(), destination.size(), is_signed, options.shift,
                    options.digit_limit) &&
         "MoveBinary: lengths 1 to 16, shift 0 to 57 with the product in 24 bytes, "
         "digit limit 0 to 38");
  MoveAnyShape(source.data(), source.size(), destination.data(), destination.size(), is_signed,
               options.shift, options.digit_limit);
}

}  // namespace benchmk::fields
