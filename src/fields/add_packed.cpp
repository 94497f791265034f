// AddPacked: one packed-decimal field added into another, in place.
//
// The digits of a field are handled all at once as binary-coded decimal in
// one word (a field of up to 8 bytes in 64 bits, up to 16 in 128 bits), left
// where the field has them, above the sign half-byte: with a six added to
// every digit, a decimal carry is a binary one, and a decimal sum is the
// binary sum with six more in every digit that carried; a subtraction takes
// six from the digits that borrowed. What carries out of the first digit
// falls outside the field's bytes and is not stored.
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

// Decimal digits in half-bytes 1 to Digits of a word; half-byte 0 is the
// sign's place, which these forms leave as it is. A field of fewer digits
// than the word holds has zeros above its top digit; a narrower Digits fits
// the masks to the field itself, so that the carry out of its top digit
// lands in the half-byte above it (outside the field's bytes) instead of
// being looked for at the top of the word.
template <typename Word, unsigned Digits = 2 * sizeof(Word) - 1>
struct FieldDigits {
  static constexpr unsigned kHalfBytes = 2 * sizeof(Word);
  static_assert(Digits >= 1 && Digits < kHalfBytes);
  // Whether the top digit fills the word, so that its carry leaves the word.
  static constexpr bool kFull = Digits == kHalfBytes - 1;
  static constexpr Word kSixes = DecimalWord<Word>::Repeat(6, Digits) << 4;
  // Where a carry or borrow out of a digit arrives, for all digits whose
  // carry stays in the word.
  static constexpr Word kCarryBits = DecimalWord<Word>::Repeat(1, kFull ? Digits - 1 : Digits) << 8;
  static constexpr Word kTopSix = Word{6} << (4 * Digits);

  // a + b for valid digits: b's sign half-byte is zero, a's comes through,
  // and `extra` is added to the whole (new sign - old sign gives a its new
  // sign). The sixes go to b, so that a, which the caller loads last, goes
  // through few steps: one addition finds the carries, whose sixes are then
  // added to a + b + extra, computed alongside.
  static constexpr Word Add(Word a, Word b, Word extra = 0) {
    const Word biased = b + kSixes;
    const Word carried = a + biased;
    const Word carries = (carried ^ a ^ biased) & kCarryBits;
    const Word sum = a + (b + extra) + ((carries >> 2) | (carries >> 3));
    if constexpr (kFull) {
      // Only the unsigned overflow shows the top digit's carry.
      return sum + (carried < biased ? kTopSix : 0);
    } else {
      return sum;
    }
  }

  // x - y for valid digits, x >= y, both sign half-bytes zero.
  static constexpr Word Subtract(Word x, Word y) {
    const Word difference = x - y;
    const Word borrows = (x ^ y ^ difference) & kCarryBits;
    return difference - ((borrows >> 2) | (borrows >> 3));
  }

  // Whether any digit half-byte holds A to F: adding six then carries out
  // of it. The sign half-byte has nothing added and is not looked at.
  static constexpr bool HasInvalidDigit(Word digits) {
    const Word biased = digits + kSixes;
    const bool carried = ((biased ^ digits ^ kSixes) & kCarryBits) != 0;
    if constexpr (kFull) {
      return carried || biased < digits;
    } else {
      return carried;
    }
  }
};

constexpr unsigned SignFor(bool negative) { return negative ? kNegativeSign : kPositiveSign; }

// The digit-by-digit form, for fields holding half-bytes A to F in digit
// positions: each position's value may be up to 15, so a carry or borrow may
// be more than one. Takes the digits without their sign half-bytes and gives
// the destination's word with its sign, in registers, so that the callers'
// fast paths need not keep anything across the call.
template <typename Word>
[[gnu::noinline]] Word CombineDigitByDigit(Word a, Word b, unsigned digits, bool subtract,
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
  if (!subtract) return result << 4 | SignFor(destination_negative);
  if (carry >= 0) return result << 4 | SignFor(destination_negative && result != 0);
  // The difference went below zero: its magnitude is the ten's complement,
  // with the other sign. 10^n - result = (nines - result) + 1, which carries
  // no further than the digit that turns 9 + 1 into 0, and the digits are
  // valid here.
  if (result == 0) return Word{kPositiveSign};
  const Word nines = Decimal::Repeat(9, digits);
  const Word magnitude = FieldDigits<Word>::Add((nines - result) << 4, Word{1} << 4);
  return magnitude | SignFor(!destination_negative);
}

