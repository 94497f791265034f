// Packed-decimal addition, binary division and the fixed-point square root.
#pragma once

#include <cstddef>

#include "fields/numeric_moves.h"
#include "fields/representations.h"

namespace benchmk::fields {

// destination := destination + source, both packed decimal, in place.
// Accepted: lengths 1 to 16.
void AddPacked(const Byte* source, std::size_t source_length, Byte* destination,
               std::size_t destination_length);

// quotient := dividend / divisor, truncated toward zero or rounded half away
// from zero; a divisor of zero gives 0. Accepted: lengths 1 to 16.
void DivideBinary(const Byte* dividend, std::size_t dividend_length, const Byte* divisor,
                  std::size_t divisor_length, Byte* quotient, std::size_t quotient_length,
                  Signedness signedness, Rounding rounding);

// result := square root of operand, both 16-byte signed binary with 19 implied
// decimal places; a negative operand leaves the result unchanged.
// Needs 40 bytes of working stack (checked; run-time error 18 when short).
void SquareRoot(const Byte* operand, Byte* result);

}  // namespace benchmk::fields
