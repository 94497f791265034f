// Reading and writing packed-decimal fields as one unsigned word.
//
// A packed field is most significant digit first, so its bytes are read as a
// big-endian number: the sign half-byte lands in the low four bits, the last
// digit above it, and so on. A field of up to 8 bytes fits a 64-bit word,
// one of up to 16 bytes a 128-bit word. As with binary fields, the loads and
// stores may overlap inside the field and never pass its ends.
#pragma once

#include <cassert>
#include <cstddef>
#include <cstdint>

#include "fields/binary_access.h"
#include "fields/representations.h"
#include "fields/wide_integer.h"

namespace benchmk::fields {

// The 1 to 8 bytes as a big-endian number.
inline std::uint64_t LoadBigUpTo8(const Byte* bytes, std::size_t length) {
  assert(length >= 1 && length <= 8);
  if (length >= 4) {
    const std::uint64_t high = __builtin_bswap32(Load32(bytes));
    const std::uint64_t low = __builtin_bswap32(Load32(bytes + length - 4));
    return high << BitsOf(length - 4) | low;
  }
  const std::size_t middle = length / 2;
  return std::uint64_t{bytes[0]} << BitsOf(length - 1) |
         std::uint64_t{bytes[middle]} << BitsOf(length - 1 - middle) | bytes[length - 1];
}

inline void StoreBigUpTo8(Byte* bytes, std::size_t length, std::uint64_t value) {
  assert(length >= 1 && length <= 8);
  if (length >= 4) {
    Store32(bytes, __builtin_bswap32(static_cast<std::uint32_t>(value >> BitsOf(length - 4))));
    Store32(bytes + length - 4, __builtin_bswap32(static_cast<std::uint32_t>(value)));
    return;
  }
  const std::size_t middle = length / 2;
  bytes[0] = static_cast<Byte>(value >> BitsOf(length - 1));
  bytes[middle] = static_cast<Byte>(value >> BitsOf(length - 1 - middle));
  bytes[length - 1] = static_cast<Byte>(value);
}

// The 1 to 16 bytes as a big-endian number.
inline UInt128 LoadBig(const Byte* bytes, std::size_t length) {
  assert(length >= 1 && length <= 16);
  if (length <= 8) return LoadBigUpTo8(bytes, length);
  return UInt128{LoadBigUpTo8(bytes, length - 8)} << 64 |
         __builtin_bswap64(Load64(bytes + length - 8));
}

inline void StoreBig(Byte* bytes, std::size_t length, UInt128 value) {
  assert(length >= 1 && length <= 16);
  if (length <= 8) {
    StoreBigUpTo8(bytes, length, LowWord(value));
    return;
  }
  StoreBigUpTo8(bytes, length - 8, HighWord(value));
  Store64(bytes + length - 8, __builtin_bswap64(LowWord(value)));
}

}  // namespace benchmk::fields
