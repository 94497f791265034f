// 128-bit integers of two 64-bit limbs, for compilers without a 128-bit type
// (g++ on 32-bit ARM and 32-bit x86 has no unsigned __int128).
//
// Contract:
// - PortableUInt128 behaves as unsigned __int128 does, for the operations it
//   has and no others: values modulo 2^128; + - * & | ^ ~, the shifts by 0
//   to 127 bits (a larger count is undefined for the built-in type too, and
//   asserted here), comparisons, prefix ++ and --, and -=, *= and |=. It is
//   built from any integer type implicitly, a negative value sign-extended as
//   the built-in conversion does; it converts to any integer type only
//   explicitly, keeping the low bits (to bool: whether it is nonzero).
// - It has no division: the services divide through DivideLimb
//   (wide_integer.h), and a division written on UInt128 does not compile in
//   a build with the portable type.
// - PortableInt128 is the same 128 bits read as two's complement, for the few
//   places that need a sign: it converts to and from PortableUInt128
//   explicitly, bits unchanged, and is built from any integer type
//   implicitly; it compares as a signed number, multiplies modulo 2^128, and
//   >> copies the sign bit, as g++ and clang do for __int128.
// - Products and quotients are formed from 32-bit halves, with nothing wider
//   than a 64-bit integer: MultiplyLimbsPortably and DivideLimbPortably.
// - Everything is constexpr; nothing allocates, and nothing faults where its
//   preconditions hold.
// - The object holds the low limb first: on a little-endian machine its bytes
//   are those of the built-in type. Fields are read and written by value
//   (binary_access.h), never through the object's bytes.
#pragma once

#include <bit>
#include <cassert>
#include <compare>
#include <concepts>
#include <cstdint>
#include <type_traits>