// The sum of two packed fields loaded as words (sign in the low half-byte),
// as the destination's word of `digits` digits with its sign. The source
// word holds no more digits than the destination.
template <typename Word, unsigned MaskedDigits = 2 * sizeof(Word) - 1>
[[gnu::always_inline]] inline Word AddFields(Word source_word, Word destination_word,
                                             unsigned digits) {
  using Digits = FieldDigits<Word, MaskedDigits>;
  const auto destination_sign = static_cast<unsigned>(destination_word & 0xF);
  const bool destination_negative = IsNegativeSign(destination_sign);
  const bool subtract =
      IsNegativeSign(static_cast<unsigned>(source_word & 0xF)) != destination_negative;
  const Word b = source_word & ~Word{0xF};

  if (Digits::HasInvalidDigit(destination_word) || Digits::HasInvalidDigit(b)) [[unlikely]] {
    return CombineDigitByDigit(Word{destination_word >> 4}, Word{b >> 4}, digits, subtract,
                               destination_negative);
  }
  if (!subtract) [[likely]] {
    // 2. Equal signs: the sum, keeping the sign. The destination's sign
    //    half-byte goes through the addition, which makes it C or D.
    return Digits::Add(destination_word, b, Word{SignFor(destination_negative)} - destination_sign);
  }
  // 3. Different signs: the smaller magnitude from the larger; the sign of
  //    the larger; a zero is positive.
  const Word a = destination_word & ~Word{0xF};
  if (a >= b) {
    const Word result = Digits::Subtract(a, b);
    return result | SignFor(destination_negative && result != 0);
  }
  return Digits::Subtract(b, a) | SignFor(!destination_negative);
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

// Every shape but the system's, out of line, so that AddPacked itself stays
// small enough to be inlined into its callers.
[[gnu::noinline]] void AddPackedOtherShapes(const Byte* source, std::size_t source_length,
                                            Byte* destination, std::size_t destination_length) {
  if (!IsAcceptedLength(source_length) || !IsAcceptedLength(destination_length)) return;
  // Destinations of up to 15 digits in one 64-bit word.
  if (destination_length <= 8) {
    AddPackedIn<std::uint64_t>(source, source_length, destination, destination_length);
  } else {
    AddPackedIn<UInt128>(source, source_length, destination, destination_length);
  }
}

}  // namespace

void AddPacked(const Byte* source, std::size_t source_length, Byte* destination,
               std::size_t destination_length) {
  assert(IsAcceptedLength(source_length) && IsAcceptedLength(destination_length) &&
         "AddPacked: lengths 1 to 16");
  if (source_length == 3 && destination_length == 5) [[likely]] {
    // The system's shape, 4 declared digits into 8, with its loads and stores
    // written out (2 + 1 and 1 + 4 bytes) and the masks fitted to its 9 digits. The source is read
    // in the pieces a copy of a 3-byte constant is stored in (2 + 1), so that the loads take the
    // stored bytes straight from the store buffer.
    const std::uint64_t source_word = std::uint64_t{LoadBig16(source)} << 8 | source[2];
    const std::uint64_t destination_word =
        std::uint64_t{destination[0]} << 32 | LoadBig32(destination + 1);
    constexpr unsigned kDigits = 9;
    const std::uint64_t sum =
        AddFields<std::uint64_t, kDigits>(source_word, destination_word, kDigits);
    destination[0] = static_cast<Byte>(sum >> 32);
    StoreBig32(destination + 1, static_cast<std::uint32_t>(sum));
    return;
  }
  AddPackedOtherShapes(source, source_length, destination, destination_length);
}

}  // namespace benchmk::fields
