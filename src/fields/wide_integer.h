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
//   and run the oracle's cases through both.
// - WideUnsigned<Limbs> is a fixed-width unsigned integer of 64-bit limbs,
//   least significant limb first, with exactly the operations the services
//   need. UInt192 holds every intermediate magnitude of the services (a
//   16-byte value times 10^19, the square root's radicand).
// - No operation allocates, and none can fault: each division's preconditions
//   are asserted and guaranteed by its callers.
#pragma once

#include <array>
#include <cassert>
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

// Quotient of the two-limb number high:low by divisor, remainder in
// `remainder`. Requires high < divisor, so that the quotient fits one limb
// (and divisor != 0): the hardware division faults otherwise. One divq on
// x86-64; DivideLimbPortably on every other machine and in a portable build.
inline std::uint64_t DivideLimb(std::uint64_t high, std::uint64_t low, std::uint64_t divisor,
                                std::uint64_t& remainder) {
  assert(high < divisor);
#if defined(__x86_64__) && !defined(BENCHMK_PORTABLE_INT128)
  std::uint64_t quotient;
  __asm__("divq %[divisor]"
          : "=a"(quotient), "=d"(remainder)
          : [divisor] "rm"(divisor), "a"(low), "d"(high)
          : "cc");
  return quotient;
#else
  return DivideLimbPortably(high, low, divisor, remainder);
#endif
}

// A 128-bit value divided by one limb: one hardware division when the high
// limb is already below the divisor, two otherwise. Requires divisor != 0.
struct LimbDivision {
  UInt128 quotient;
  std::uint64_t remainder;
};
inline LimbDivision DivideByLimb(UInt128 dividend, std::uint64_t divisor) {
  assert(divisor != 0);
  std::uint64_t high = HighLimb(dividend);
  std::uint64_t quotient_high = 0;
  if (high >= divisor) [[unlikely]] {
    quotient_high = DivideLimb(0, high, divisor, high);
  }
  std::uint64_t remainder;
  const std::uint64_t quotient_low = DivideLimb(high, LowLimb(dividend), divisor, remainder);
  return {MakeUInt128(quotient_high, quotient_low), remainder};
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

  // The low 128 bits.
  constexpr UInt128 Low128() const { return MakeUInt128(limb[1], limb[0]); }

  constexpr bool IsZero() const {
    std::uint64_t any = 0;
    for (const std::uint64_t each : limb) any |= each;
    return any == 0;
  }

  // *this := *this * factor + addend; returns the limb carried out of the top.
  constexpr std::uint64_t MultiplyAdd(std::uint64_t factor, std::uint64_t addend = 0) {
    std::uint64_t carry = addend;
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

  // *this := *this - other; returns the borrow out of the top (1 when other > *this).
  constexpr std::uint64_t Subtract(const WideUnsigned& other) {
    std::uint64_t borrow = 0;
    for (std::size_t i = 0; i < Limbs; ++i) {
      const std::uint64_t a = limb[i];
      const std::uint64_t b = other.limb[i];
      const std::uint64_t difference = a - b - borrow;
      borrow = (a < b) || (a == b && borrow) ? 1 : 0;
      limb[i] = difference;
    }
    return borrow;
  }

  // *this := *this + other; returns the carry out of the top.
  constexpr std::uint64_t Add(const WideUnsigned& other) {
    std::uint64_t carry = 0;
    for (std::size_t i = 0; i < Limbs; ++i) {
      const UInt128 sum = UInt128{limb[i]} + other.limb[i] + carry;
      limb[i] = LowLimb(sum);
      carry = HighLimb(sum);
    }
    return carry;
  }

  friend constexpr bool operator==(const WideUnsigned&, const WideUnsigned&) = default;
  friend constexpr bool operator<(const WideUnsigned& a, const WideUnsigned& b) {
    for (std::size_t i = Limbs; i-- > 0;) {
      if (a.limb[i] != b.limb[i]) return a.limb[i] < b.limb[i];
    }
    return false;
  }
};

using UInt192 = WideUnsigned<3>;

// The full product of two 128-bit values; requires it to fit 192 bits.
inline constexpr UInt192 Multiply(UInt128 a, UInt128 b) {
  const std::uint64_t a0 = LowLimb(a), a1 = HighLimb(a);
  const std::uint64_t b0 = LowLimb(b), b1 = HighLimb(b);
  assert((MultiplyLimbs(a1, b1) >> 64) == 0);
  const UInt128 low = MultiplyLimbs(a0, b0);
  const UInt128 cross1 = MultiplyLimbs(a0, b1);
  const UInt128 cross2 = MultiplyLimbs(a1, b0);
  // Middle limb: high of low + low limbs of the cross products.
  const UInt128 middle = UInt128{HighLimb(low)} + LowLimb(cross1) + LowLimb(cross2);
  UInt192 result;
  result.limb[0] = LowLimb(low);
  result.limb[1] = LowLimb(middle);
  result.limb[2] =
      HighLimb(middle) + HighLimb(cross1) + HighLimb(cross2) + LowLimb(MultiplyLimbs(a1, b1));
  return result;
}

}  // namespace benchmk::fields
