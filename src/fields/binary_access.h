// Reading and writing binary fields whose length is known only at run time.
//
// A field of 1 to 16 bytes is read with at most two word loads that may
// overlap inside the field, never past its ends, and written the same way;
// overlapping stores write the same bytes twice. Lengths outside 1 to 16 are
// the callers' to reject.
#pragma once

#include <cassert>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "fields/representations.h"
#include "fields/wide_integer.h"

namespace benchmk::fields {

inline std::uint64_t Load64(const Byte* bytes) {
  std::uint64_t value;
  std::memcpy(&value, bytes, sizeof value);
  return value;
}
inline std::uint32_t Load32(const Byte* bytes) {
  std::uint32_t value;
  std::memcpy(&value, bytes, sizeof value);
  return value;
}
inline void Store64(Byte* bytes, std::uint64_t value) { std::memcpy(bytes, &value, sizeof value); }
inline void Store32(Byte* bytes, std::uint32_t value) { std::memcpy(bytes, &value, sizeof value); }

inline constexpr unsigned BitsOf(std::size_t length) { return static_cast<unsigned>(8 * length); }

// The 1 to 8 bytes as an unsigned number, least significant byte first.
inline std::uint64_t LoadLittleUpTo8(const Byte* bytes, std::size_t length) {
  assert(length >= 1 && length <= 8);
  if (length >= 4) {
    const std::uint64_t low = Load32(bytes);
    const std::uint64_t high = Load32(bytes + length - 4);
    return low | high << BitsOf(length - 4);
  }
  // First, middle and last byte; for 1 or 2 bytes some of them coincide.
  const std::size_t middle = length / 2;
  return std::uint64_t{bytes[0]} | std::uint64_t{bytes[middle]} << BitsOf(middle) |
         std::uint64_t{bytes[length - 1]} << BitsOf(length - 1);
}

// The 1 to 16 bytes as an unsigned number, least significant byte first.
inline UInt128 LoadLittle(const Byte* bytes, std::size_t length) {
  assert(length >= 1 && length <= 16);
  if (length > 8) {
    return Load64(bytes) | UInt128{Load64(bytes + length - 8)} << BitsOf(length - 8);
  }
  return LoadLittleUpTo8(bytes, length);
}

// Stores the low `length` (1 to 16) bytes of `value`, least significant first.
inline void StoreLittle(Byte* bytes, std::size_t length, UInt128 value) {
  assert(length >= 1 && length <= 16);
  if (length >= 8) {
    Store64(bytes, LowWord(value));
    Store64(bytes + length - 8, LowWord(value >> BitsOf(length - 8)));
    return;
  }
  const std::uint64_t low = LowWord(value);
  if (length >= 4) {
    Store32(bytes, static_cast<std::uint32_t>(low));
    Store32(bytes + length - 4, static_cast<std::uint32_t>(low >> BitsOf(length - 4)));
    return;
  }
  const std::size_t middle = length / 2;
  bytes[0] = static_cast<Byte>(low);
  bytes[middle] = static_cast<Byte>(low >> BitsOf(middle));
  bytes[length - 1] = static_cast<Byte>(low >> BitsOf(length - 1));
}

// A number as the services compute with it: a sign set aside and a magnitude.
struct SignAndMagnitude {
  UInt128 magnitude;
  bool negative;
};

// Reads a field of 1 to 16 bytes: two's complement when signed (the magnitude
// of the most negative value, 2^(8*length-1), still fits), else plain binary.
inline SignAndMagnitude LoadSignAndMagnitude(const Byte* bytes, std::size_t length,
                                             bool is_signed) {
  const UInt128 raw = LoadLittle(bytes, length);
  const unsigned spare = 128 - BitsOf(length);
  if (!is_signed || ((raw >> (BitsOf(length) - 1)) & 1) == 0) return {raw, false};
  const Int128 value = static_cast<Int128>(raw << spare) >> spare;  // sign-extended
  return {UInt128{0} - static_cast<UInt128>(value), true};
}

// Two's complement of sign and magnitude, as many low bytes as a field keeps.
inline UInt128 ApplySign(UInt128 magnitude, bool negative) {
  return negative ? UInt128{0} - magnitude : magnitude;
}

}  // namespace benchmk::fields
