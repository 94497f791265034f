// Packed-decimal addition, binary division and the fixed-point square root.
#pragma once

#include <cstddef>

#include "fields/numeric_moves.h"
#include "fields/representations.h"

namespace benchmk::fields {

// destination := destination + source, both packed decimal, in place, over
// all 2L - 1 digit positions of the destination (L its length); only as many
// of the source's last digits take part; a carry out of the first position
// is lost. Sign half-bytes B and D are negative, all others positive; the
// result carries C or D, and a zero from operands of opposite signs C (a zero
// from two negative operands keeps D).
// Digits are not validated: a half-byte A to F in a digit position counts
// as 10 to 15 at its place, and the result is always written in digits 0 to 9.
// Accepted: lengths 1 to 16; otherwise a programming error, as for MoveBinary.
void AddPacked(const Byte* source, std::size_t source_length, Byte* destination,
               std::size_t destination_length);

// quotient := dividend / divisor, truncated toward zero or rounded half away
// from zero, both operands signed or both unsigned; stored in two's
// complement at the quotient's length, high bytes dropped. A divisor of zero
// gives 0; no input can cause a processor fault.
// Accepted: lengths 1 to 16; otherwise a programming error, as for MoveBinary.
void DivideBinary(const Byte* dividend, std::size_t dividend_length, const Byte* divisor,
                  std::size_t divisor_length, Byte* quotient, std::size_t quotient_length,
                  Signedness signedness, Rounding rounding);

// result := square root of operand, both 16-byte signed binary with 19 implied
// decimal places: exactly the largest x with x^2 <= operand * 10^19, so a
// perfect square gives its root exactly and the root rounded to an integer
// is the true root rounded. The result's upper 4 bytes are always 0.
// A negative operand leaves the result unchanged.
// Needs 40 bytes of working stack (checked on entry; run-time error 18 ends
// the run when it is short).
void SquareRoot(const Byte* operand, Byte* result);

}  // namespace benchmk::fields
