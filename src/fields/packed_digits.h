// The digits of packed-decimal fields added and subtracted in one integer.
//
// A packed field of up to 8 bytes is loaded as one 64-bit integer, one of up
// to 16 bytes as one 128-bit integer (packed_access.h): the sign half-byte in
// the low four bits, the digits above it. Binary-coded decimal addition by a
// bias of six per digit, with the carries found from the sum's bits: with a
// six added to every digit, a decimal carry is a binary one, and a decimal
// sum is the binary sum with six more in every digit that carried; a
// subtraction takes six from the digits that borrowed. What carries out of
// the first digit falls outside the field's bytes and is not stored.
//
// Digits outside 0 to 9 take a slower digit-by-digit path: a half-byte A to F
// counts as the value 10 to 15 at its decimal place.
//
// AddPackedIn, at the end, is the whole of AddPacked on fields that fit a
// width, its steps numbered beside the code that does them: both faces of
// the service call it (add_packed.cpp, field_shapes.h).
#pragma once

#include <algorithm>
#include <cassert>
#include <cstddef>
#include <cstdint>

#include "fields/packed_access.h"
#include "fields/representations.h"
#include "fields/service_terms.h"
#include "fields/wide_integer.h"

namespace benchmk::fields {

inline constexpr unsigned kPositiveSign = 0xC;
inline constexpr unsigned kNegativeSign = 0xD;

// An integer of decimal digits from half-byte 0 up, for the digit-by-digit path.
template <typename Int>
struct DecimalInt {
  static constexpr Int Repeat(unsigned nibble, unsigned count) {
    Int value = 0;
    for (unsigned i = 0; i < count; ++i) value = value << 4 | nibble;
    return value;
  }
  static constexpr unsigned DigitAt(Int digits, unsigned position) {
    return static_cast<unsigned>(digits >> (4 * position)) & 0xF;
  }
};

// Decimal digits in half-bytes 1 to Digits of an integer; half-byte 0 is the
// sign's place, which these forms leave as it is. A field of fewer digits
// than the integer holds has zeros above its top digit; a narrower Digits fits
// the masks to the field itself, so that the carry out of its top digit
// lands in the half-byte above it (outside the field's bytes) instead of
// being looked for at the top of the integer.
template <typename Int, unsigned Digits = DigitsOf(sizeof(Int))>
struct FieldDigits {
  static constexpr unsigned kHalfBytes = 2 * sizeof(Int);
  static_assert(Digits >= 1 && Digits < kHalfBytes);
  // Whether the top digit fills the integer, so that its carry leaves it.
  static constexpr bool kFull = Digits == kHalfBytes - 1;
  static constexpr Int kSixes = DecimalInt<Int>::Repeat(6, Digits) << 4;
  // Where a carry or borrow out of a digit arrives, for all digits whose
  // carry stays in the integer.
  static constexpr Int kCarryBits = DecimalInt<Int>::Repeat(1, kFull ? Digits - 1 : Digits) << 8;
  static constexpr Int kTopSix = Int{6} << (4 * Digits);

  // a + b for valid digits: b's sign half-byte is zero, a's comes through,
  // and `extra` is added to the whole (new sign - old sign gives a its new
  // sign). The sixes go to b, so that a, which the caller loads last, goes
  // through few steps: one addition finds the carries, whose sixes are then
  // added to a + b + extra, computed alongside.
  static constexpr Int Add(Int a, Int b, Int extra = 0) {
    const Int biased = b + kSixes;
    const Int carried = a + biased;
    const Int carries = (carried ^ a ^ biased) & kCarryBits;
    const Int sum = a + (b + extra) + ((carries >> 2) | (carries >> 3));
    if constexpr (kFull) {
      // Only the unsigned overflow shows the top digit's carry.
      return sum + (carried < biased ? kTopSix : 0);
    } else {
      return sum;
    }
  }

  // x - y for valid digits, x >= y, both sign half-bytes zero.
  static constexpr Int Subtract(Int x, Int y) {
    const Int difference = x - y;
    const Int borrows = (x ^ y ^ difference) & kCarryBits;
    return difference - ((borrows >> 2) | (borrows >> 3));
  }

