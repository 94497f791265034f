// Moves of binary values between fields of different lengths and scales.
//
// Binary operands are given as the address of their first (least significant)
// byte and their length. Values are exact integers: the caller has turned
// scale differences into decimal shifts or dropped places.
#pragma once

#include <cstddef>

#include "fields/representations.h"

namespace benchmk::fields {

enum class Signedness : bool { kUnsigned, kSigned };
enum class Rounding : bool { kTruncated, kRounded };

// destination := sign * (|source| * 10^shift), reduced modulo 10^digit_limit
// when digit_limit > 0 (the shift comes first); stored in two's complement at
// the destination's length, high bytes that do not fit dropped; a zero is
// never stored as negative. Exact for every accepted argument.
// Accepted: lengths 1 to 16; digit_limit 0 to 38 (0: no limit); shift 0 to 57
// with |source| * 10^shift below 2^192 (24 bytes). Source and destination may
// be the same field. Anything else is a programming error: asserted in checked
// builds, and never a read or write outside the fields.
void MoveBinary(const Byte* source, std::size_t source_length, Byte* destination,
                std::size_t destination_length, Signedness signedness, int shift, int digit_limit);

// destination := signed source / 10^dropped_places, rounded half away from zero
// (the first dropped digit decides); stored like MoveBinary's result.
// Accepted: lengths 1 to 16; dropped_places 0 to 38; otherwise as MoveBinary.
// Needs 44 bytes of working stack (checked on entry; run-time error 18 ends
// the run when it is short).
void MoveRounded(const Byte* source, std::size_t source_length, Byte* destination,
                 std::size_t destination_length, int dropped_places);

}  // namespace benchmk::fields
