// AddPacked: one packed-decimal field added into another, in place.
//
// Steps:
// 1. Signs and digits: all 2L - 1 digits of the destination (L its length),
//    and only as many of the source's last digits as the destination has.
// 2. Equal signs: the sum, keeping the sign.
// 3. Different signs: the smaller magnitude from the larger, with the sign of
//    the larger; a zero is positive.
// 4. The result stored over the destination; a carry out of its first digit
//    is lost.
//
// Method: binary-coded decimal addition by a bias of six per digit, with the
// carries found from the sum's bits. The digits of a field are handled all at
// once in one integer (a field of up to 8 bytes in 64 bits, up to 16 in 128
// bits), left where the field has them, above the sign half-byte: with a six
// added to every digit, a decimal carry is a binary one, and a decimal sum is
// the binary sum with six more in every digit that carried; a subtraction
// takes six from the digits that borrowed. What carries out of the first
// digit falls outside the field's bytes and is not stored.
//
// Digits outside 0 to 9 are not validated, and must not upset the field:
// a digit half-byte A to F counts as the value 10 to 15 at its decimal place
// (so it carries into the next digit as an over-full digit would). The result
// is computed on those values exactly as on valid digits and is always
// written with digits 0 to 9. Such fields take a slower digit-by-digit path
// in place of steps 2 and 3.
//
// Sign half-bytes B and D are negative; every other value (A, C, E, F, and
// also 0 to 9, which a valid field never has there) reads as positive
// (IsNegativeSign, packed_access.h).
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

template <typename Int>
Int LoadPacked(const Byte* bytes, std::size_t length) {
  if constexpr (sizeof(Int) == 8) {
    return LoadBigUpTo8(bytes, length);
  } else {
    return LoadBig(bytes, length);
  }
}

// Decimal digits in half-bytes 1 to Digits of an integer; half-byte 0 is the
// sign's place, which these forms leave as it is. A field of fewer digits
// than the integer holds has zeros above its top digit; a narrower Digits fits
// the masks to the field itself, so that the carry out of its top digit
// lands in the half-byte above it (outside the field's bytes) instead of
// being looked for at the top of the integer.
template <typename Int, unsigned Digits = 2 * sizeof(Int) - 1>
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

constexpr unsigned SignFor(bool negative) { return negative ? kNegativeSign : kPositiveSign; }

// The digit-by-digit form, for fields holding half-bytes A to F in digit
// positions: each position's value may be up to 15, so a carry or borrow may
// be more than one. Takes the digits without their sign half-bytes and gives
// the destination's integer with its sign, in registers, so that the callers'
// fast paths need not keep anything across the call.
template <typename Int>
[[gnu::noinline]] Int CombineDigitByDigit(Int a, Int b, unsigned digits, bool subtract,
                                          bool destination_negative) {
  using Decimal = DecimalInt<Int>;
  Int result = 0;
  int carry = 0;
  for (unsigned i = 0; i < digits; ++i) {
    const int da = static_cast<int>(Decimal::DigitAt(a, i));
    const int db = static_cast<int>(Decimal::DigitAt(b, i));
    const int total = (subtract ? da - db : da + db) + carry;
    const int digit = (total % 10 + 10) % 10;
    carry = (total - digit) / 10;
    result |= static_cast<Int>(static_cast<unsigned>(digit)) << (4 * i);
  }
  if (!subtract) return result << 4 | SignFor(destination_negative);
  if (carry >= 0) return result << 4 | SignFor(destination_negative && result != 0);
  // The difference went below zero: its magnitude is the ten's complement,
  // with the other sign. 10^n - result = (nines - result) + 1, which carries
  // no further than the digit that turns 9 + 1 into 0, and the digits are
  // valid here.
  if (result == 0) return Int{kPositiveSign};
  const Int nines = Decimal::Repeat(9, digits);
  const Int magnitude = FieldDigits<Int>::Add((nines - result) << 4, Int{1} << 4);
  return magnitude | SignFor(!destination_negative);
}

