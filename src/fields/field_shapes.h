// The field services on fields whose lengths are known at compile time.
//
// Each call here takes fixed-length spans (or the fields themselves) and
// gives exactly the result of the general service (numeric_moves.h,
// decimal_arithmetic.h) for the same bytes and options. Where the lengths
// allow a shorter way, it is chosen here, at compile time, from the lengths
// alone; the options then pick it at run time, which costs nothing when they
// are constants at the call, as they usually are. Every call here is
// inlined into its caller, whatever the compiler's own judgement and without
// link-time optimisation. Every other call goes to the general service. The ways:
// - a binary field of up to 8 bytes is loaded as one 64-bit integer, and a
//   destination of up to 8 bytes stored from one;
// - MoveBinary without a digit limit and with a shift of at most 19 places
//   is one multiplication (by 10^shift modulo the destination's width); with
//   a limit of at most 19 digits and no shift it is one remainder;
// - MoveRounded from up to 8 bytes, or from 16 bytes dropping 19 places (the
//   magnitude's high limb is then below 10^19), is one division;
// - DivideBinary of fields of up to 8 bytes is one 64-bit division;
// - AddPacked into a destination of up to 8 bytes is done in one 64-bit
//   integer, its masks fitted to the destination's digits.
// The accepted ranges are the general services', asserted there; every way
// here is taken only for options inside them.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>

#include "console/run/stack_check.h"
#include "fields/binary_access.h"
#include "fields/decimal_arithmetic.h"
#include "fields/numeric_moves.h"
#include "fields/packed_access.h"
#include "fields/packed_digits.h"
#include "fields/powers_of_ten.h"
#include "fields/representations.h"
#include "fields/wide_integer.h"

