// The rules of the binary services, each written once for both widths they
// compute in.
//
// Contract:
// - Every function here is a template on Int, the width of the computation
//   (ServiceWidth, wide_integer.h): one limb (std::uint64_t), for fields of
//   up to 8 bytes, or UInt128, for fields of up to 16. Where a rule needs a
//   different operation in the wider width (a division of 128 bits goes
//   through DivideLimb, never an operator), the choice is made here, beside
//   the limb's, by the width alone.
// - Both faces of the services call these and nothing else for their
//   numbers: the general services (move_binary.cpp, move_rounded.cpp,
//   divide_binary.cpp) in UInt128, at run-time lengths; the calls on fixed
//   lengths (field_shapes.h) in the width their lengths choose, at lengths
//   known at compile time, where every test of a length folds away.
// - The Move... and Divide... functions are whole services on fields that
//   fit the width, minus what a face adds on entry (the working stack, the
//   accepted ranges): they read the operands, compute and store the result.
//   Their preconditions are asserted; the faces make sure of them, and the
//   calls on fixed lengths hand a call outside a width's range to the
//   general service.
// - Nothing allocates, and nothing can fault: every division is by a
//   divisor known to be nonzero.
#pragma once

#include <algorithm>
#include <cassert>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <type_traits>

#include "fields/binary_access.h"
#include "fields/numeric_moves.h"
#include "fields/powers_of_ten.h"
#include "fields/representations.h"
#include "fields/wide_integer.h"

