// MoveRounded: destination := signed source / 10^dropped_places, rounded half
// away from zero. The general service, for any accepted lengths and places
// (the whole contract is in numeric_moves.h), in 128 bits.
//
// The steps: MoveRoundedIn (numeric_kernel.h).
#include <cassert>
#include <cstddef>
#include <span>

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

}  // namespace

void MoveRounded(std::span<const Byte> source, std::span<Byte> destination, RoundOptions options) {
  assert(IsAccepted(source.size(), destination.size(), options.dropped_places) &&
         "MoveRounded: lengths 1 to 16, dropped places 0 to 38");
  if (!IsAccepted(source.size(), destination.size(), options.dropped_places)) return;
  MoveRoundedIn<UInt128>(source.data(), source.size(), destination.data(), destination.size(),
                         options.dropped_places);
}

}  // namespace benchmk::fields
