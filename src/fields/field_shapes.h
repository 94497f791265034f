// The field services on fields whose lengths are known at compile time.
//
// Each call here takes fixed-length spans (or the fields themselves) and
// gives exactly the result of the general service (numeric_moves.h,
// decimal_arithmetic.h) for the same bytes and options: both compute with
// the same rules (numeric_kernel.h, packed_digits.h), and this face holds
// none of its own. What it adds is the choice of the width, from the lengths
// alone, at compile time: one 64-bit limb when every field of the call fits
// one, else 128 bits. The options then pick the way at run time, which
// costs nothing when they are constants at the call, as they usually are.
// Every call here is inlined into its caller, whatever the compiler's own
// judgement and without link-time optimisation. The calls computed here:
// - MoveBinary from a source of up to 8 bytes without a digit limit and with
//   a shift of at most 19 places, into any destination; with a limit and no
//   shift, between fields of up to 8 bytes (the remainder in 32 bits for a
//   source of up to 4 bytes);
// - MoveRounded into a destination of up to 8 bytes;
// - DivideBinary of fields of up to 8 bytes;
// - AddPacked into a destination of up to 8 bytes, its masks fitted to the
//   destination's digits.
// Every other call goes to the general service. The accepted ranges are the
// general services', asserted there; every way here is taken only for
// options inside them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <type_traits>

#include "fields/decimal_arithmetic.h"
#include "fields/numeric_kernel.h"
#include "fields/numeric_moves.h"
#include "fields/packed_access.h"
#include "fields/packed_digits.h"
#include "fields/powers_of_ten.h"
#include "fields/representations.h"
#include "fields/service_terms.h"
#include "fields/wide_integer.h"