namespace benchmk::fields {

// The largest decimal shift of a value of the width modulo 2^width: the
// limb's powers end at 10^19, the wider table at 10^57.
template <ServiceWidth Int>
inline constexpr int kMaxShiftIn = std::same_as<Int, std::uint64_t> ? kLimbDigits : kMaxShift;

// value * 10^shift modulo 2^width: for a value of the field's two's
// complement extended to the width, its low bytes are those of the product,
// signed or not.
template <ServiceWidth Int>
[[gnu::always_inline]] inline Int TimesPowerOfTen(Int value, int shift) {
  assert(shift >= 0 && shift <= kMaxShiftIn<Int>);
  if constexpr (std::same_as<Int, std::uint64_t>) {
    return value * PowerOfTen(shift);
  } else {
    return value * PowerOfTenModulo128(shift);
  }
}

// A 16-byte magnitude times 10^shift, exactly in 24 bytes, 10^19 at a time;
// `fits` turns false when the product does not fit them.
inline UInt192 ShiftedExactly(UInt128 magnitude, int shift, bool& fits) {
  UInt192 shifted = UInt192::From(magnitude);
  fits = true;
  for (int left = shift; left > 0; left -= kLimbDigits) {
    if (shifted.MultiplyBy(PowerOfTen(std::min(left, kLimbDigits))) != 0) fits = false;
  }
  return shifted;
}

// magnitude mod 10^limit, limit 1 to 38. In 32 or 64 bits every limit from
// 10^limit above the type's largest value on keeps all of it; in 24 bytes
// the result is below 10^38 < 2^128.
template <typename Magnitude>
requires std::same_as<Magnitude, std::uint32_t> || std::same_as<Magnitude, std::uint64_t> ||
    std::same_as<Magnitude, UInt192>
[[gnu::always_inline]] inline auto KeepDigits(Magnitude magnitude, int limit) {
  assert(limit >= 1 && limit <= kMaxDigitLimit);
  if constexpr (std::same_as<Magnitude, UInt192>) {
    if (limit <= kLimbDigits) return UInt128{magnitude.DivideBy(PowerOfTen(limit))};
    // The low 19 digits, then the next limit - 19 digits of what is above them.
    const std::uint64_t low_digits = magnitude.DivideBy(PowerOfTen(kLimbDigits));
    const std::uint64_t high_digits = magnitude.DivideBy(PowerOfTen(limit - kLimbDigits));
    return MultiplyLimbs(high_digits, PowerOfTen(kLimbDigits)) + low_digits;
  } else {
    constexpr int kAllKept = std::numeric_limits<Magnitude>::digits10 + 1;
    if (limit >= kAllKept) return magnitude;
    return static_cast<Magnitude>(magnitude % static_cast<Magnitude>(PowerOfTen(limit)));
  }
}

// A quotient of the width by one limb, and its remainder.
template <ServiceWidth Int>
struct ByLimb {
  Int quotient;
  std::uint64_t remainder;
};
template <ServiceWidth Int>
[[gnu::always_inline]] inline ByLimb<Int> DivideInWidth(Int dividend, std::uint64_t divisor) {
  assert(divisor != 0);
  if constexpr (std::same_as<Int, std::uint64_t>) {
    return {dividend / divisor, dividend % divisor};
  } else {
    const LimbDivision division = DivideByLimb(dividend, divisor);
    return {division.quotient, division.remainder};
  }
}

// magnitude / 10^dropped, rounded half away from zero (up when the first
// dropped digit is 5 or more), dropped 0 to 38. In a limb, more than 19
// places leave nothing: every limb is below half of 10^20. In UInt128 the
// magnitude is that of a signed field, at most 2^127.
template <ServiceWidth Int>
[[gnu::always_inline]] inline Int RoundedQuotient(Int magnitude, int dropped) {
  assert(dropped >= 0 && dropped <= kMaxDroppedPlaces);
  if (dropped == 0) return magnitude;
  ByLimb<Int> division;
  if constexpr (std::same_as<Int, std::uint64_t>) {
    if (dropped > kLimbDigits) return 0;
    division = DivideInWidth(magnitude, PowerOfTen(dropped));
  } else if (dropped >= kLimbDigits) {
    assert(magnitude <= UInt128{1} << 127);
    // 19 places or more: the magnitude's high limb is below 2^63 < 10^19,
    // so 10^19 divides it in one limb division, its quotient a limb. When
    // more places go, the rest go from that quotient, rounding: only the
    // first dropped digit decides, and it lies in the second step.
    const std::uint64_t truncated = DivideLimb(HighLimb(magnitude), LowLimb(magnitude),
                                               PowerOfTen(kLimbDigits), division.remainder);
    if (dropped > kLimbDigits) return UInt128{RoundedQuotient(truncated, dropped - kLimbDigits)};
    division.quotient = truncated;
  } else {
    division = DivideInWidth(magnitude, PowerOfTen(dropped));
  }
  // Up when the remainder is at least half of 10^dropped.
  return division.quotient + (division.remainder >= HalfPowerOfTen(dropped) ? 1u : 0u);
}

// Quotient and remainder of two magnitudes of the width. Requires divisor != 0.
template <ServiceWidth Int>
struct Division {
  Int quotient;
  Int remainder;
};
template <ServiceWidth Int>
[[gnu::always_inline]] inline Division<Int> DivideMagnitudes(Int dividend, Int divisor) {
  assert(divisor != 0);
  if constexpr (std::same_as<Int, std::uint64_t>) {
    return {dividend / divisor, dividend % divisor};
  } else {
    const WideDivision division = DivideWide(dividend, divisor);
    return {division.quotient, division.remainder};
  }
}

// MoveBinary without a digit limit: only the destination's bytes of the
// result count, and those are the low bytes of the source's two's complement
// value times 10^shift, signed or not. Both fields fit the width.
template <ServiceWidth Int>
[[gnu::always_inline]] inline void MoveWithoutLimit(const Byte* source, std::size_t source_length,
                                                    Byte* destination,
                                                    std::size_t destination_length, bool is_signed,
                                                    int shift) {
  const Int value = LoadExtended<Int>(source, source_length, is_signed);
  StoreLittle<Int>(destination, destination_length, TimesPowerOfTen(value, shift));
}

// MoveBinary with a digit limit (1 to 38): 1. sign and magnitude of the
// source; 2. the shift, exactly, in `Magnitude`; 3. the limit, after the
// shift; 4. the sign, and the destination's low bytes stored. Both fields
// fit the width Int. `Magnitude` is UInt192, which holds every accepted
// shift, or, with no shift, a type of 32 or 64 bits that holds the source's
// magnitude.
template <ServiceWidth Int, typename Magnitude>
[[gnu::always_inline]] inline void MoveWithLimit(const Byte* source, std::size_t source_length,
                                                 Byte* destination, std::size_t destination_length,
                                                 bool is_signed, int shift, int digit_limit) {
  // 1. Sign and magnitude of the source.
  const SignAndMagnitude<Int> value = LoadSignAndMagnitude<Int>(source, source_length, is_signed);
  // 2. The shift, exact.
  Magnitude shifted;
  if constexpr (std::same_as<Magnitude, UInt192>) {
    bool fits;
    shifted = ShiftedExactly(value.magnitude, shift, fits);
  } else {
    assert(shift == 0 && source_length <= sizeof(Magnitude));
    shifted = static_cast<Magnitude>(value.magnitude);
  }
  // 3. The digit limit, after the shift.
  const Int kept = static_cast<Int>(KeepDigits(shifted, digit_limit));
  // 4. The sign, and the destination's low bytes stored.
  StoreLittle<Int>(destination, destination_length, ApplySign(kept, value.negative));
}

// MoveRounded: 2. sign and magnitude of the (signed) source; 3. and 4. its
// division by 10^dropped, rounded half away from zero; 5. the sign, and the
// destination's low bytes stored. Both fields fit the width.
template <ServiceWidth Int>
[[gnu::always_inline]] inline void MoveRoundedIn(const Byte* source, std::size_t source_length,
                                                 Byte* destination, std::size_t destination_length,
                                                 int dropped_places) {
  const SignAndMagnitude<Int> value = LoadSignAndMagnitude<Int>(source, source_length, true);
  const Int quotient = RoundedQuotient(value.magnitude, dropped_places);
  StoreLittle<Int>(destination, destination_length, ApplySign(quotient, value.negative));
}

// DivideBinary: 1. magnitudes and signs of both operands, a divisor of zero
// giving 0; 2. unsigned division of the magnitudes; 3. rounding, when asked
// for, on the magnitudes: up when twice the remainder is at least the
// divisor; 4. the quotient's sign, and its low bytes stored. All three
// fields fit the width.
template <ServiceWidth Int>
[[gnu::always_inline]] inline void DivideIn(const Byte* dividend, std::size_t dividend_length,
                                            const Byte* divisor, std::size_t divisor_length,
                                            Byte* quotient, std::size_t quotient_length,
                                            bool is_signed, Rounding rounding) {
  // 1. Magnitudes and signs.
  const SignAndMagnitude<Int> a = LoadSignAndMagnitude<Int>(dividend, dividend_length, is_signed);
  const SignAndMagnitude<Int> b = LoadSignAndMagnitude<Int>(divisor, divisor_length, is_signed);
  Int result{0};
  if (b.magnitude != 0) {
    // 2. Unsigned division.
    Division<Int> division = DivideMagnitudes(a.magnitude, b.magnitude);
    // 3. Rounding on magnitudes (twice the remainder at least the divisor).
    if (rounding == Rounding::kRounded && division.remainder >= b.magnitude - division.remainder) {
      ++division.quotient;
    }
    result = ApplySign(division.quotient, a.negative != b.negative);
  }
  // 4. The quotient's low bytes.
  StoreLittle<Int>(quotient, quotient_length, result);
}

}  // namespace benchmk::fields
