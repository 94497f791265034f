// MoveRounded: a signed binary value narrowed by dropping decimal places, rounded.
#include <cassert>

#include "console/run_control.h"
#include "fields/binary_access.h"
#include "fields/numeric_moves.h"
#include "fields/powers_of_ten.h"
#include "fields/wide_integer.h"

namespace benchmk::fields {

namespace {

constexpr int kMaxDroppedPlaces = 38;
constexpr std::size_t kWorkingStack = 44;

// magnitude / 10^dropped, rounded half away from zero; magnitude <= 2^127.
UInt128 RoundedQuotient(UInt128 magnitude, int dropped) {
  if (dropped == 0) return magnitude;
  if (dropped <= kWordDigits) {
    const WordDivision division = DivideByWord(magnitude, PowerOfTen(dropped));
    return division.quotient + (division.remainder >= HalfPowerOfTen(dropped) ? 1 : 0);
  }
  // More than 19 places: first drop 19, truncating (2^127 < 10^19 * 2^64, so
  // the quotient fits one word); then the rest, rounding. Only the first
  // dropped digit decides, and it lies in the second step.
  const std::uint64_t truncated =
      LowWord(DivideByWord(magnitude, PowerOfTen(kWordDigits)).quotient);
  const int rest = dropped - kWordDigits;
  const std::uint64_t quotient = truncated / PowerOfTen(rest);
  const std::uint64_t remainder = truncated % PowerOfTen(rest);
  return UInt128{quotient} + (remainder >= HalfPowerOfTen(rest) ? 1 : 0);
}

}  // namespace

void MoveRounded(const Byte* source, std::size_t source_length, Byte* destination,
                 std::size_t destination_length, int dropped_places) {
  // 1. Working stack.
  console::StackCheck(kWorkingStack);
  const bool accepted = source_length >= 1 && source_length <= 16 && destination_length >= 1 &&
                        destination_length <= 16 && dropped_places >= 0 &&
                        dropped_places <= kMaxDroppedPlaces;
  assert(accepted && "MoveRounded: lengths 1 to 16, dropped places 0 to 38");
  if (!accepted) return;
  // 2. Sign and magnitude; 3.-4. rounded division by 10^d; 5. sign and store.
  const SignAndMagnitude value = LoadSignAndMagnitude(source, source_length, true);
  const UInt128 quotient = RoundedQuotient(value.magnitude, dropped_places);
  StoreLittle(destination, destination_length, ApplySign(quotient, value.negative));
}

}  // namespace benchmk::fields