namespace benchmk::fields {

// The bytes of a field of Length bytes, read or written.
template <std::size_t Length>
using FixedSource = std::span<const Byte, Length>;
template <std::size_t Length>
using FixedDestination = std::span<Byte, Length>;

// The width a call computes in, from its fields' lengths: one limb when
// every field fits one, else 128 bits.
template <std::size_t... Lengths>
using WidthFor = std::conditional_t<(FitsLimb(Lengths) && ...), std::uint64_t, UInt128>;

template <std::size_t SourceLength, std::size_t DestinationLength>
[[gnu::always_inline]] inline void MoveBinary(FixedSource<SourceLength> source,
                                              FixedDestination<DestinationLength> destination,
                                              MoveOptions options = {}) {
  static_assert(IsFieldLength(SourceLength) && IsFieldLength(DestinationLength));
  const bool is_signed = options.signedness == Signedness::kSigned;
  if constexpr (FitsLimb(SourceLength)) {
    // Without a limit: any destination, and every shift that a limb's powers
    // hold, for which a source of one limb always gives an accepted product.
    if (options.digit_limit == 0 && options.shift >= 0 && options.shift <= kLimbDigits) {
      using Width = WidthFor<SourceLength, DestinationLength>;
      MoveWithoutLimit<Width>(source.data(), SourceLength, destination.data(), DestinationLength,
                              is_signed, options.shift);
      return;
    }
    // A limit without a shift: the remainder is taken in 32 bits when the
    // source's magnitude fits them (a source of up to 4 bytes), else in the limb.
    if constexpr (FitsLimb(DestinationLength)) {
      if (options.shift == 0 && options.digit_limit >= 1 && options.digit_limit <= kMaxDigitLimit) {
        using Magnitude = std::conditional_t<SourceLength <= 4, std::uint32_t, std::uint64_t>;
        MoveWithLimit<std::uint64_t, Magnitude>(source.data(), SourceLength, destination.data(),
                                                DestinationLength, is_signed, 0,
                                                options.digit_limit);
        return;
      }
    }
  }
  MoveBinary(std::span<const Byte>(source), std::span<Byte>(destination), options);
}

template <std::size_t SourceLength, std::size_t DestinationLength>
[[gnu::always_inline]] inline void MoveRounded(FixedSource<SourceLength> source,
                                               FixedDestination<DestinationLength> destination,
                                               RoundOptions options) {
  static_assert(IsFieldLength(SourceLength) && IsFieldLength(DestinationLength));
  const int dropped = options.dropped_places;
  // Into a destination of up to 8 bytes, from any source, every accepted
  // number of places.
  if constexpr (FitsLimb(DestinationLength)) {
    if (dropped >= 0 && dropped <= kMaxDroppedPlaces) {
      MoveRoundedIn<WidthFor<SourceLength, DestinationLength>>(
          source.data(), SourceLength, destination.data(), DestinationLength, dropped);
      return;
    }
  }
  MoveRounded(std::span<const Byte>(source), std::span<Byte>(destination), options);
}

template <std::size_t DividendLength, std::size_t DivisorLength, std::size_t QuotientLength>
[[gnu::always_inline]] inline void DivideBinary(FixedSource<DividendLength> dividend,
                                                FixedSource<DivisorLength> divisor,
                                                FixedDestination<QuotientLength> quotient,
                                                DivideOptions options = {}) {
  static_assert(IsFieldLength(DividendLength) && IsFieldLength(DivisorLength) &&
                IsFieldLength(QuotientLength));
  // Fields of up to 8 bytes: one limb division.
  if constexpr (FitsLimb(DividendLength) && FitsLimb(DivisorLength) && FitsLimb(QuotientLength)) {
    DivideIn<std::uint64_t>(dividend.data(), DividendLength, divisor.data(), DivisorLength,
                            quotient.data(), QuotientLength,
                            options.signedness == Signedness::kSigned, options.rounding);
  } else {
    DivideBinary(std::span<const Byte>(dividend), std::span<const Byte>(divisor),
                 std::span<Byte>(quotient), options);
  }
}

template <std::size_t SourceLength, std::size_t DestinationLength>
[[gnu::always_inline]] inline void AddPacked(FixedSource<SourceLength> source,
                                             FixedDestination<DestinationLength> destination) {
  static_assert(IsFieldLength(SourceLength) && IsFieldLength(DestinationLength));
  if constexpr (FitsLimb(DestinationLength)) {
    // The masks fitted to the destination's digits.
    AddPackedIn<std::uint64_t, DigitsOf(DestinationLength)>(source.data(), SourceLength,
                                                            destination.data(), DestinationLength);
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
             FixedDestination<DestinationLength>(destination.bytes), options);
}
template <std::size_t SourceLength, std::size_t DestinationLength>
[[gnu::always_inline]] inline void MoveRounded(const BinaryField<SourceLength>& source,
                                               BinaryField<DestinationLength>& destination,
                                               RoundOptions options) {
  MoveRounded(FixedSource<SourceLength>(source.bytes),
              FixedDestination<DestinationLength>(destination.bytes), options);
}
template <std::size_t DividendLength, std::size_t DivisorLength, std::size_t QuotientLength>
[[gnu::always_inline]] inline void DivideBinary(const BinaryField<DividendLength>& dividend,
                                                const BinaryField<DivisorLength>& divisor,
                                                BinaryField<QuotientLength>& quotient,
                                                DivideOptions options = {}) {
  DivideBinary(FixedSource<DividendLength>(dividend.bytes),
               FixedSource<DivisorLength>(divisor.bytes),
               FixedDestination<QuotientLength>(quotient.bytes), options);
}
template <std::size_t SourceLength, std::size_t DestinationLength>
[[gnu::always_inline]] inline void AddPacked(const PackedDecimal<SourceLength>& source,
                                             PackedDecimal<DestinationLength>& destination) {
  AddPacked(FixedSource<SourceLength>(source.bytes),
            FixedDestination<DestinationLength>(destination.bytes));
}
[[gnu::always_inline]] inline void SquareRoot(const BinaryField<kRootFieldLength>& operand,
                                              BinaryField<kRootFieldLength>& result) {
  SquareRoot(FixedSource<kRootFieldLength>(operand.bytes),
             FixedDestination<kRootFieldLength>(result.bytes));
}

}  // namespace benchmk::fields
