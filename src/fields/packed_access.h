// Reading and writing packed-decimal fields as one unsigned integer.
//
// A packed field is most significant digit first, so its bytes are read as a
// big-endian number: the sign half-byte lands in the low four bits, the last
// digit above it, and so on. A field of up to 8 bytes fits a 64-bit integer
// (one limb), one of up to 16 bytes a 128-bit integer. As with binary fields,
// the bytes are read and written in the pieces of piecewise_access.h.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>

#include "fields/piecewise_access.h"
#include "fields/representations.h"
#include "fields/service_terms.h"
#include "fields/wide_integer.h"

namespace benchmk::fields {

// The digit half-bytes of a packed field of `length` bytes: all but its last,
// the sign.
inline constexpr unsigned DigitsOf(std::size_t length) {
  return static_cast<unsigned>(2 * length - 1);
}

// The sign half-bytes that read as negative, B and D, as a set: bit n stands
// for the half-byte value n (bits 11 and 13, 0x2800). Every other value, A, C,
// E, F and also 0 to 9, reads as positive.
inline constexpr unsigned kNegativeSignHalfBytes = 1u << 0xB | 1u << 0xD;

// Whether a sign half-byte (0 to 15) reads as negative.
inline constexpr bool IsNegativeSign(unsigned half_byte) {
  return ((kNegativeSignHalfBytes >> half_byte) & 1) != 0;
}

// The 1 to sizeof(Int) bytes as a big-endian number, in the pieces of
// piecewise_access.h.
template <ServiceWidth Int>
[[gnu::always_inline]] inline Int LoadBig(const Byte* bytes, std::size_t length) {
  return LoadPieces<std::endian::big, Int>(bytes, length);
}

// Stores the low `length` (1 to sizeof(Int)) bytes of `value`, most
// significant first.
template <ServiceWidth Int>
[[gnu::always_inline]] inline void StoreBig(Byte* bytes, std::size_t length, Int value) {
  StorePieces<std::endian::big, Int>(bytes, length, value);
}

}  // namespace benchmk::fields
