// AddPacked: one packed-decimal field added into another, in place.
//
// The digits of a field are handled all at once as binary-coded decimal in
// one word (a field of up to 8 bytes in 64 bits, up to 16 in 128 bits), left
// where the field has them, above the sign half-byte: a decimal addition is a
// binary addition with a six added to every digit, after which the digits
// that produced no carry give their six back; a subtraction takes six from
// the digits that borrowed. What carries out of the first digit falls outside
// the field's bytes and is not stored.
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

// A word of decimal digits from half-byte 0 up, for the digit-by-digit path.
template <typename Word>
struct DecimalWord {
  static constexpr Word Repeat(unsigned nibble, unsigned count) {
    Word word = 0;
    for (unsigned i = 0; i < count; ++i) word = word << 4 | nibble;
    return word;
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

// Decimal digits in a word's half-bytes 1 and up; half-byte 0 (the sign's
// place) is kept zero.
template <typename Word>
struct FieldDigits {
  static constexpr unsigned kHalfBytes = 2 * sizeof(Word);
  static constexpr Word kSixes = DecimalWord<Word>::Repeat(6, kHalfBytes - 1) << 4;
  // Where a carry or borrow out of a digit arrives, for all but the top one.
  static constexpr Word kCarryBits = DecimalWord<Word>::Repeat(1, kHalfBytes - 2) << 8;
  static constexpr Word kTopSix = Word{6} << (4 * (kHalfBytes - 1));

  // a + b for valid digits. The top half-byte's carry leaves the word, where
  // only the unsigned overflow shows it.
  static constexpr Word Add(Word a, Word b) {
    const Word biased = a + kSixes;
    const Word sum = biased + b;
    const Word no_carry = ~(sum ^ biased ^ b) & kCarryBits;
    const Word top_fix = sum < biased ? 0 : kTopSix;
    return (sum - top_fix) - ((no_carry >> 2) | (no_carry >> 3));
  }

  // x - y for valid digits, x >= y.
  static constexpr Word Subtract(Word x, Word y) {
    const Word difference = x - y;
    const Word borrows = (x ^ y ^ difference) & kCarryBits;
    return difference - ((borrows >> 2) | (borrows >> 3));
  }

  // Whether any half-byte holds A to F: adding six then carries out of it.
  static constexpr bool HasInvalidDigit(Word digits) {
    const Word biased = digits + kSixes;
    return ((biased ^ digits ^ kSixes) & kCarryBits) != 0 || biased < digits;
  }
};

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
  // 10^n - result = (nines - result) + 1, which carries no further than
  // the digit that turns 9 + 1 into 0, and the digits are valid here.
  const Word nines = Decimal::Repeat(9, digits);
  Word magnitude = 0;
  if (result != 0) {
    magnitude = FieldDigits<Word>::Add((nines - result) << 4, Word{1} << 4) >> 4;
  }
  return {magnitude, !destination_negative};
}

// The sum of two packed fields loaded as words (sign in the low half-byte),
// as the destination's word of `digits` digits with its sign.
template <typename Word>
[[gnu::always_inline]] inline Word AddFields(Word source_word, Word destination_word,
                                             unsigned digits) {
  using Digits = FieldDigits<Word>;
  const Word digit_mask = ((Word{1} << (4 * digits)) - 1) << 4;
  const bool destination_negative = IsNegativeSign(static_cast<unsigned>(destination_word & 0xF));
  const bool subtract =
      IsNegativeSign(static_cast<unsigned>(source_word & 0xF)) != destination_negative;
  const Word a = destination_word & ~Word{0xF};
  const Word b = source_word & digit_mask;

  Word result;
  bool negative = destination_negative;
  if (Digits::HasInvalidDigit(a) || Digits::HasInvalidDigit(b)) [[unlikely]] {
    const PackedResult slow =
        CombineDigitByDigit(Word{a >> 4}, Word{b >> 4}, digits, subtract, destination_negative);
    result = static_cast<Word>(slow.digits) << 4;
    negative = slow.negative && (!subtract || result != 0);
  } else if (!subtract) {
    // 2. Equal signs: the sum, keeping the sign.
    result = Digits::Add(a, b);
  } else if (a >= b) {
    // 3. Different signs: the smaller magnitude from the larger; the sign of
    //    the larger; a zero is positive.
    result = Digits::Subtract(a, b);
    negative = destination_negative && result != 0;
  } else {
    result = Digits::Subtract(b, a);
    negative = !destination_negative;
  }
  return result | (negative ? kNegativeSign : kPositiveSign);
}

// 1. Signs and digits: all 2L - 1 of the destination, and only as many of
//    the source's last digits as the destination has.
template <typename Word>
[[gnu::always_inline]] inline void AddPackedIn(const Byte* source, std::size_t source_length,
                                               Byte* destination, std::size_t destination_length) {
  const auto digits = static_cast<unsigned>(2 * destination_length - 1);
  const std::size_t used = std::min(source_length, destination_length);
  const Word sum = AddFields(LoadPacked<Word>(source + source_length - used, used),
                             LoadPacked<Word>(destination, destination_length), digits);
  if constexpr (sizeof(Word) == 8) {
    StoreBigUpTo8(destination, destination_length, sum);
  } else {
    StoreBig(destination, destination_length, sum);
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
  if (source_length == 3 && destination_length == 5) [[likely]] {
    // The system's shape, 4 declared digits into 8, with its loads and stores
    // written out: 2 + 1 and 1 + 4 bytes. The source is read in the pieces a
    // copy of a 3-byte constant is stored in (2 + 1), so that the loads take
    // the stored bytes straight from the store buffer.
    const std::uint64_t source_word = std::uint64_t{LoadBig16(source)} << 8 | source[2];
    const std::uint64_t destination_word =
        std::uint64_t{destination[0]} << 32 | LoadBig32(destination + 1);
    const std::uint64_t sum = AddFields(source_word, destination_word, 9);
    destination[0] = static_cast<Byte>(sum >> 32);
    StoreBig32(destination + 1, static_cast<std::uint32_t>(sum));
    return;
  }
  // Destinations of up to 15 digits in one 64-bit word.
  if (destination_length - 1 < 8 && IsAcceptedLength(source_length)) {
    AddPackedIn<std::uint64_t>(source, source_length, destination, destination_length);
    return;
  }
  AddPackedLong(source, source_length, destination, destination_length);
}

}  // namespace benchmk::fields
