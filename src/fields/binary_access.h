// Reading and writing binary fields whose length is known only at run time.
//
// A field of 1 to 16 bytes is read in pieces of 8, 4, 2 and 1 bytes, as its
// length's bits give them, never past its ends, and written in the same
// pieces; a field written and then read again is therefore read from exactly
// the stores that wrote it, which the processor forwards without delay.
// Other lengths (see IsFieldLength) are the callers' to reject.
#pragma once

#include <cassert>
#include <cstddef>
#include <cstdint>

#include "fields/byte_order.h"
#include "fields/representations.h"
#include "fields/wide_integer.h"

namespace benchmk::fields {

// The pieces: 8, 4 and 2 bytes, least significant first.
inline std::uint64_t Load64(const Byte* bytes) { return LoadLittleEndian<std::uint64_t>(bytes); }
inline std::uint32_t Load32(const Byte* bytes) { return LoadLittleEndian<std::uint32_t>(bytes); }
inline std::uint16_t Load16(const Byte* bytes) { return LoadLittleEndian<std::uint16_t>(bytes); }
inline void Store64(Byte* bytes, std::uint64_t value) { StoreLittleEndian(bytes, value); }
inline void Store32(Byte* bytes, std::uint32_t value) { StoreLittleEndian(bytes, value); }
inline void Store16(Byte* bytes, std::uint16_t value) { StoreLittleEndian(bytes, value); }

inline constexpr unsigned BitsOf(std::size_t length) { return static_cast<unsigned>(8 * length); }

// The 1 to 8 bytes as an unsigned number, least significant byte first, in
// the same pieces as LoadLittle.
inline std::uint64_t LoadLittleUpTo8(const Byte* bytes, std::size_t length) {
  assert(length >= 1 && length <= 8);
  if (length == 8) return Load64(bytes);
  std::uint64_t value = 0;
  std::size_t at = 0;
  if (length & 4) {
    value = Load32(bytes);
    at = 4;
  }
  if (length & 2) {
    value |= std::uint64_t{Load16(bytes + at)} << BitsOf(at);
    at += 2;
  }
  if (length & 1) value |= std::uint64_t{bytes[at]} << BitsOf(at);
  return value;
}

// Stores the low `length` (1 to 8) bytes of `value`, least significant first.
inline void StoreLittleUpTo8(Byte* bytes, std::size_t length, std::uint64_t value) {
  assert(length >= 1 && length <= 8);
  if (length == 8) {
    Store64(bytes, value);
    return;
  }
  std::size_t at = 0;
  if (length & 4) {
    Store32(bytes, static_cast<std::uint32_t>(value));
    at = 4;
  }
  if (length & 2) {
    Store16(bytes + at, static_cast<std::uint16_t>(value >> BitsOf(at)));
    at += 2;
  }
  if (length & 1) bytes[at] = static_cast<Byte>(value >> BitsOf(at));
}

// The 1 to 16 bytes as an unsigned number, least significant byte first.
inline UInt128 LoadLittle(const Byte* bytes, std::size_t length) {
  assert(IsFieldLength(length));
  if (length == 16) return MakeUInt128(Load64(bytes + 8), Load64(bytes));
  UInt128 value = 0;
  std::size_t at = 0;
  if (length & 8) {
    value = Load64(bytes);
    at = 8;
  }
  if (length & 4) {
    value |= UInt128{Load32(bytes + at)} << BitsOf(at);
    at += 4;
  }
  if (length & 2) {
    value |= UInt128{Load16(bytes + at)} << BitsOf(at);
    at += 2;
  }
  if (length & 1) value |= UInt128{bytes[at]} << BitsOf(at);
  return value;
}

// Stores the low `length` (1 to 16) bytes of `value`, least significant first.
inline void StoreLittle(Byte* bytes, std::size_t length, UInt128 value) {
  assert(IsFieldLength(length));
  if (length == 16) {
    Store64(bytes, LowLimb(value));
    Store64(bytes + 8, HighLimb(value));
    return;
  }
  std::size_t at = 0;
  if (length & 8) {
    Store64(bytes, LowLimb(value));
    at = 8;
  }
  if (length & 4) {
    Store32(bytes + at, static_cast<std::uint32_t>(value >> BitsOf(at)));
    at += 4;
  }
  if (length & 2) {
    Store16(bytes + at, static_cast<std::uint16_t>(value >> BitsOf(at)));
    at += 2;
  }
  if (length & 1) bytes[at] = static_cast<Byte>(value >> BitsOf(at));
}

// Two's complement of sign and magnitude, as many low bytes as a field keeps.
inline UInt128 ApplySign(UInt128 magnitude, bool negative) {
  return negative ? UInt128{0} - magnitude : magnitude;
}
inline std::uint64_t ApplySign(std::uint64_t magnitude, bool negative) {
  return negative ? std::uint64_t{0} - magnitude : magnitude;
}

// A signed field's `length` bytes, loaded as they are, extended to 128 bits:
// the field's top bit copied into every bit above it.
inline UInt128 SignExtend(UInt128 raw, std::size_t length) {
  const unsigned spare = 128 - BitsOf(length);
  return static_cast<UInt128>(static_cast<Int128>(raw << spare) >> spare);
}

// The same for a field of 1 to 8 bytes, extended to 64 bits.
inline std::uint64_t SignExtend(std::uint64_t raw, std::size_t length) {
  const unsigned spare = 64 - BitsOf(length);
  return static_cast<std::uint64_t>(static_cast<std::int64_t>(raw << spare) >> spare);
}

// The field's two's complement value extended to 128 bits (for a signed
// field), or its plain binary value.
inline UInt128 LoadExtended(const Byte* bytes, std::size_t length, bool is_signed) {
  const UInt128 raw = LoadLittle(bytes, length);
  if (!is_signed) return raw;
  return SignExtend(raw, length);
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
  if (!is_signed) return {raw, false};
  const UInt128 value = SignExtend(raw, length);
  const bool negative = static_cast<Int128>(value) < 0;
  return {ApplySign(value, negative), negative};
}

}  // namespace benchmk::fields
