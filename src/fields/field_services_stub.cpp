// Placeholder definitions until the field services land.
#include "fields/decimal_arithmetic.h"
#include "fields/numeric_moves.h"

namespace benchmk::fields {

// Takes pointers and lengths, so it overloads the span-based MoveBinary rather than defining it;
// the destination keeps its previous bytes.
void MoveBinary(const Byte*, std::size_t, Byte*, std::size_t, Signedness, int, int) {}
void MoveRounded(const Byte*, std::size_t, Byte*, std::size_t, int) {}
void AddPacked(const Byte*, std::size_t, Byte*, std::size_t) {}
// Neither operand is read, so even a zero divisor leaves the quotient's bytes unchanged.
void DivideBinary(const Byte*, std::size_t, const Byte*, std::size_t, Byte*, std::size_t,
                  Signedness, Rounding) {}
void SquareRoot(const Byte*, Byte*) {}

}  // namespace benchmk::fields
