// MoveRounded: a signed binary value narrowed by dropping decimal places, rounded.
//
// Steps (1 here, 2 to 5 in MoveRoundedIn, numeric_kernel.h):
// 1. The working stack, checked on entry.
// 2. Sign and magnitude of the source.
// 3. Division of the magnitude by 10^d, d the dropped places.
// 4. Rounding half away from zero: up when the remainder is at least half
//    of 10^d.
// 5. The sign, and the destination's low bytes stored.
#include <cassert>

#include "console/run/stack_check.h"
#include "fields/numeric_kernel.h"
#include "fields/numeric_moves.h"
#include "fields/wide_integer.h"

namespace benchmk::fields {

namespace {

constexpr bool IsAccepted(std::size_t source_length, std::size_t destination_length,
                          int dropped_places) {
  return IsFieldLength(source_length) && IsFieldLength(destination_length) && dropped_places >= 0 &&
         dropped_places <= kMaxDroppedPlaces;
}

void MoveRoundedAnyShape(const Byte* source, std::size_t source_length, Byte* destination,
                         std::size_t destination_length, int dropped_places) {
  if (!IsAccepted(source_length, destination_length, dropped_places)) return;
  MoveRoundedIn<UInt128>(source, source_length, destination, destination_length, dropped_places);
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