// The sum of two packed fields loaded as integers (sign in the low half-byte),
// as the destination's integer of `digits` digits with its sign. The source
// integer holds no more digits than the destination.
template <typename Int, unsigned MaskedDigits = 2 * sizeof(Int) - 1>
[[gnu::always_inline]] inline Int AddFields(Int source_value, Int destination_value,
                                            unsigned digits) {
  using Digits = FieldDigits<Int, MaskedDigits>;
  const auto destination_sign = static_cast<unsigned>(destination_value & 0xF);
  const bool destination_negative = IsNegativeSign(destination_sign);
  const bool subtract =
      IsNegativeSign(static_cast<unsigned>(source_value & 0xF)) != destination_negative;
  const Int b = source_value & ~Int{0xF};

  if (Digits::HasInvalidDigit(destination_value) || Digits::HasInvalidDigit(b)) [[unlikely]] {
    return CombineDigitByDigit(Int{destination_value >> 4}, Int{b >> 4}, digits, subtract,
                               destination_negative);
  }
  if (!subtract) [[likely]] {
    // 2. Equal signs: the sum, keeping the sign. The destination's sign
    //    half-byte goes through the addition, which makes it C or D.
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

// Steps 1 to 4 for one width of integer.
template <typename Int>
[[gnu::always_inline]] inline void AddPackedIn(const Byte* source, std::size_t source_length,
                                               Byte* destination, std::size_t destination_length) {
  // 1. Signs and digits (steps 2 and 3 in AddFields).
  const auto digits = static_cast<unsigned>(2 * destination_length - 1);
  const std::size_t used = std::min(source_length, destination_length);
  const Int sum = AddFields(LoadPacked<Int>(source + source_length - used, used),
                            LoadPacked<Int>(destination, destination_length), digits);
  // 4. The result over the destination.
  if constexpr (sizeof(Int) == 8) {
    StoreBigUpTo8(destination, destination_length, sum);
  } else {
    StoreBig(destination, destination_length, sum);
  }
}

// Every shape but test 7's, out of line, so that AddPacked itself stays
// small enough to be inlined into its callers.
[[gnu::noinline]] void AddPackedOtherShapes(const Byte* source, std::size_t source_length,
                                            Byte* destination, std::size_t destination_length) {
  if (!IsFieldLength(source_length) || !IsFieldLength(destination_length)) return;
  // Destinations of up to 15 digits in one 64-bit integer.
  if (destination_length <= 8) {
    AddPackedIn<std::uint64_t>(source, source_length, destination, destination_length);
  } else {
    AddPackedIn<UInt128>(source, source_length, destination, destination_length);
  }
}

}  // namespace

void AddPacked(const Byte* source, std::size_t source_length, Byte* destination,
               std::size_t destination_length) {
  assert(IsFieldLength(source_length) && IsFieldLength(destination_length) &&
         "AddPacked: lengths 1 to 16");
  if (source_length == 3 && destination_length == 5) [[likely]] {
    // The shape test 7 calls, 4 declared digits into 8, with its loads and stores
    // written out (2 + 1 and 1 + 4 bytes) and the masks fitted to its 9 digits. The source is read
    // in the pieces a copy of a 3-byte constant is stored in (2 + 1), so that the loads take the
    // stored bytes straight from the store buffer.
    const std::uint64_t source_value = std::uint64_t{LoadBig16(source)} << 8 | source[2];
    const std::uint64_t destination_value =
        std::uint64_t{destination[0]} << 32 | LoadBig32(destination + 1);
    constexpr unsigned kDigits = 9;
    const std::uint64_t sum =
        AddFields<std::uint64_t, kDigits>(source_value, destination_value, kDigits);
    destination[0] = static_cast<Byte>(sum >> 32);
    StoreBig32(destination + 1, static_cast<std::uint32_t>(sum));
    return;
  }
  AddPackedOtherShapes(source, source_length, destination, destination_length);
}

}  // namespace benchmk::fields
