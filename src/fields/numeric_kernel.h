// The rules of the binary services, each written once for both widths they
// compute in.
//
// Contract:
// - Every function here is a template on Int, the width of the computation
//   (ServiceWidth, service_terms.h): one limb (std::uint64_t), for fields of
//   up to 8 bytes, or UInt128, for fields of up to 16. Where a rule needs a
//   different operation in the wider width (a division of 128 bits goes
//   through Divide, never an operator), the choice is made here, beside
//   the limb's, by the width alone.
// - Both faces of the services call these and nothing else for their
//   numbers: the general services (move_binary.cpp, move_rounded.cpp,
//   divide_binary.cpp) in UInt128, at run-time lengths; the calls on fixed
//   lengths (field_shapes.h) in the width their lengths choose, at lengths
//   known at compile time, where every test of a length folds away.
// - The Move... and Divide... functions are the services' steps on fields
//   that fit the width, numbered beside the code that does them: they read
//   the operands, compute and store the result. What a face adds is the
//   check of the accepted ranges. Their preconditions are asserted; the faces
//   make sure of them, and the calls on fixed lengths hand a call outside a
//   width's range to the general service.
// - Nothing allocates, and nothing can fault: every division is by a
//   divisor known to be nonzero.
#pragma once

#include <algorithm>
#include <cassert>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>

