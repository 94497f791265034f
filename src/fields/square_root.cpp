// SquareRoot: the root of a 19-place fixed-point value, exact to the last place.
//
// The root of a value v with 19 implied places is the integer square root of
// R = v * 10^19, read again with 19 places. It is computed exactly (the
// largest x with x * x <= R), so a perfect square gives its root exactly and
// the root rounded to an integer is the true root rounded:
// 1. a first guess from the double-precision root of R (53 correct bits);
// 2. one Newton correction computed from the exact residual R - g * g, which
//    leaves the guess within one of the root;
// 3. a final step up or down until x * x <= R < (x + 1) * (x + 1).
#include <cmath>
#include <cstdint>

#include "console/run/stack_check.h"
#include "fields/binary_access.h"
#include "fields/decimal_arithmetic.h"
#include "fields/powers_of_ten.h"
#include "fields/wide_integer.h"

namespace benchmk::fields {

namespace {

constexpr std::size_t kWorkingStack = 40;
constexpr std::size_t kOperandLength = 16;

// A non-negative double below 2^96 as an integer, truncated. Done in two
// words by hand: the compiler's conversion of a 128-bit integer is a library
// call.
UInt128 ToUInt128(double value) {
  const auto high = static_cast<std::uint64_t>(static_cast<std::int64_t>(value * 0x1p-64));
  const double low = value - static_cast<double>(high) * 0x1p64;  // exact: the low bits of value
  return MakeUInt128(high, static_cast<std::uint64_t>(low));
}

// The largest x with x * x <= radicand, for a radicand below 2^192, given
// the radicand also as a double (`approximate`, within a few units of its
// last place).
UInt128 IntegerSquareRoot(const UInt192& radicand, double approximate) {
  if (radicand.IsZero()) return 0;
  // 1. First guess, relative error about 2^-52 (the root is below 2^96).
  const double guess = std::sqrt(approximate);
  const double half_reciprocal = 0.5 / guess;  // overlaps with the integer work below
  UInt128 root = ToUInt128(guess);
  // 2. Newton from the exact residual: root += (R - g^2) / (2g), the quotient
  //    taken in doubles, which is as accurate as this correction needs.
  UInt192 square = Multiply(root, root);
  const bool above = radicand < square;
  UInt192 residual = above ? square : radicand;
  residual.Subtract(above ? radicand : square);
  const auto correction =
      static_cast<std::uint64_t>(static_cast<std::int64_t>(residual.ToDouble() * half_reciprocal));
  root = above ? root - correction : root + correction;
  // 3. Settle the last unit from the exact square, stepping by 2x +- 1.
  square = Multiply(root, root);
  while (radicand < square) {
    square.Subtract(UInt192::From(2 * root - 1));
    --root;
  }
  for (;;) {
    UInt192 next = square;
    next.Add(UInt192::From(2 * root + 1));
    if (radicand < next) break;
    square = next;
    ++root;
  }
  return root;
}

}  // namespace

void SquareRoot(const Byte* operand, Byte* result) {
  // 1. Working stack; a negative operand leaves the result as it was.
  console::StackCheck(kWorkingStack);
  const SignAndMagnitude value = LoadSignAndMagnitude(operand, kOperandLength, true);
  if (value.negative) return;
  // 2. R = operand * 10^19, at most 2^127 * 10^19 < 2^192. Its double comes
  //    straight from the operand's, so that the first guess need not wait
  //    for the exact product.
  UInt192 radicand = UInt192::From(value.magnitude);
  radicand.MultiplyAdd(PowerOfTen(kWordDigits));
  //    The high word is below 2^63 and converts as a signed word.
  const auto high = static_cast<std::int64_t>(HighWord(value.magnitude));
  const double approximate =
      (static_cast<double>(high) * 0x1p64 + static_cast<double>(LowWord(value.magnitude))) * 1e19;
  // 3.-4. The root, below 2^96: 12 significant bytes, the upper 4 zero.
  StoreLittle(result, kOperandLength, IntegerSquareRoot(radicand, approximate));
}

}  // namespace benchmk::fields
