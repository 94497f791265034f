// Moves of binary values between fields of different lengths and scales.
//
// Binary operands are fields of 1 to 16 bytes, least significant byte first,
// given as spans of their bytes (their length is the span's). Values are
// exact integers: the caller has turned scale differences into decimal
// shifts or dropped places. These are the general services, for any accepted
// length; fields/field_shapes.h gives the same calls on fields whose lengths
// are known at compile time.
#pragma once

#include <span>

#include "fields/representations.h"
#include "fields/service_terms.h"

namespace benchmk::fields {

// How MoveBinary reads and scales its source.
struct MoveOptions {
  Signedness signedness = Signedness::kSigned;
  int shift = 0;        // decimal places added: the value times 10^shift
  int digit_limit = 0;  // the decimal digits kept, after the shift; 0: no limit
};

// How MoveRounded narrows its (signed) source.
struct RoundOptions {
  int dropped_places = 0;  // decimal places taken off, rounding half away from zero
};

// destination := sign * (|source| * 10^shift), reduced modulo 10^digit_limit
// when digit_limit > 0 (the shift comes first); stored in two's complement at
// the destination's length, high bytes that do not fit dropped; a zero is
// never stored as negative. Exact for every accepted argument.
// Accepted: lengths 1 to 16; digit_limit 0 to 38 (0: no limit); shift 0 to 57
// with |source| * 10^shift below 2^192 (24 bytes). Source and destination may
// be the same field. Anything else is a programming error: asserted in checked
// builds, and never a read or write outside the fields.
void MoveBinary(std::span<const Byte> source, std::span<Byte> destination,
                MoveOptions options = {});

// destination := signed source / 10^dropped_places, rounded half away from zero
// (the first dropped digit decides); stored like MoveBinary's result.
// Accepted: lengths 1 to 16; dropped_places 0 to 38; otherwise as MoveBinary.
// Needs kMoveRoundedWorkingStack bytes of working stack (checked on entry;
// run-time error 18 ends the run when it is short).
void MoveRounded(std::span<const Byte> source, std::span<Byte> destination, RoundOptions options);

}  // namespace benchmk::fields
