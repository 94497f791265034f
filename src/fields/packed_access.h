// Reading and writing packed-decimal fields as one unsigned integer.
//
// A packed field is most significant digit first, so its bytes are read as a
// big-endian number: the sign half-byte lands in the low four bits, the last
// digit above it, and so on. A field of up to 8 bytes fits a 64-bit integer
// (one limb), one of up to 16 bytes a 128-bit integer. As with binary fields, the bytes are
// read and written in pieces of 8, 4, 2 and 1 bytes as the length's bits
// give them, from the front, never past the field's ends.
#pragma once

#include <cassert>
#include <cstddef>
#include <cstdint>

#include "fields/binary_access.h"
#include "fields/byte_order.h"
#include "fields/representations.h"
#include "fields/wide_integer.h"

namespace benchmk::fields {

// The sign half-bytes that read as negative, B and D, as a set: bit n stands
// for the half-byte value n (bits 11 and 13, 0x2800). Every other value, A, C,
// E, F and also 0 to 9, reads as positive.
inline constexpr unsigned kNegativeSignHalfBytes = 1u << 0xB | 1u << 0xD;

// Whether a sign half-byte (0 to 15) reads as negative.
inline constexpr bool IsNegativeSign(unsigned half_byte) {
  return ((kNegativeSignHalfBytes >> half_byte) & 1) != 0;
}

// The pieces: 8, 4 and 2 bytes, most significant first.
inline std::uint64_t LoadBig64(const Byte* bytes) { return LoadBigEndian<std::uint64_t>(bytes); }
inline std::uint32_t LoadBig32(const Byte* bytes) { return LoadBigEndian<std::uint32_t>(bytes); }
inline std::uint16_t LoadBig16(const Byte* bytes) { return LoadBigEndian<std::uint16_t>(bytes); }
inline void StoreBig64(Byte* bytes, std::uint64_t value) { StoreBigEndian(bytes, value); }
inline void StoreBig32(Byte* bytes, std::uint32_t value) { StoreBigEndian(bytes, value); }
inline void StoreBig16(Byte* bytes, std::uint16_t value) { StoreBigEndian(bytes, value); }

// The 1 to 8 bytes as a big-endian number. The pieces go from the front,
// widest first, as a copy of a field of that length is stored.
inline std::uint64_t LoadBigUpTo8(const Byte* bytes, std::size_t length) {
  assert(length >= 1 && length <= 8);
  if (length == 8) return LoadBig64(bytes);
  std::uint64_t value = 0;
  std::size_t at = 0;
  if (length & 4) {
    value = LoadBig32(bytes);
    at = 4;
  }
  if (length & 2) {
    value = value << 16 | LoadBig16(bytes + at);
    at += 2;
  }
  if (length & 1) value = value << 8 | bytes[at];
  return value;
}

inline void StoreBigUpTo8(Byte* bytes, std::size_t length, std::uint64_t value) {
  assert(length >= 1 && length <= 8);
  if (length == 8) {
    StoreBig64(bytes, value);
    return;
  }
  std::size_t at = 0;
  if (length & 4) {
    StoreBig32(bytes, static_cast<std::uint32_t>(value >> BitsOf(length - 4)));
    at = 4;
  }
  if (length & 2) {
    StoreBig16(bytes + at, static_cast<std::uint16_t>(value >> BitsOf(length - at - 2)));
    at += 2;
  }
  if (length & 1) bytes[at] = static_cast<Byte>(value);
}

// The 1 to 16 bytes as a big-endian number.
inline UInt128 LoadBig(const Byte* bytes, std::size_t length) {
  assert(IsFieldLength(length));
  if (length <= 8) return LoadBigUpTo8(bytes, length);
  return UInt128{LoadBigUpTo8(bytes, length - 8)} << 64 | LoadBig64(bytes + length - 8);
}

inline void StoreBig(Byte* bytes, std::size_t length, UInt128 value) {
  assert(IsFieldLength(length));
  if (length <= 8) {
    StoreBigUpTo8(bytes, length, LowLimb(value));
    return;
  }
  StoreBigUpTo8(bytes, length - 8, HighLimb(value));
  StoreBig64(bytes + length - 8, LowLimb(value));
}

}  // namespace benchmk::fields
