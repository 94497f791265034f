// Unsigned integers wider than the machine word, for the field services.
//
// Contract:
// - UInt128 is the compiler's 128-bit unsigned type; it is used for products
//   and for values of up to 16 bytes. Its division operator (a library
//   routine) is never used by the services: every division wider than a word
//   goes through DivideWord, one hardware 128-by-64-bit division on x86-64
//   and the compiler's division elsewhere (DivideWordPortably, which the
//   tests also check on x86-64).
// - WideUnsigned<Words> is a fixed-width unsigned integer of 64-bit words,
//   least significant word first, with exactly the operations the services
//   need. UInt192 holds every intermediate magnitude of the services (a
//   16-byte value times 10^19, the square root's radicand).
// - No operation allocates, and none can fault: each division's preconditions
//   are asserted and guaranteed by its callers.
#pragma once

#include <array>
#include <cassert>
#include <cstddef>
#include <cstdint>

namespace benchmk::fields {

__extension__ typedef unsigned __int128 UInt128;
__extension__ typedef __int128 Int128;

inline constexpr std::uint64_t LowWord(UInt128 value) { return static_cast<std::uint64_t>(value); }
inline constexpr std::uint64_t HighWord(UInt128 value) {
  return static_cast<std::uint64_t>(value >> 64);
}
inline constexpr UInt128 MakeUInt128(std::uint64_t high, std::uint64_t low) {
  return (UInt128{high} << 64) | low;
}

// The full product of two words.
inline constexpr UInt128 MultiplyWords(std::uint64_t a, std::uint64_t b) { return UInt128{a} * b; }

// Quotient of the two-word number high:low by divisor, remainder in
// `remainder`, in portable C++: one 128-bit division by the compiler (a
// library routine). DivideWord on machines without a hardware instruction
// for it; requires what DivideWord requires.
inline std::uint64_t DivideWordPortably(std::uint64_t high, std::uint64_t low,
                                        std::uint64_t divisor, std::uint64_t& remainder) {
  assert(high < divisor);
  const auto quotient = static_cast<std::uint64_t>(MakeUInt128(high, low) / divisor);
  // The remainder is below the divisor, so the low word of dividend minus
  // quotient times divisor is all of it.
  remainder = low - quotient * divisor;
  return quotient;
}

// Quotient of the two-word number high:low by divisor, remainder in
// `remainder`. Requires high < divisor, so that the quotient fits one word
// (and divisor != 0): the hardware division faults otherwise. One divq on
// x86-64; DivideWordPortably on every other machine.
inline std::uint64_t DivideWord(std::uint64_t high, std::uint64_t low, std::uint64_t divisor,
                                std::uint64_t& remainder) {
  assert(high < divisor);
#if defined(__x86_64__)
  std::uint64_t quotient;
  __asm__("divq %[divisor]"
          : "=a"(quotient), "=d"(remainder)
          : [divisor] "rm"(divisor), "a"(low), "d"(high)
          : "cc");
  return quotient;
#else
  return DivideWordPortably(high, low, divisor, remainder);
#endif
}

// A 128-bit value divided by one word: one hardware division when the high
// word is already below the divisor, two otherwise. Requires divisor != 0.
struct WordDivision {
  UInt128 quotient;
  std::uint64_t remainder;
};
inline WordDivision DivideByWord(UInt128 dividend, std::uint64_t divisor) {
  assert(divisor != 0);
  std::uint64_t high = HighWord(dividend);
  std::uint64_t quotient_high = 0;
  if (high >= divisor) [[unlikely]] {
    quotient_high = DivideWord(0, high, divisor, high);
  }
  std::uint64_t remainder;
  const std::uint64_t quotient_low = DivideWord(high, LowWord(dividend), divisor, remainder);
  return {MakeUInt128(quotient_high, quotient_low), remainder};
}

template <std::size_t Words>
struct WideUnsigned {
  static_assert(Words >= 2);
  std::array<std::uint64_t, Words> word{};  // least significant first

