// AddPacked: destination := destination + source, both packed decimal, in
// place. The general service, for any accepted lengths (the whole contract is
// in decimal_arithmetic.h): a destination of up to 8 bytes is computed in one
// limb, a longer one in 128 bits.
//
// The steps: AddPackedIn (packed_digits.h), shared with the calls on fixed
// lengths; its digit-by-digit way, for digits A to F, is defined here.
//
// Sign half-bytes B and D are negative; every other value (A, C, E, F, and
// also 0 to 9, which a valid field never has there) reads as positive
// (IsNegativeSign, packed_access.h).
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <span>

#include "fields/decimal_arithmetic.h"
#include "fields/packed_access.h"
#include "fields/packed_digits.h"
#include "fields/wide_integer.h"

namespace benchmk::fields {

namespace {

constexpr bool IsAccepted(std::size_t source_length, std::size_t destination_length) {
  return IsFieldLength(source_length) && IsFieldLength(destination_length);
}

// The digits of a and b (sign half-bytes taken off), `digits` of them,
// combined one position at a time, as the destination's integer with its
// sign. A half-byte A to F counts 10 to 15 at its place and carries into the
// next digit as an over-full digit would; the result has digits 0 to 9.
template <typename Int>
Int CombineDigitByDigit(Int a, Int b, unsigned digits, bool subtract, bool destination_negative) {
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

}  // namespace

template <ServiceWidth Int>
[[gnu::noinline]] void AddDigitByDigit(Int source_value, Int destination_value, Byte* destination,
                                       std::size_t destination_length) {
  const Int sum = CombineDigitByDigit(
      Int{destination_value >> 4}, Int{source_value >> 4}, DigitsOf(destination_length),
      SignsDiffer(source_value, destination_value), IsNegativeField(destination_value));
  StoreBig<Int>(destination, destination_length, sum);
}

template void AddDigitByDigit(std::uint64_t, std::uint64_t, Byte*, std::size_t);
template void AddDigitByDigit(UInt128, UInt128, Byte*, std::size_t);

void AddPacked(std::span<const Byte> source, std::span<Byte> destination) {
  assert(IsAccepted(source.size(), destination.size()) && "AddPacked: lengths 1 to 16");
  if (!IsAccepted(source.size(), destination.size())) return;
  if (FitsLimb(destination.size())) {
    AddPackedIn<std::uint64_t>(source.data(), source.size(), destination.data(),
                               destination.size());
  } else {
    AddPackedIn<UInt128>(source.data(), source.size(), destination.data(), destination.size());
  }
}

}  // namespace benchmk::fields
