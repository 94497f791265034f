// AddPacked: one packed-decimal field added into another, in place.
//
// The digits of a field are handled all at once as binary-coded decimal in
// one word (up to 15 digits in 64 bits, up to 31 in 128 bits): a decimal
// addition is a binary addition with a six added to every digit, after which
// the digits that produced no carry give their six back.
//
// Digits outside 0 to 9 are not validated, and must not upset the field:
// a digit half-byte A to F counts as the value 10 to 15 at its decimal place
// (so it carries into the next digit as an over-full digit would). The result
// is computed on those values exactly as on valid digits and is always
// written with digits 0 to 9. Such fields take a slower digit-by-digit path.
//
// Sign half-bytes B and D are negative; every other value (A, C, E, F, and
// also 0 to 9, which a valid field never has there) reads as positive.
#include <algorithm>
#include <cassert>
#include <cstdint>

#include "fields/decimal_arithmetic.h"
#include "fields/packed_access.h"
#include "fields/wide_integer.h"

namespace benchmk::fields {

namespace {

constexpr unsigned kPositiveSign = 0xC;
constexpr unsigned kNegativeSign = 0xD;

constexpr bool IsNegativeSign(unsigned nibble) { return ((0x2800u >> nibble) & 1) != 0; }

// A word of decimal digits, one per half-byte. The top half-byte is kept free
// for the carry out of the highest digit.
template <typename Word>
struct DecimalWord {
  static constexpr unsigned kHalfBytes = 2 * sizeof(Word);
  static constexpr Word Repeat(unsigned nibble, unsigned count) {
    Word word = 0;
    for (unsigned i = 0; i < count; ++i) word = word << 4 | nibble;
    return word;
  }
  static constexpr Word kSixes = Repeat(6, kHalfBytes - 1);
  // The lowest bit of every half-byte but the first: where a digit's carry arrives.
  static constexpr Word kCarryBits = Repeat(1, kHalfBytes - 1) << 4;

  // a + b for valid digits; the carry out of the highest digit of a and b
  // lands in the next half-byte.
  static constexpr Word Add(Word a, Word b) {
    const Word biased = a + kSixes;
    const Word sum = biased + b;
    const Word carries = sum ^ biased ^ b;
    const Word no_carry = ~carries & kCarryBits;
    return sum - ((no_carry >> 2) | (no_carry >> 3));
  }

  // Whether any half-byte holds A to F: adding six then carries out of it.
  static constexpr bool HasInvalidDigit(Word digits) {
    return (((digits + kSixes) ^ digits ^ kSixes) & kCarryBits) != 0;
  }

