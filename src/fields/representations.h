// How record fields hold their values.
//
// Binary fields hold an integer least significant byte first, in two's
// complement when signed, on every machine; their capacity is that of their
// bytes. Packed-decimal
// fields hold two digits per byte, most significant first, with the sign in the
// last half-byte. Character fields hold ASCII text padded with spaces.
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "fields/byte_order.h"

namespace benchmk::fields {

using Byte = std::uint8_t;

// The longest numeric field, binary or packed: its value fits 128 bits, the
// width the field services compute in.
inline constexpr std::size_t kLongestNumericField = 16;

// Whether a numeric field may have this length, 1 to kLongestNumericField bytes.
inline constexpr bool IsFieldLength(std::size_t length) {
  return length >= 1 && length <= kLongestNumericField;
}

// A binary field of Length bytes, least significant byte first.
template <std::size_t Length>
struct alignas(Length >= 8 ? 8 : (Length >= 4 ? 4 : (Length >= 2 ? 2 : 1))) BinaryField {
  Byte bytes[Length];
};

using Halfword = BinaryField<2>;
using Fullword = BinaryField<4>;
using Doubleword = BinaryField<8>;

// A packed-decimal field of Length bytes: 2 * Length - 1 digits and a sign.
template <std::size_t Length>
struct PackedDecimal {
  Byte bytes[Length];
};

// A fixed-length character field.
template <std::size_t Length>
struct AlphanumericField {
  char chars[Length];
};

// An integer type of exactly Length bytes, for a binary field of that length.
template <typename Int, std::size_t Length>
concept IntegerOfLength = std::is_integral_v<Int> && sizeof(Int) == Length;

// Stores the low bytes of `value` into the field, two's complement.
template <std::size_t Length, IntegerOfLength<Length> Int>
inline constexpr void StoreBinary(BinaryField<Length>& field, Int value) {
  const auto bits = static_cast<std::make_unsigned_t<Int>>(value);
  if (std::is_constant_evaluated()) {
    for (std::size_t i = 0; i < Length; ++i) field.bytes[i] = static_cast<Byte>(bits >> (8 * i));
  } else {
    StoreLittleEndian(field.bytes, bits);
  }
}

// Reads the field as an integer of its own width.
template <typename Int, std::size_t Length>
requires IntegerOfLength<Int, Length>
inline constexpr Int LoadBinary(const BinaryField<Length>& field) {
  using Unsigned = std::make_unsigned_t<Int>;
  if (std::is_constant_evaluated()) {
    Unsigned bits = 0;
    for (std::size_t i = Length; i-- > 0;) bits = static_cast<Unsigned>(bits << 8 | field.bytes[i]);
    return static_cast<Int>(bits);
  }
  return static_cast<Int>(LoadLittleEndian<Unsigned>(field.bytes));
}

}  // namespace benchmk::fields
