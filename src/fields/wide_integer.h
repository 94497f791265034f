// Unsigned integers wider than one 64-bit limb, for the field services.
//
// Contract:
// - UInt128 is a 128-bit unsigned type, used for products and for values of
//   up to 16 bytes, and Int128 the same bits as a signed type. They are the
//   compiler's __int128 types where it has them, and PortableUInt128 and
//   PortableInt128 (portable_int128.h) elsewhere, with the same results for
//   every operation the services use.
// - No division operator on these types is used: every division wider than
//   a limb goes through DivideLimb, one hardware 128-by-64-bit division on
//   x86-64 and DivideLimbPortably (64-bit arithmetic in 32-bit digits)
//   elsewhere.
// - BENCHMK_PORTABLE_INT128 builds the services as a machine without a
//   128-bit type does, on any machine: the portable types and
//   DivideLimbPortably. The tests build them so too, beside the usual build,
//   and run the oracle's cases through both; kUsesPortableUInt128 and
//   kUsesPortableLimbDivision say what a build really uses, for its oracle
//   driver to report.
// - Divide is the one division of the services' widths, with its remainder
//   (Division): a limb by a limb, a 128-bit value by a limb, and one 128-bit
//   value by another.
// - WideUnsigned<Limbs> is a fixed-width unsigned integer of 64-bit limbs,
//   least significant limb first, with the two operations MoveBinary's digit
//   limit needs: a multiplication by a limb, with the carry out of the top,
//   and a division by a limb, with its remainder. UInt192 holds a 16-byte
//   magnitude shifted by up to 57 decimal places, exactly, for the limit to
//   be taken after the shift. (The square root's 24-byte radicand is held in
//   limbs of its own, in square_root.cpp.)
// - No operation allocates, and none can fault: each division's preconditions
//   are asserted and guaranteed by its callers.
#pragma once

#include <array>
#include <bit>
#include <cassert>
#include <concepts>
#include <cstddef>
#include <cstdint>

#include "fields/portable_int128.h"

namespace benchmk::fields {

#if defined(__SIZEOF_INT128__) && !defined(BENCHMK_PORTABLE_INT128)
__extension__ typedef unsigned __int128 UInt128;
__extension__ typedef __int128 Int128;
#else
using UInt128 = PortableUInt128;
using Int128 = PortableInt128;
#endif

inline constexpr std::uint64_t LowLimb(UInt128 value) { return static_cast<std::uint64_t>(value); }
inline constexpr std::uint64_t HighLimb(UInt128 value) {
  return static_cast<std::uint64_t>(value >> 64);
}
inline constexpr UInt128 MakeUInt128(std::uint64_t high, std::uint64_t low) {
  return (UInt128{high} << 64) | low;
}

// The full product of two limbs.
inline constexpr UInt128 MultiplyLimbs(std::uint64_t a, std::uint64_t b) { return UInt128{a} * b; }

// The two limb divisions: one hardware divq (x86-64 only), and
// DivideLimbPortably. The one this build runs is LimbDivider, chosen here and
// nowhere else: the hardware one on x86-64, the portable one on every other
// machine and in a portable build.
struct PortableLimbDivision {
  static constexpr std::uint64_t Divide(std::uint64_t high, std::uint64_t low,
                                        std::uint64_t divisor, std::uint64_t& remainder) {
    return DivideLimbPortably(high, low, divisor, remainder);
  }
};
#if defined(__x86_64__)
struct HardwareLimbDivision {
  static std::uint64_t Divide(std::uint64_t high, std::uint64_t low, std::uint64_t divisor,
                              std::uint64_t& remainder) {
    std::uint64_t quotient;
    __asm__("divq %[divisor]"
            : "=a"(quotient), "=d"(remainder)
            : [divisor] "rm"(divisor), "a"(low), "d"(high)
            : "cc");
    return quotient;
  }
};
#endif
#if defined(__x86_64__) && !defined(BENCHMK_PORTABLE_INT128)
using LimbDivider = HardwareLimbDivision;
#else
using LimbDivider = PortableLimbDivision;
#endif

// Quotient of the two-limb number high:low by divisor, remainder in
// `remainder`. Requires high < divisor, so that the quotient fits one limb
// (and divisor != 0): the hardware division faults otherwise.
inline std::uint64_t DivideLimb(std::uint64_t high, std::uint64_t low, std::uint64_t divisor,
                                std::uint64_t& remainder) {
  assert(high < divisor);
  return LimbDivider::Divide(high, low, divisor, remainder);
}

// What this build computes with, read off the choices above themselves, so
// that a test can say which code runs where the results alone cannot tell:
// the portable 128-bit type, and the portable limb division.
inline constexpr bool kUsesPortableUInt128 = std::same_as<UInt128, PortableUInt128>;
inline constexpr bool kUsesPortableLimbDivision = std::same_as<LimbDivider, PortableLimbDivision>;

// A quotient and its remainder.
template <typename Quotient, typename Remainder = Quotient>
struct Division {
  Quotient quotient;
  Remainder remainder;
};

// A limb by a limb. Requires divisor != 0.
inline Division<std::uint64_t> Divide(std::uint64_t dividend, std::uint64_t divisor) {
  assert(divisor != 0);
  return {dividend / divisor, dividend % divisor};
}

// A 128-bit value by one limb: one limb division when the high limb is
// already below the divisor, two otherwise. Requires divisor != 0.
inline Division<UInt128, std::uint64_t> Divide(UInt128 dividend, std::uint64_t divisor) {
  assert(divisor != 0);
  std::uint64_t high = HighLimb(dividend);
  std::uint64_t quotient_high = 0;
  if (high >= divisor) {
    quotient_high = DivideLimb(0, high, divisor, high);
  }
  std::uint64_t remainder;
  const std::uint64_t quotient_low = DivideLimb(high, LowLimb(dividend), divisor, remainder);
  return {MakeUInt128(quotient_high, quotient_low), remainder};
}

// One 128-bit value by another. Requires divisor != 0.
inline Division<UInt128> Divide(UInt128 dividend, UInt128 divisor) {
  assert(divisor != 0);
  if (HighLimb(divisor) == 0) {
    const Division<UInt128, std::uint64_t> by_limb = Divide(dividend, LowLimb(divisor));
    return {by_limb.quotient, by_limb.remainder};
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

template <std::size_t Limbs>
struct WideUnsigned {
  static_assert(Limbs >= 2);
  std::array<std::uint64_t, Limbs> limb{};  // least significant first

  static constexpr WideUnsigned From(UInt128 value) {
    WideUnsigned result;
    result.limb[0] = LowLimb(value);
    result.limb[1] = HighLimb(value);
    return result;
  }

  // *this := *this * factor; returns the limb carried out of the top.
  constexpr std::uint64_t MultiplyBy(std::uint64_t factor) {
    std::uint64_t carry = 0;
    for (std::uint64_t& each : limb) {
      const UInt128 product = MultiplyLimbs(each, factor) + carry;
      each = LowLimb(product);
      carry = HighLimb(product);
    }
    return carry;
  }

  // *this := *this / divisor; returns the remainder. Requires divisor != 0.
  std::uint64_t DivideBy(std::uint64_t divisor) {
    assert(divisor != 0);
    std::uint64_t remainder = 0;
    for (std::size_t i = Limbs; i-- > 0;) {
      limb[i] = DivideLimb(remainder, limb[i], divisor, remainder);
    }
    return remainder;
  }
};

using UInt192 = WideUnsigned<3>;

}  // namespace benchmk::fields
