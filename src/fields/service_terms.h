// What the two faces of the field services and the kernel under them share:
// the widths they compute in, and the options with their accepted ranges.
//
// Contract:
// - ServiceWidth names the two widths: one limb (std::uint64_t), for fields
//   of up to 8 bytes, or UInt128, for fields of up to 16; SignedWidth is the
//   same bits read as two's complement. Every rule of the services is one
//   template on the width (numeric_kernel.h, binary_access.h, packed_digits.h).
// - The accepted ranges are those of the general services (numeric_moves.h,
//   decimal_arithmetic.h), which assert them; the calls on fixed lengths
//   (field_shapes.h) take a way of their own only inside them.
#pragma once

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "fields/powers_of_ten.h"
#include "fields/wide_integer.h"

namespace benchmk::fields {

template <typename Int>
concept ServiceWidth = std::same_as<Int, std::uint64_t> || std::same_as<Int, UInt128>;
template <ServiceWidth Int>
using SignedWidth = std::conditional_t<std::same_as<Int, std::uint64_t>, std::int64_t, Int128>;

// Whether a field of this length fits one limb.
inline constexpr bool FitsLimb(std::size_t length) { return length <= 8; }

enum class Signedness : bool { kUnsigned, kSigned };
enum class Rounding : bool { kTruncated, kRounded };

// The decimal shift of MoveBinary, 0 to 57: every power of ten the table
// holds, for a shifted 16-byte magnitude still below 2^192.
inline constexpr int kMaxShift = kLargestPowerOfTen;
// MoveBinary's digit limit, 1 to 38 (0: none), and MoveRounded's dropped
// places, 0 to 38: the digits of the widest value a field holds.
inline constexpr int kMaxDigitLimit = 38;
inline constexpr int kMaxDroppedPlaces = 38;

// MoveRounded's working stack, checked on entry.
inline constexpr std::size_t kMoveRoundedWorkingStack = 44;

}  // namespace benchmk::fields