namespace benchmk::fields {

// The bytes of a field of Length bytes, read or written.
template <std::size_t Length>
using FixedSource = std::span<const Byte, Length>;
template <std::size_t Length>
using FixedTarget = std::span<Byte, Length>;

// Whether fields of this length fit one 64-bit integer.
inline constexpr bool FitsLimb(std::size_t length) { return length <= 8; }

// A binary field of up to 8 bytes as sign and magnitude in 64 bits (the
// magnitude of the most negative value, 2^63, still fits).
struct LimbSignAndMagnitude {
  std::uint64_t magnitude;
  bool negative;
};
template <std::size_t Length>
[[gnu::always_inline]] inline LimbSignAndMagnitude LoadLimbSignAndMagnitude(
    FixedSource<Length> field, bool is_signed) {
  static_assert(IsFieldLength(Length) && FitsLimb(Length));
  const std::uint64_t raw = LoadLittleUpTo8(field.data(), Length);
  if (!is_signed) return {raw, false};
  const std::uint64_t value = SignExtend(raw, Length);
  const bool negative = static_cast<std::int64_t>(value) < 0;
  return {ApplySign(value, negative), negative};
}

template <std::size_t SourceLength, std::size_t DestinationLength>
[[gnu::always_inline]] inline void MoveBinary(FixedSource<SourceLength> source,
                                              FixedTarget<DestinationLength> destination,
                                              MoveOptions options = {}) {
  static_assert(IsFieldLength(SourceLength) && IsFieldLength(DestinationLength));
  const bool is_signed = options.signedness == Signedness::kSigned;
  if constexpr (FitsLimb(SourceLength)) {
    // Without a limit, only the destination's bytes of the product count:
    // the low bytes of the source's two's complement value times 10^shift.
    if (options.digit_limit == 0 && options.shift >= 0 && options.shift <= kLimbDigits) {
      const std::uint64_t raw = LoadLittleUpTo8(source.data(), SourceLength);
      const std::uint64_t value = is_signed ? SignExtend(raw, SourceLength) : raw;
      const std::uint64_t factor = PowerOfTen(options.shift);
      if constexpr (FitsLimb(DestinationLength)) {
        StoreLittleUpTo8(destination.data(), DestinationLength, value * factor);
      } else {
        const UInt128 extended =
            is_signed ? static_cast<UInt128>(Int128{static_cast<std::int64_t>(value)})
                      : UInt128{value};
        StoreLittle(destination.data(), DestinationLength, extended * factor);
      }
      return;
    }
    if constexpr (FitsLimb(DestinationLength)) {
      // A limit alone: the magnitude's last digits, with its sign.
      if (options.shift == 0 && options.digit_limit >= 1 && options.digit_limit <= kLimbDigits) {
        const LimbSignAndMagnitude value = LoadLimbSignAndMagnitude(source, is_signed);
        std::uint64_t kept;
        if constexpr (SourceLength <= 4) {
          // The magnitude fits 32 bits, and is all kept from 10 digits on.
          constexpr int kWordDigits = 9;
          const auto magnitude = static_cast<std::uint32_t>(value.magnitude);
          kept = options.digit_limit > kWordDigits
                     ? magnitude
                     : magnitude % static_cast<std::uint32_t>(PowerOfTen(options.digit_limit));
        } else {
          kept = value.magnitude % PowerOfTen(options.digit_limit);
        }
        StoreLittleUpTo8(destination.data(), DestinationLength, ApplySign(kept, value.negative));
        return;
      }
    }
  }
  MoveBinary(std::span<const Byte>(source), std::span<Byte>(destination), options);
}

template <std::size_t SourceLength, std::size_t DestinationLength>
[[gnu::always_inline]] inline void MoveRounded(FixedSource<SourceLength> source,
                                               FixedTarget<DestinationLength> destination,
                                               RoundOptions options) {
  static_assert(IsFieldLength(SourceLength) && IsFieldLength(DestinationLength));
  const int dropped = options.dropped_places;
  if constexpr (FitsLimb(DestinationLength) && (FitsLimb(SourceLength) || SourceLength == 16)) {
    console::StackCheck(kMoveRoundedWorkingStack);
    std::uint64_t quotient;
    bool negative;
    if constexpr (FitsLimb(SourceLength)) {
      if (dropped < 0 || dropped > kLimbDigits) {
        return MoveRounded(std::span<const Byte>(source), std::span<Byte>(destination), options);
      }
      const LimbSignAndMagnitude value = LoadLimbSignAndMagnitude(source, true);
      negative = value.negative;
      quotient = value.magnitude;
      if (dropped > 0) {
        const std::uint64_t remainder = quotient % PowerOfTen(dropped);
        quotient = quotient / PowerOfTen(dropped) + (remainder >= HalfPowerOfTen(dropped) ? 1 : 0);
      }
    } else {
      if (dropped != kLimbDigits) {
        return MoveRounded(std::span<const Byte>(source), std::span<Byte>(destination), options);
      }
      // The magnitude is at most 2^127, its high limb below 10^19: one
      // division by 10^19, whose quotient fits a limb.
      const SignAndMagnitude value = LoadSignAndMagnitude(source.data(), SourceLength, true);
      negative = value.negative;
      std::uint64_t remainder;
      quotient = DivideLimb(HighLimb(value.magnitude), LowLimb(value.magnitude),
                            PowerOfTen(kLimbDigits), remainder);
      if (remainder >= HalfPowerOfTen(kLimbDigits)) ++quotient;
    }
    StoreLittleUpTo8(destination.data(), DestinationLength, ApplySign(quotient, negative));
  } else {
    MoveRounded(std::span<const Byte>(source), std::span<Byte>(destination), options);
  }
}

template <std::size_t DividendLength, std::size_t DivisorLength, std::size_t QuotientLength>
[[gnu::always_inline]] inline void DivideBinary(FixedSource<DividendLength> dividend,
                                                FixedSource<DivisorLength> divisor,
                                                FixedTarget<QuotientLength> quotient,
                                                DivideOptions options = {}) {
  static_assert(IsFieldLength(DividendLength) && IsFieldLength(DivisorLength) &&
                IsFieldLength(QuotientLength));
  if constexpr (FitsLimb(DividendLength) && FitsLimb(DivisorLength) && FitsLimb(QuotientLength)) {
    const bool is_signed = options.signedness == Signedness::kSigned;
    const LimbSignAndMagnitude a = LoadLimbSignAndMagnitude(dividend, is_signed);
    const LimbSignAndMagnitude b = LoadLimbSignAndMagnitude(divisor, is_signed);
    std::uint64_t result = 0;
    if (b.magnitude != 0) {
      result = a.magnitude / b.magnitude;
      if (options.rounding == Rounding::kRounded) {
        const std::uint64_t remainder = a.magnitude % b.magnitude;
        if (remainder >= b.magnitude - remainder) ++result;
      }
      result = ApplySign(result, a.negative != b.negative);
    }
    StoreLittleUpTo8(quotient.data(), QuotientLength, result);
  } else {
    DivideBinary(std::span<const Byte>(dividend), std::span<const Byte>(divisor),
                 std::span<Byte>(quotient), options);
  }
}

template <std::size_t SourceLength, std::size_t DestinationLength>
[[gnu::always_inline]] inline void AddPacked(FixedSource<SourceLength> source,
                                             FixedTarget<DestinationLength> destination) {
  static_assert(IsFieldLength(SourceLength) && IsFieldLength(DestinationLength));
  if constexpr (FitsLimb(DestinationLength)) {
    // Only as many of the source's last digits as the destination has.
    constexpr std::size_t kUsed = std::min(SourceLength, DestinationLength);
    constexpr auto kDigits = static_cast<unsigned>(2 * DestinationLength - 1);
    const std::uint64_t source_value = LoadBigUpTo8(source.data() + (SourceLength - kUsed), kUsed);
    const std::uint64_t destination_value = LoadBigUpTo8(destination.data(), DestinationLength);
    if (HoldInvalidDigit<std::uint64_t, kDigits>(source_value, destination_value)) [[unlikely]] {
      // Digits A to F: the general service's digit-by-digit path, as the
      // call's last step, so that the straight path keeps nothing for it.
      return AddPacked(std::span<const Byte>(source), std::span<Byte>(destination));
    }
    StoreBigUpTo8(destination.data(), DestinationLength,
                  AddValidFields<std::uint64_t, kDigits>(source_value, destination_value));
  } else {
    AddPacked(std::span<const Byte>(source), std::span<Byte>(destination));
  }
}

// The same calls on the fields themselves.
template <std::size_t SourceLength, std::size_t DestinationLength>
[[gnu::always_inline]] inline void MoveBinary(const BinaryField<SourceLength>& source,
                                              BinaryField<DestinationLength>& destination,
                                              MoveOptions options = {}) {
  MoveBinary(FixedSource<SourceLength>(source.bytes),
             FixedTarget<DestinationLength>(destination.bytes), options);
}
template <std::size_t SourceLength, std::size_t DestinationLength>
[[gnu::always_inline]] inline void MoveRounded(const BinaryField<SourceLength>& source,
                                               BinaryField<DestinationLength>& destination,
                                               RoundOptions options) {
  MoveRounded(FixedSource<SourceLength>(source.bytes),
              FixedTarget<DestinationLength>(destination.bytes), options);
}
template <std::size_t DividendLength, std::size_t DivisorLength, std::size_t QuotientLength>
[[gnu::always_inline]] inline void DivideBinary(const BinaryField<DividendLength>& dividend,
                                                const BinaryField<DivisorLength>& divisor,
                                                BinaryField<QuotientLength>& quotient,
                                                DivideOptions options = {}) {
  DivideBinary(FixedSource<DividendLength>(dividend.bytes),
               FixedSource<DivisorLength>(divisor.bytes),
               FixedTarget<QuotientLength>(quotient.bytes), options);
}
template <std::size_t SourceLength, std::size_t DestinationLength>
[[gnu::always_inline]] inline void AddPacked(const PackedDecimal<SourceLength>& source,
                                             PackedDecimal<DestinationLength>& destination) {
  AddPacked(FixedSource<SourceLength>(source.bytes),
            FixedTarget<DestinationLength>(destination.bytes));
}
[[gnu::always_inline]] inline void SquareRoot(const BinaryField<kRootFieldLength>& operand,
                                              BinaryField<kRootFieldLength>& result) {
  SquareRoot(FixedSource<kRootFieldLength>(operand.bytes),
             FixedTarget<kRootFieldLength>(result.bytes));
}

}  // namespace benchmk::fields