  static constexpr WideUnsigned From(UInt128 value) {
    WideUnsigned result;
    result.word[0] = LowWord(value);
    result.word[1] = HighWord(value);
    return result;
  }

  // The low 128 bits.
  constexpr UInt128 Low128() const { return MakeUInt128(word[1], word[0]); }

  constexpr bool IsZero() const {
    std::uint64_t any = 0;
    for (const std::uint64_t w : word) any |= w;
    return any == 0;
  }

  // *this := *this * factor + addend; returns the word carried out of the top.
  constexpr std::uint64_t MultiplyAdd(std::uint64_t factor, std::uint64_t addend = 0) {
    std::uint64_t carry = addend;
    for (std::uint64_t& w : word) {
      const UInt128 product = MultiplyWords(w, factor) + carry;
      w = LowWord(product);
      carry = HighWord(product);
    }
    return carry;
  }

  // *this := *this / divisor; returns the remainder. Requires divisor != 0.
  std::uint64_t DivideBy(std::uint64_t divisor) {
    assert(divisor != 0);
    std::uint64_t remainder = 0;
    for (std::size_t i = Words; i-- > 0;) {
      word[i] = DivideWord(remainder, word[i], divisor, remainder);
    }
    return remainder;
  }

  // *this := *this - other; returns the borrow out of the top (1 when other > *this).
  constexpr std::uint64_t Subtract(const WideUnsigned& other) {
    std::uint64_t borrow = 0;
    for (std::size_t i = 0; i < Words; ++i) {
      const std::uint64_t a = word[i];
      const std::uint64_t b = other.word[i];
      const std::uint64_t difference = a - b - borrow;
      borrow = (a < b) || (a == b && borrow) ? 1 : 0;
      word[i] = difference;
    }
    return borrow;
  }

  // *this := *this + other; returns the carry out of the top.
  constexpr std::uint64_t Add(const WideUnsigned& other) {
    std::uint64_t carry = 0;
    for (std::size_t i = 0; i < Words; ++i) {
      const UInt128 sum = UInt128{word[i]} + other.word[i] + carry;
      word[i] = LowWord(sum);
      carry = HighWord(sum);
    }
    return carry;
  }

  friend constexpr bool operator==(const WideUnsigned&, const WideUnsigned&) = default;
  friend constexpr bool operator<(const WideUnsigned& a, const WideUnsigned& b) {
    for (std::size_t i = Words; i-- > 0;) {
      if (a.word[i] != b.word[i]) return a.word[i] < b.word[i];
    }
    return false;
  }

  // The value as a double, correctly within a few units of the last place.
  constexpr double ToDouble() const {
    double value = 0.0;
    for (std::size_t i = Words; i-- > 0;) value = value * 0x1p64 + static_cast<double>(word[i]);
    return value;
  }
};

using UInt192 = WideUnsigned<3>;

// The full product of two 128-bit values; requires it to fit 192 bits.
inline constexpr UInt192 Multiply(UInt128 a, UInt128 b) {
  const std::uint64_t a0 = LowWord(a), a1 = HighWord(a);
  const std::uint64_t b0 = LowWord(b), b1 = HighWord(b);
  assert(MultiplyWords(a1, b1) >> 64 == 0);
  const UInt128 low = MultiplyWords(a0, b0);
  const UInt128 cross1 = MultiplyWords(a0, b1);
  const UInt128 cross2 = MultiplyWords(a1, b0);
  // Middle word: high of low + low words of the cross products.
  const UInt128 middle = UInt128{HighWord(low)} + LowWord(cross1) + LowWord(cross2);
  UInt192 result;
  result.word[0] = LowWord(low);
  result.word[1] = LowWord(middle);
  result.word[2] =
      HighWord(middle) + HighWord(cross1) + HighWord(cross2) + LowWord(MultiplyWords(a1, b1));
  return result;
}

}  // namespace benchmk::fields
