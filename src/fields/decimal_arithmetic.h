// Packed-decimal addition, binary division and the fixed-point square root.
//
// Operands are spans of their fields' bytes, as for the moves
// (fields/numeric_moves.h); fields/field_shapes.h gives the same calls on
// fields whose lengths are known at compile time.
#pragma once

#include <cstddef>
#include <span>

#include "fields/numeric_moves.h"
#include "fields/representations.h"

namespace benchmk::fields {

// How DivideBinary reads its operands and treats the remainder.
struct DivideOptions {
  Signedness signedness = Signedness::kSigned;  // both operands alike
  Rounding rounding = Rounding::kTruncated;
};

// SquareRoot's operand and result length, and its working stack.
inline constexpr std::size_t kRootFieldLength = 16;
inline constexpr std::size_t kSquareRootWorkingStack = 40;

// destination := destination + source, both packed decimal, in place, over
// all 2L - 1 digit positions of the destination (L its length); only as many
// of the source's last digits take part; a carry out of the first position
// is lost. Sign half-bytes B and D are negative, all others positive; the
// result carries C or D, and a zero from operands of opposite signs C (a zero
// from two negative operands keeps D).
// Digits are not validated: a half-byte A to F in a digit position counts
// as 10 to 15 at its place, and the result is always written in digits 0 to 9.
// Accepted: lengths 1 to 16; otherwise a programming error, as for MoveBinary.
void AddPacked(std::span<const Byte> source, std::span<Byte> destination);

// quotient := dividend / divisor, truncated toward zero or rounded half away
// from zero, both operands signed or both unsigned; stored in two's
// complement at the quotient's length, high bytes dropped. A divisor of zero
// gives 0; no input can cause a processor fault.
// Accepted: lengths 1 to 16; otherwise a programming error, as for MoveBinary.
void DivideBinary(std::span<const Byte> dividend, std::span<const Byte> divisor,
                  std::span<Byte> quotient, DivideOptions options = {});

// result := square root of operand, both 16-byte signed binary with 19 implied
// decimal places: exactly the largest x with x^2 <= operand * 10^19, so a
// perfect square gives its root exactly and the root rounded to an integer
// is the true root rounded. The result's upper 4 bytes are always 0.
// A negative operand leaves the result unchanged.
// Needs kSquareRootWorkingStack bytes of working stack (checked on entry;
// run-time error 18 ends the run when it is short).
void SquareRoot(std::span<const Byte, kRootFieldLength> operand,
                std::span<Byte, kRootFieldLength> result);

}  // namespace benchmk::fields
