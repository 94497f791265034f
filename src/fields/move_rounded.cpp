// MoveRounded: a signed binary value narrowed by dropping decimal places, rounded.
//
// Steps:
// 1. The working stack, checked on entry.
// 2. Sign and magnitude of the source.
// 3. Division of the magnitude by 10^d, d the dropped places.
// 4. Rounding half away from zero: up when the remainder is at least half
//    of 10^d.
// 5. The sign, and the destination's low bytes stored.
#include <cassert>

#include "console/run/stack_check.h"
#include "fields/binary_access.h"
#include "fields/numeric_moves.h"
#include "fields/powers_of_ten.h"
#include "fields/wide_integer.h"

namespace benchmk::fields {

namespace {

constexpr bool IsAccepted(std::size_t source_length, std::size_t destination_length,
                          int dropped_places) {
  return IsFieldLength(source_length) && IsFieldLength(destination_length) && dropped_places >= 0 &&
         dropped_places <= kMaxDroppedPlaces;
}

// magnitude / 10^dropped, rounded half away from zero; magnitude <= 2^127.
UInt128 RoundedQuotient(UInt128 magnitude, int dropped) {
  if (dropped == 0) return magnitude;
  if (dropped <= kLimbDigits) {
    const LimbDivision division = DivideByLimb(magnitude, PowerOfTen(dropped));
    return division.quotient + (division.remainder >= HalfPowerOfTen(dropped) ? 1 : 0);
  }
  // More than 19 places: first drop 19, truncating (2^127 < 10^19 * 2^64, so
  // the quotient fits one limb); then the rest, rounding. Only the first
  // dropped digit decides, and it lies in the second step.
  const std::uint64_t truncated =
      LowLimb(DivideByLimb(magnitude, PowerOfTen(kLimbDigits)).quotient);
  const int rest = dropped - kLimbDigits;
  const std::uint64_t quotient = truncated / PowerOfTen(rest);
  const std::uint64_t remainder = truncated % PowerOfTen(rest);
  return UInt128{quotient} + (remainder >= HalfPowerOfTen(rest) ? 1 : 0);
}

void MoveRoundedAnyShape(const Byte* source, std::size_t source_length, Byte* destination,
                         std::size_t destination_length, int dropped_places) {
  if (!IsAccepted(source_length, destination_length, dropped_places)) return;
  // 2. Sign and magnitude; 3. and 4. rounded division by 10^d; 5. sign and
  //    store.
  const SignAndMagnitude value = LoadSignAndMagnitude(source, source_length, true);
  const UInt128 quotient = RoundedQuotient(value.magnitude, dropped_places);
  StoreLittle(destination, destination_length, ApplySign(quotient, value.negative));
}

}  // namespace

void MoveRounded(std::span<const Byte> source, std::span<Byte> destination, RoundOptions options) {
  // 1. The working stack.
  console::StackCheck(kMoveRoundedWorkingStack);
  assert(IsAccepted(source.size(), destination.size(), options.dropped_places) &&
         "MoveRounded: lengths 1 to 16, dropped places 0 to 38");
  MoveRoundedAnyShape(source.data(), source.size(), destination.data(), destination.size(),
                      options.dropped_places);
}

}  // namespace benchmk::fields