namespace benchmk::fields {

namespace portable_detail {
template <std::integral T>
constexpr bool IsNegative(T value) {
  if constexpr (std::is_signed_v<T>) {
    return value < 0;
  } else {
    return false;
  }
}
}  // namespace portable_detail

// Two limbs, the high one first, as results of the limb primitives below.
struct PortableLimbs {
  std::uint64_t high;
  std::uint64_t low;
  friend constexpr bool operator==(PortableLimbs, PortableLimbs) = default;
};

// The full 128-bit product of two limbs, from four 32-by-32-bit products:
// a * b = a1 b1 2^64 + (a1 b0 + a0 b1) 2^32 + a0 b0 with a = a1 2^32 + a0.
inline constexpr PortableLimbs MultiplyLimbsPortably(std::uint64_t a, std::uint64_t b) {
  constexpr std::uint64_t kHalf = 0xffffffffu;
  const std::uint64_t a0 = a & kHalf, a1 = a >> 32;
  const std::uint64_t b0 = b & kHalf, b1 = b >> 32;
  const std::uint64_t low_low = a0 * b0;
  const std::uint64_t low_high = a0 * b1;
  const std::uint64_t high_low = a1 * b0;
  // Bits 32 to 95 gathered without overflow: each term is below 2^32.
  const std::uint64_t middle = (low_low >> 32) + (low_high & kHalf) + (high_low & kHalf);
  return {a1 * b1 + (low_high >> 32) + (high_low >> 32) + (middle >> 32),
          (middle << 32) | (low_low & kHalf)};
}

// Quotient of the two-limb number high:low by divisor, remainder in
// `remainder`, in 64-bit arithmetic only. Requires high < divisor, so that the
// quotient fits one limb (and divisor != 0).
//
// Algorithm D of Knuth (The Art of Computer Programming, vol. 2, 3rd ed.,
// section 4.3.1) in base 2^32, for a dividend of four digits and a divisor of
// two, as Warren lays it out (Hacker's Delight, 2nd ed., section 9-4):
// D1 normalise so that the divisor's top bit is set; D3 estimate each of the
// two quotient digits from the leading digits and correct the estimate, which
// is then at most one too large and made exact by the test against the
// second divisor digit; D4 multiply and subtract; D8 unnormalise the
// remainder.
inline constexpr std::uint64_t DivideLimbPortably(std::uint64_t high, std::uint64_t low,
                                                  std::uint64_t divisor, std::uint64_t& remainder) {
  assert(high < divisor);
  constexpr std::uint64_t kBase = std::uint64_t{1} << 32;
  // D1. Normalise; a shift of 0 must not shift low by 64.
  const auto shift = static_cast<unsigned>(std::countl_zero(divisor));
  const std::uint64_t v = divisor << shift;
  const std::uint64_t v1 = v >> 32, v0 = v & (kBase - 1);
  const std::uint64_t u32 = (high << shift) | ((low >> 1) >> (63 - shift));
  const std::uint64_t u10 = low << shift;
  const std::uint64_t u1 = u10 >> 32, u0 = u10 & (kBase - 1);

  // D3. A quotient digit of the three-digit partial dividend top:next by
  // v1:v0, estimated from its two leading digits; top < v, so that the digit
  // is below the base.
  const auto digit = [v1, v0](std::uint64_t top, std::uint64_t next) {
    std::uint64_t q = top / v1;
    std::uint64_t r = top - q * v1;
    while (q >= kBase || q * v0 > ((r << 32) | next)) {
      --q;
      r += v1;
      if (r >= kBase) break;
    }
    return q;
  };
  // D4. Multiply and subtract: the partial remainder is below v, so its value
  // modulo 2^64 is all of it.
  const std::uint64_t q1 = digit(u32, u1);
  const std::uint64_t u21 = ((u32 << 32) | u1) - q1 * v;
  const std::uint64_t q0 = digit(u21, u0);
  // D8. Unnormalise the remainder.
  remainder = (((u21 << 32) | u0) - q0 * v) >> shift;
  return (q1 << 32) | q0;
}

class PortableInt128;

class PortableUInt128 {
 public:
  constexpr PortableUInt128() = default;
  template <std::integral T>
  constexpr PortableUInt128(T value)  // NOLINT(google-explicit-constructor): as the built-in type
      : low_(static_cast<std::uint64_t>(value)),
        high_(portable_detail::IsNegative(value) ? ~std::uint64_t{0} : 0) {}
  static constexpr PortableUInt128 FromLimbs(std::uint64_t high, std::uint64_t low) {
    PortableUInt128 result;
    result.high_ = high;
    result.low_ = low;
    return result;
  }

  constexpr std::uint64_t Low() const { return low_; }
  constexpr std::uint64_t High() const { return high_; }

  template <std::integral T>
  explicit constexpr operator T() const {
    if constexpr (std::same_as<T, bool>) {
      return (low_ | high_) != 0;
    } else {
      return static_cast<T>(low_);
    }
  }

  friend constexpr PortableUInt128 operator+(PortableUInt128 a, PortableUInt128 b) {
    const std::uint64_t low = a.low_ + b.low_;
    return FromLimbs(a.high_ + b.high_ + std::uint64_t{low < a.low_}, low);
  }
  friend constexpr PortableUInt128 operator-(PortableUInt128 a, PortableUInt128 b) {
    return FromLimbs(a.high_ - b.high_ - std::uint64_t{a.low_ < b.low_}, a.low_ - b.low_);
  }
  // Modulo 2^128: the high limbs' product lies wholly above bit 127, and of
  // the cross products only their low limbs fall below it.
  friend constexpr PortableUInt128 operator*(PortableUInt128 a, PortableUInt128 b) {
    const PortableLimbs low = MultiplyLimbsPortably(a.low_, b.low_);
    return FromLimbs(low.high + a.low_ * b.high_ + a.high_ * b.low_, low.low);
  }
  friend constexpr PortableUInt128 operator&(PortableUInt128 a, PortableUInt128 b) {
    return FromLimbs(a.high_ & b.high_, a.low_ & b.low_);
  }
  friend constexpr PortableUInt128 operator|(PortableUInt128 a, PortableUInt128 b) {
    return FromLimbs(a.high_ | b.high_, a.low_ | b.low_);
  }
  friend constexpr PortableUInt128 operator^(PortableUInt128 a, PortableUInt128 b) {
    return FromLimbs(a.high_ ^ b.high_, a.low_ ^ b.low_);
  }
  constexpr PortableUInt128 operator~() const { return FromLimbs(~high_, ~low_); }

