// Binary fields read and written as numbers, and as the services compute
// with them: a sign set aside and a magnitude.
//
// Contract:
// - Int is the width a service computes in (ServiceWidth, service_terms.h):
//   one limb for fields of up to 8 bytes, UInt128 for fields of up to 16.
//   Each function here is one definition for both widths; field_shapes.h
//   picks the width from the lengths at compile time, and the general
//   services compute in UInt128.
// - A field of 1 to sizeof(Int) bytes is read least significant byte first,
//   in the pieces of piecewise_access.h, and written the same way; other
//   lengths (see IsFieldLength) are the callers' to reject.
// - A signed field is two's complement; the magnitude of its most negative
//   value, 2^(8*length-1), still fits the width.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>

#include "fields/piecewise_access.h"
#include "fields/representations.h"
#include "fields/service_terms.h"
#include "fields/wide_integer.h"

namespace benchmk::fields {

// The 1 to sizeof(Int) bytes as an unsigned number, least significant byte first.
template <ServiceWidth Int>
[[gnu::always_inline]] inline Int LoadLittle(const Byte* bytes, std::size_t length) {
  return LoadPieces<std::endian::little, Int>(bytes, length);
}

// Stores the low `length` (1 to sizeof(Int)) bytes of `value`, least
// significant first.
template <ServiceWidth Int>
[[gnu::always_inline]] inline void StoreLittle(Byte* bytes, std::size_t length, Int value) {
  StorePieces<std::endian::little, Int>(bytes, length, value);
}

// Two's complement of sign and magnitude, as many low bytes as a field keeps.
template <ServiceWidth Int>
[[gnu::always_inline]] inline Int ApplySign(Int magnitude, bool negative) {
  return negative ? Int{0} - magnitude : magnitude;
}

// A signed field's `length` bytes, loaded as they are, extended to the
// width: the field's top bit copied into every bit above it.
template <ServiceWidth Int>
[[gnu::always_inline]] inline Int SignExtend(Int raw, std::size_t length) {
  const unsigned spare = BitsOf(sizeof(Int)) - BitsOf(length);
  return static_cast<Int>(static_cast<SignedWidth<Int>>(raw << spare) >> spare);
}

// The field's two's complement value extended to the width (for a signed
// field), or its plain binary value.
template <ServiceWidth Int>
[[gnu::always_inline]] inline Int LoadExtended(const Byte* bytes, std::size_t length,
                                               bool is_signed) {
  const Int raw = LoadLittle<Int>(bytes, length);
  return is_signed ? SignExtend(raw, length) : raw;
}

// A number as the services compute with it: a sign set aside and a magnitude.
template <ServiceWidth Int>
struct SignAndMagnitude {
  Int magnitude;
  bool negative;
};

// Reads a field of 1 to sizeof(Int) bytes: two's complement when signed,
// else plain binary.
template <ServiceWidth Int>
[[gnu::always_inline]] inline SignAndMagnitude<Int> LoadSignAndMagnitude(const Byte* bytes,
                                                                         std::size_t length,
                                                                         bool is_signed) {
  const Int raw = LoadLittle<Int>(bytes, length);
  if (!is_signed) return {raw, false};
  const Int value = SignExtend(raw, length);
  const bool negative = static_cast<SignedWidth<Int>>(value) < 0;
  return {ApplySign(value, negative), negative};
}

}  // namespace benchmk::fields