  // Whether any digit half-byte holds A to F: adding six then carries out
  // of it. The sign half-byte has nothing added and is not looked at.
  static constexpr bool HasInvalidDigit(Int digits) {
    const Int biased = digits + kSixes;
    const bool carried = ((biased ^ digits ^ kSixes) & kCarryBits) != 0;
    if constexpr (kFull) {
      return carried || biased < digits;
    } else {
      return carried;
    }
  }
};

inline constexpr unsigned SignFor(bool negative) {
  return negative ? kNegativeSign : kPositiveSign;
}

// Whether a packed field loaded as an integer (sign in the low half-byte) is
// negative.
template <ServiceWidth Int>
[[gnu::always_inline]] inline bool IsNegativeField(Int value) {
  return IsNegativeSign(static_cast<unsigned>(value & 0xF));
}

// The rule of the signs: the magnitudes are added when the operands' signs
// are equal, and subtracted when they differ.
template <ServiceWidth Int>
[[gnu::always_inline]] inline bool SignsDiffer(Int source_value, Int destination_value) {
  return IsNegativeField(source_value) != IsNegativeField(destination_value);
}

// Whether either packed field, loaded as an integer (sign in the low
// half-byte), holds a digit A to F: such a pair takes the digit-by-digit path.
template <ServiceWidth Int, unsigned MaskedDigits = DigitsOf(sizeof(Int))>
[[gnu::always_inline]] inline bool HoldInvalidDigit(Int source_value, Int destination_value) {
  using Digits = FieldDigits<Int, MaskedDigits>;
  return Digits::HasInvalidDigit(destination_value) ||
         Digits::HasInvalidDigit(source_value & ~Int{0xF});
}

// The sum of two packed fields loaded as integers (sign in the low half-byte)
// whose digits are all 0 to 9, as the destination's integer with its sign.
// The source integer holds no more digits than the destination.
template <ServiceWidth Int, unsigned MaskedDigits = DigitsOf(sizeof(Int))>
[[gnu::always_inline]] inline Int AddValidFields(Int source_value, Int destination_value) {
  using Digits = FieldDigits<Int, MaskedDigits>;
  const bool destination_negative = IsNegativeField(destination_value);
  const Int b = source_value & ~Int{0xF};
  if (!SignsDiffer(source_value, destination_value)) {
    // 2. Equal signs: the sum, keeping the sign. The destination's sign
    //    half-byte goes through the addition, which makes it C or D.
    const Int destination_sign = destination_value & 0xF;
    return Digits::Add(destination_value, b, Int{SignFor(destination_negative)} - destination_sign);
  }
  // 3. Different signs: the smaller magnitude from the larger; the sign of
  //    the larger; a zero is positive.
  const Int a = destination_value & ~Int{0xF};
  if (a >= b) {
    const Int result = Digits::Subtract(a, b);
    return result | SignFor(destination_negative && result != 0);
  }
  return Digits::Subtract(b, a) | SignFor(!destination_negative);
}

// Steps 2 to 4 for fields holding half-bytes A to F in digit positions, digit
// by digit: each position's value may be up to 15, so a carry or borrow may
// be more than one. Out of line, and it stores the result itself, so that the
// straight path calls it as its last step and keeps nothing for it.
template <ServiceWidth Int>
[[gnu::noinline]] void AddDigitByDigit(Int source_value, Int destination_value, Byte* destination,
                                       std::size_t destination_length);
extern template void AddDigitByDigit(std::uint64_t, std::uint64_t, Byte*, std::size_t);
extern template void AddDigitByDigit(UInt128, UInt128, Byte*, std::size_t);

// AddPacked on a destination that fits the width Int, MaskedDigits its
// masks' digits (those of a field as wide as Int, or the destination's own, so
// that the carry out of its first digit lands outside its bytes).
template <ServiceWidth Int, unsigned MaskedDigits = DigitsOf(sizeof(Int))>
[[gnu::always_inline]] inline void AddPackedIn(const Byte* source, std::size_t source_length,
                                               Byte* destination, std::size_t destination_length) {
  assert(MaskedDigits >= DigitsOf(destination_length));
  // 1. Signs and digits: all 2L - 1 digits of the destination (L its
  //    length), and only as many of the source's last digits as the
  //    destination has: the source's last min(S, L) bytes (S its length).
  //    Their signs are read where they decide (SignsDiffer).
  const std::size_t used = std::min(source_length, destination_length);
  const Int source_value = LoadBig<Int>(source + (source_length - used), used);
  const Int destination_value = LoadBig<Int>(destination, destination_length);
  if (HoldInvalidDigit<Int, MaskedDigits>(source_value, destination_value)) {
    return AddDigitByDigit(source_value, destination_value, destination, destination_length);
  }
  // 4. The result stored over the destination; a carry out of its first
  //    digit is lost.
  StoreBig<Int>(destination, destination_length,
                AddValidFields<Int, MaskedDigits>(source_value, destination_value));
}

}  // namespace benchmk::fields
