// MoveBinary: binary field to binary field with a decimal shift and a digit limit.
#include <algorithm>
#include <array>
#include <cassert>
#include <utility>

#include "fields/binary_access.h"
#include "fields/numeric_moves.h"
#include "fields/powers_of_ten.h"
#include "fields/wide_integer.h"

namespace benchmk::fields {

namespace {

// 10^57 is the largest power of ten below 2^192.
constexpr int kMaxShift = 57;
constexpr int kMaxDigitLimit = 38;

// x mod 10^d for a one-word x, d 0 to 19, through a divisor the compiler
// knows, so that each becomes a multiplication instead of a division.
template <int Digits>
std::uint64_t WordModPowerOfTen(std::uint64_t x) {
  if constexpr (Digits == kWordDigits) {
    return x >= PowerOfTen(Digits) ? x - PowerOfTen(Digits) : x;
  } else {
    return x % PowerOfTen(Digits);
  }
}
template <int... Digits>
constexpr auto MakeWordModTable(std::integer_sequence<int, Digits...>) {
  return std::array<std::uint64_t (*)(std::uint64_t), sizeof...(Digits)>{
      &WordModPowerOfTen<Digits>...};
}
constexpr auto kWordModPowerOfTen =
    MakeWordModTable(std::make_integer_sequence<int, kWordDigits + 1>{});

// magnitude mod 10^limit, limit 1 to 38; the result is below 10^38 < 2^128.
UInt128 KeepDigits(UInt192 magnitude, int limit) {
  if (limit <= kWordDigits) return magnitude.DivideBy(PowerOfTen(limit));
  // The low 19 digits, then the next limit - 19 digits of what is above them.
  const std::uint64_t low_digits = magnitude.DivideBy(PowerOfTen(kWordDigits));
  const std::uint64_t high_digits = magnitude.DivideBy(PowerOfTen(limit - kWordDigits));
  return MultiplyWords(high_digits, PowerOfTen(kWordDigits)) + low_digits;
}

// Sources of up to 8 bytes shifted by at most 19 places: the product fits 128
// bits, which covers every move the system makes.
void MoveNarrow(const Byte* source, std::size_t source_length, Byte* destination,
                std::size_t destination_length, bool is_signed, int shift, int digit_limit) {
  std::uint64_t magnitude = LoadLittleUpTo8(source, source_length);
  bool negative = false;
  if (is_signed) {
    const unsigned spare = 64 - BitsOf(source_length);
    const auto value = static_cast<std::int64_t>(magnitude << spare) >> spare;
    negative = value < 0;
    if (negative) magnitude = std::uint64_t{0} - static_cast<std::uint64_t>(value);
  }
  UInt128 result;
  if (shift == 0) {
    result = digit_limit > 0 ? kWordModPowerOfTen[static_cast<std::size_t>(digit_limit)](magnitude)
                             : magnitude;
  } else {
    result = MultiplyWords(magnitude, PowerOfTen(shift));
    if (digit_limit > 0) {
      result = DivideByWord(result, PowerOfTen(digit_limit)).remainder;
    }
  }
  StoreLittle(destination, destination_length, ApplySign(result, negative));
}

}  // namespace

void MoveBinary(const Byte* source, std::size_t source_length, Byte* destination,
                std::size_t destination_length, Signedness signedness, int shift,
                int digit_limit) {
  const bool accepted = source_length >= 1 && source_length <= 16 && destination_length >= 1 &&
                        destination_length <= 16 && shift >= 0 && shift <= kMaxShift &&
                        digit_limit >= 0 && digit_limit <= kMaxDigitLimit;
  assert(accepted && "MoveBinary: lengths 1 to 16, shift 0 to 57, digit limit 0 to 38");
  if (!accepted) return;
  const bool is_signed = signedness == Signedness::kSigned;

  if (source_length <= 8 && shift <= kWordDigits && digit_limit <= kWordDigits) [[likely]] {
    MoveNarrow(source, source_length, destination, destination_length, is_signed, shift,
               digit_limit);
    return;
  }

  // 1. Sign and magnitude of the source.
  const SignAndMagnitude value = LoadSignAndMagnitude(source, source_length, is_signed);
  // 2. Shift: multiply by 10^19 at a time; the caller guarantees the product fits 24 bytes.
  UInt192 magnitude = UInt192::From(value.magnitude);
  for (int left = shift; left > 0; left -= kWordDigits) {
    [[maybe_unused]] const std::uint64_t lost =
        magnitude.MultiplyAdd(PowerOfTen(std::min(left, kWordDigits)));
    assert(lost == 0 && "MoveBinary: the shifted magnitude must fit 24 bytes");
  }
  // 3. Digit limit, after the shift.
  const UInt128 result = digit_limit > 0 ? KeepDigits(magnitude, digit_limit) : magnitude.Low128();
  // 4. Sign and store; the destination keeps at most 16 bytes, so the low 128
  //    bits of the two's complement are all that is needed.
  StoreLittle(destination, destination_length, ApplySign(result, value.negative));
}

}  // namespace benchmk::fields