#include "console/run/stack_check.h"
#include "fields/binary_access.h"
#include "fields/powers_of_ten.h"
#include "fields/representations.h"
#include "fields/service_terms.h"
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
// nothing when the product does not fit them.
inline std::optional<UInt192> ShiftedExactly(UInt128 magnitude, int shift) {
  assert(shift >= 0 && shift <= kMaxShift);
  UInt192 shifted = UInt192::From(magnitude);
  bool fits = true;
  for (int left = shift; left > 0; left -= kLimbDigits) {
    if (shifted.MultiplyBy(PowerOfTen(std::min(left, kLimbDigits))) != 0) fits = false;
  }
  if (!fits) return std::nullopt;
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

// magnitude / 10^dropped, rounded half away from zero (up when the first
// dropped digit is 5 or more), dropped 0 to 38. In a limb, more than 19
// places leave nothing: every limb is below half of 10^20. In UInt128 the
// magnitude is that of a signed field, at most 2^127.
template <ServiceWidth Int>
[[gnu::always_inline]] inline Int RoundedQuotient(Int magnitude, int dropped) {
  assert(dropped >= 0 && dropped <= kMaxDroppedPlaces);
  if (dropped == 0) return magnitude;
  Division<Int, std::uint64_t> division;
  if constexpr (std::same_as<Int, std::uint64_t>) {
    if (dropped > kLimbDigits) return 0;
    division = Divide(magnitude, PowerOfTen(dropped));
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
    division = Divide(magnitude, PowerOfTen(dropped));
  }
  // Up when the remainder is at least half of 10^dropped.
  return division.quotient + (division.remainder >= HalfPowerOfTen(dropped) ? 1u : 0u);
}

// MoveBinary without a digit limit, from a source that fits the width and
// with a shift of at most kMaxShiftIn<Int> places: only the destination's
// bytes of the result count, and those are the low bytes of the source's two's
// complement value times 10^shift modulo 2^width, signed or not, so that the
// steps below are one multiplication.
template <ServiceWidth Int>
[[gnu::always_inline]] inline void MoveWithoutLimit(const Byte* source, std::size_t source_length,
                                                    Byte* destination,
                                                    std::size_t destination_length, bool is_signed,
                                                    int shift) {
  const Int value = LoadExtended<Int>(source, source_length, is_signed);
  StoreLittle<Int>(destination, destination_length, TimesPowerOfTen(value, shift));
}

// A source's sign, and its magnitude times 10^shift, exactly.
template <typename Magnitude>
struct ShiftedSource {
  Magnitude magnitude;
  bool negative;
};

// MoveBinary's steps 1 and 2 on a source that fits the width: nothing when
// the product does not fit Magnitude. Magnitude is UInt192, which holds the
// product of every accepted call, and tells the others; or, with no shift, a
// type of 32 or 64 bits that holds the source's magnitude.
template <ServiceWidth Int, typename Magnitude>
[[gnu::always_inline]] inline std::optional<ShiftedSource<Magnitude>> ShiftSource(
    const Byte* source, std::size_t source_length, bool is_signed, int shift) {
  // 1. Sign and magnitude of the source.
  const SignAndMagnitude<Int> value = LoadSignAndMagnitude<Int>(source, source_length, is_signed);
  // 2. The shift, exact.
  if constexpr (std::same_as<Magnitude, UInt192>) {
    const std::optional<UInt192> shifted = ShiftedExactly(value.magnitude, shift);
    if (!shifted) return std::nullopt;
    return ShiftedSource<UInt192>{*shifted, value.negative};
  } else {
    assert(shift == 0 && source_length <= sizeof(Magnitude));
    return ShiftedSource<Magnitude>{static_cast<Magnitude>(value.magnitude), value.negative};
  }
}

// MoveBinary's steps 3 and 4 on a shifted source, into a destination that
// fits the width; a digit limit of 0 to 38 (0: none).
template <ServiceWidth Int, typename Magnitude>
[[gnu::always_inline]] inline void StoreShifted(ShiftedSource<Magnitude> shifted, Byte* destination,
                                                std::size_t destination_length, int digit_limit) {
  // 3. The digit limit, after the shift; without one, every bit the width
  //    holds (all that a destination can keep).
  Int kept;
  if (digit_limit == 0) {
    if constexpr (std::same_as<Magnitude, UInt192>) {
      kept = static_cast<Int>(MakeUInt128(shifted.magnitude.limb[1], shifted.magnitude.limb[0]));
    } else {
      kept = static_cast<Int>(shifted.magnitude);
    }
  } else {
    kept = static_cast<Int>(KeepDigits(shifted.magnitude, digit_limit));
  }
  // 4. The sign, and the destination's low bytes stored.
  StoreLittle<Int>(destination, destination_length, ApplySign(kept, shifted.negative));
}

// MoveBinary with a digit limit (1 to 38), steps 1 to 4, for a call known to
// be accepted. Both fields fit the width.
template <ServiceWidth Int, typename Magnitude>
[[gnu::always_inline]] inline void MoveWithLimit(const Byte* source, std::size_t source_length,
                                                 Byte* destination, std::size_t destination_length,
                                                 bool is_signed, int shift, int digit_limit) {
  assert(digit_limit >= 1 && digit_limit <= kMaxDigitLimit);
  const std::optional<ShiftedSource<Magnitude>> shifted =
      ShiftSource<Int, Magnitude>(source, source_length, is_signed, shift);
  assert(shifted.has_value());
  StoreShifted<Int>(*shifted, destination, destination_length, digit_limit);
}

// MoveRounded, 0 to 38 places dropped. Both fields fit the width.
template <ServiceWidth Int>
[[gnu::always_inline]] inline void MoveRoundedIn(const Byte* source, std::size_t source_length,
                                                 Byte* destination, std::size_t destination_length,
                                                 int dropped_places) {
  // 1. The working stack, checked on entry (inlined, so that an error names
  //    the call of the service).
  console::StackCheck(kMoveRoundedWorkingStack);
  // 2. Sign and magnitude of the (signed) source.
  const SignAndMagnitude<Int> value = LoadSignAndMagnitude<Int>(source, source_length, true);
  // 3. and 4. Its division by 10^dropped, rounded half away from zero.
  const Int quotient = RoundedQuotient(value.magnitude, dropped_places);
  // 5. The sign, and the destination's low bytes stored.
  StoreLittle<Int>(destination, destination_length, ApplySign(quotient, value.negative));
}

// DivideBinary, truncated or rounded. All three fields fit the width.
template <ServiceWidth Int>
[[gnu::always_inline]] inline void DivideIn(const Byte* dividend, std::size_t dividend_length,
                                            const Byte* divisor, std::size_t divisor_length,
                                            Byte* quotient, std::size_t quotient_length,
                                            bool is_signed, Rounding rounding) {
  // 1. Magnitudes and signs of both operands; a divisor of zero gives 0.
  const SignAndMagnitude<Int> a = LoadSignAndMagnitude<Int>(dividend, dividend_length, is_signed);
  const SignAndMagnitude<Int> b = LoadSignAndMagnitude<Int>(divisor, divisor_length, is_signed);
  Division<Int> division{0, 0};
  if (b.magnitude != 0) {
    // 2. Unsigned division of the magnitudes.
    division = Divide(a.magnitude, b.magnitude);
    // 3. Rounding, when asked for, on the magnitudes: up when twice the
    //    remainder is at least the divisor.
    if (rounding == Rounding::kRounded && division.remainder >= b.magnitude - division.remainder) {
      ++division.quotient;
    }
  }
  // 4. The quotient's sign, negative when exactly one operand is, and its
  //    low bytes stored.
  StoreLittle<Int>(quotient, quotient_length,
                   ApplySign(division.quotient, a.negative != b.negative));
}

}  // namespace benchmk::fields