  static constexpr unsigned DigitAt(Word digits, unsigned position) {
    return static_cast<unsigned>(digits >> (4 * position)) & 0xF;
  }
};

template <typename Word>
Word LoadPacked(const Byte* bytes, std::size_t length) {
  if constexpr (sizeof(Word) == 8) {
    return LoadBigUpTo8(bytes, length);
  } else {
    return LoadBig(bytes, length);
  }
}

struct PackedResult {
  UInt128 digits;
  bool negative;
};

// The digit-by-digit form, for fields holding half-bytes A to F in digit
// positions: each position's value may be up to 15, so a carry or borrow may
// be more than one.
template <typename Word>
[[gnu::noinline]] PackedResult CombineDigitByDigit(Word a, Word b, unsigned digits, bool subtract,
                                 bool destination_negative) {
  using Decimal = DecimalWord<Word>;
  Word result = 0;
  int carry = 0;
  for (unsigned i = 0; i < digits; ++i) {
    const int da = static_cast<int>(Decimal::DigitAt(a, i));
    const int db = static_cast<int>(Decimal::DigitAt(b, i));
    const int total = (subtract ? da - db : da + db) + carry;
    const int digit = (total % 10 + 10) % 10;
    carry = (total - digit) / 10;
    result |= static_cast<Word>(static_cast<unsigned>(digit)) << (4 * i);
  }
  if (!subtract || carry >= 0) return {result, destination_negative};
  // The difference went below zero: its magnitude is the ten's complement.
  const Word nines = Decimal::Repeat(9, digits);
  const Word magnitude = result == 0 ? 0 : Decimal::Add(nines - result, 1);
  return {magnitude, !destination_negative};
}

template <typename Word>
[[gnu::always_inline]] inline void AddPackedIn(const Byte* source, std::size_t source_length, Byte* destination,
                 std::size_t destination_length) {
  using Decimal = DecimalWord<Word>;
  // 1. Signs, and the digits: all 2L - 1 of the destination, and only as many
  //    of the source's low digits as the destination has.
  const auto digits = static_cast<unsigned>(2 * destination_length - 1);
  const Word digit_mask = (Word{1} << (4 * digits)) - 1;
  const std::size_t used = std::min(source_length, destination_length);
  const Word destination_word = LoadPacked<Word>(destination, destination_length);
  const Word source_word = LoadPacked<Word>(source + source_length - used, used);
  const bool destination_negative = IsNegativeSign(static_cast<unsigned>(destination_word & 0xF));
  const bool subtract = IsNegativeSign(static_cast<unsigned>(source_word & 0xF)) !=
                        destination_negative;
  const Word a = destination_word >> 4;
  const Word b = (source_word >> 4) & digit_mask;

  PackedResult result;
  if (Decimal::HasInvalidDigit(a) || Decimal::HasInvalidDigit(b)) [[unlikely]] {
    result = CombineDigitByDigit(a, b, digits, subtract, destination_negative);
  } else if (!subtract) {
    // 2. Equal signs: the sum; the carry out of the first digit is lost.
    result = {Decimal::Add(a, b) & digit_mask, destination_negative};
  } else {
    // 3. Different signs: a - b as a + (nines - b). A carry out means a > b and
    //    the difference is that sum plus one; otherwise b >= a and the
    //    difference is the nines' complement of the sum, with the sign turned.
    const Word nines = digit_mask / 0xF * 9;
    const Word sum = Decimal::Add(a, nines - b);
    if ((sum >> (4 * digits)) != 0) {
      result = {Decimal::Add(sum & digit_mask, 1), destination_negative};
    } else {
      result = {nines - sum, !destination_negative};
    }
  }
  // A zero from operands of opposite signs is positive.
  if (subtract && result.digits == 0) result.negative = false;
  const Word sign = result.negative ? kNegativeSign : kPositiveSign;
  const Word field = static_cast<Word>(result.digits) << 4 | sign;
  if constexpr (sizeof(Word) == 8) {
    StoreBigUpTo8(destination, destination_length, field);
  } else {
    StoreBig(destination, destination_length, field);
  }
}

constexpr bool IsAcceptedLength(std::size_t length) { return length >= 1 && length <= 16; }

[[gnu::noinline]] void AddPackedLong(const Byte* source, std::size_t source_length,
                                     Byte* destination, std::size_t destination_length) {
  if (!IsAcceptedLength(source_length) || !IsAcceptedLength(destination_length)) return;
  AddPackedIn<UInt128>(source, source_length, destination, destination_length);
}

}  // namespace

void AddPacked(const Byte* source, std::size_t source_length, Byte* destination,
               std::size_t destination_length) {
  assert(IsAcceptedLength(source_length) && IsAcceptedLength(destination_length) &&
         "AddPacked: lengths 1 to 16");
  // Destinations of up to 15 digits, the system's among them, in one 64-bit word.
  if (destination_length - 1 < 8 && IsAcceptedLength(source_length)) {
    AddPackedIn<std::uint64_t>(source, source_length, destination, destination_length);
    return;
  }
  AddPackedLong(source, source_length, destination, destination_length);
}

}  // namespace benchmk::fields