  template <std::integral Count>
  friend constexpr PortableUInt128 operator<<(PortableUInt128 value, Count count) {
    const auto bits = static_cast<unsigned>(count);
    assert(bits < 128);
    if (bits == 0) return value;
    if (bits >= 64) return FromLimbs(value.low_ << (bits - 64), 0);
    return FromLimbs((value.high_ << bits) | (value.low_ >> (64 - bits)), value.low_ << bits);
  }
  template <std::integral Count>
  friend constexpr PortableUInt128 operator>>(PortableUInt128 value, Count count) {
    const auto bits = static_cast<unsigned>(count);
    assert(bits < 128);
    if (bits == 0) return value;
    if (bits >= 64) return FromLimbs(0, value.high_ >> (bits - 64));
    return FromLimbs(value.high_ >> bits, (value.low_ >> bits) | (value.high_ << (64 - bits)));
  }

  friend constexpr bool operator==(PortableUInt128, PortableUInt128) = default;
  friend constexpr std::strong_ordering operator<=>(PortableUInt128 a, PortableUInt128 b) {
    return a.high_ != b.high_ ? a.high_ <=> b.high_ : a.low_ <=> b.low_;
  }

  constexpr PortableUInt128& operator-=(PortableUInt128 other) { return *this = *this - other; }
  constexpr PortableUInt128& operator*=(PortableUInt128 other) { return *this = *this * other; }
  constexpr PortableUInt128& operator|=(PortableUInt128 other) { return *this = *this | other; }
  constexpr PortableUInt128& operator++() { return *this = *this + 1; }
  constexpr PortableUInt128& operator--() { return *this = *this - 1; }

 private:
  std::uint64_t low_ = 0;
  std::uint64_t high_ = 0;
};

class PortableInt128 {
 public:
  constexpr PortableInt128() = default;
  template <std::integral T>
  constexpr PortableInt128(T value)  // NOLINT(google-explicit-constructor): as the built-in type
      : bits_(value) {}
  explicit constexpr PortableInt128(PortableUInt128 bits) : bits_(bits) {}

  explicit constexpr operator PortableUInt128() const { return bits_; }
  template <std::integral T>
  explicit constexpr operator T() const {
    return static_cast<T>(bits_);
  }

  friend constexpr PortableInt128 operator*(PortableInt128 a, PortableInt128 b) {
    return PortableInt128(a.bits_ * b.bits_);
  }
  // Arithmetic: the sign bit copied into the bits vacated.
  template <std::integral Count>
  friend constexpr PortableInt128 operator>>(PortableInt128 value, Count count) {
    const auto bits = static_cast<unsigned>(count);
    assert(bits < 128);
    const auto high = static_cast<std::int64_t>(value.bits_.High());
    if (bits == 0) return value;
    if (bits >= 64) {
      return PortableInt128(PortableUInt128::FromLimbs(
          static_cast<std::uint64_t>(high >> 63), static_cast<std::uint64_t>(high >> (bits - 64))));
    }
    return PortableInt128(PortableUInt128::FromLimbs(
        static_cast<std::uint64_t>(high >> bits),
        (value.bits_.Low() >> bits) | (value.bits_.High() << (64 - bits))));
  }

  friend constexpr bool operator==(PortableInt128, PortableInt128) = default;
  friend constexpr std::strong_ordering operator<=>(PortableInt128 a, PortableInt128 b) {
    const auto a_high = static_cast<std::int64_t>(a.bits_.High());
    const auto b_high = static_cast<std::int64_t>(b.bits_.High());
    return a_high != b_high ? a_high <=> b_high : a.bits_.Low() <=> b.bits_.Low();
  }

 private:
  PortableUInt128 bits_;
};

}  // namespace benchmk::fields
