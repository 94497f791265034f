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
// Method: binary-coded decimal addition on all the digits of a field at once,
// in one 64-bit integer for a field of up to 8 bytes and one 128-bit integer
// for up to 16 (fields/packed_digits.h, shared with the calls on fixed
// lengths in fields/field_shapes.h).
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
#include <span>

#include "fields/decimal_arithmetic.h"
#include "fields/packed_access.h"
#include "fields/packed_digits.h"
#include "fields/wide_integer.h"

namespace benchmk::fields {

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

template std::uint64_t CombineDigitByDigit(std::uint64_t, std::uint64_t, unsigned, bool, bool);
template UInt128 CombineDigitByDigit(UInt128, UInt128, unsigned, bool, bool);

namespace {

// Steps 1 to 4 for one width of integer.
template <typename Int>
[[gnu::always_inline]] inline void AddPackedIn(const Byte* source, std::size_t source_length,
                                               Byte* destination, std::size_t destination_length) {
  // 1. Signs and digits (steps 2 and 3 in AddFields).
  const auto digits = static_cast<unsigned>(2 * destination_length - 1);
  const std::size_t used = std::min(source_length, destination_length);
  const Int sum = AddFields(LoadBig<Int>(source + source_length - used, used),
                            LoadBig<Int>(destination, destination_length), digits);
  // 4. The result over the destination.
  StoreBig<Int>(destination, destination_length, sum);
}

}  // namespace

void AddPacked(std::span<const Byte> source, std::span<Byte> destination) {
  assert(IsFieldLength(source.size()) && IsFieldLength(destination.size()) &&
         "AddPacked: lengths 1 to 16");
  if (!IsFieldLength(source.size()) || !IsFieldLength(destination.size())) return;
  // Destinations of up to 15 digits in one 64-bit integer.
  if (destination.size() <= 8) {
    AddPackedIn<std::uint64_t>(source.data(), source.size(), destination.data(),
                               destination.size());
  } else {
    AddPackedIn<UInt128>(source.data(), source.size(), destination.data(), destination.size());
  }
}

}  // namespace benchmk::fields
