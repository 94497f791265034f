// Fields of 1 to 16 bytes read and written in pieces, in either byte order.
//
// Contract:
// - LoadPieces<Order, Int> reads a field of 1 to sizeof(Int) bytes as one
//   unsigned number in the stated order; StorePieces<Order, Int> writes the
//   number's low bytes back in that order. Int is the width the services
//   compute in: one limb (std::uint64_t) or UInt128.
// - The field is read and written in pieces of 8, 4, 2 and 1 bytes, as the
//   length's bits give them, from the field's start, widest first (a field
//   of 16 bytes as two pieces of 8), never past either end. A field written
//   and then read again is therefore read from exactly the stores that wrote
//   it, which the processor forwards without delay.
// - With a length known at compile time (the calls of field_shapes.h, once
//   inlined) every test of the length folds away, leaving only the pieces.
// - Binary fields (binary_access.h) are little-endian, packed fields
//   (packed_access.h) big-endian; both are this one definition.
#pragma once

#include <bit>
#include <cassert>
#include <cstddef>
#include <cstdint>

#include "fields/byte_order.h"
#include "fields/representations.h"
#include "fields/wide_integer.h"

namespace benchmk::fields {

inline constexpr unsigned BitsOf(std::size_t length) { return static_cast<unsigned>(8 * length); }

namespace pieces_detail {

template <std::endian Order, FixedUnsigned Piece>
inline Piece LoadPiece(const Byte* bytes) {
  if constexpr (Order == std::endian::little) {
    return LoadLittleEndian<Piece>(bytes);
  } else {
    return LoadBigEndian<Piece>(bytes);
  }
}

template <std::endian Order, FixedUnsigned Piece>
inline void StorePiece(Byte* bytes, Piece value) {
  if constexpr (Order == std::endian::little) {
    StoreLittleEndian(bytes, value);
  } else {
    StoreBigEndian(bytes, value);
  }
}

// The piece at `at` joined to the value read so far: above it in a
// little-endian field, below it in a big-endian one.
template <std::endian Order, typename Int, FixedUnsigned Piece>
[[gnu::always_inline]] inline void Take(const Byte* bytes, Int& value, std::size_t& at) {
  const Int piece{LoadPiece<Order, Piece>(bytes + at)};
  if constexpr (Order == std::endian::little) {
    value |= piece << BitsOf(at);
  } else if constexpr (sizeof(Piece) < sizeof(Int)) {
    value = value << BitsOf(sizeof(Piece)) | piece;
  } else {
    value = piece;  // the only piece
  }
  at += sizeof(Piece);
}

// The piece of `value` that lands at `at` in a field of `length` bytes.
template <std::endian Order, typename Int, FixedUnsigned Piece>
[[gnu::always_inline]] inline void Put(Byte* bytes, std::size_t length, Int value,
                                       std::size_t& at) {
  const std::size_t below = Order == std::endian::little ? at : length - at - sizeof(Piece);
  StorePiece<Order>(bytes + at, static_cast<Piece>(value >> BitsOf(below)));
  at += sizeof(Piece);
}

}  // namespace pieces_detail

template <std::endian Order, typename Int>
[[gnu::always_inline]] inline Int LoadPieces(const Byte* bytes, std::size_t length) {
  using namespace pieces_detail;
  assert(length >= 1 && length <= sizeof(Int));
  Int value{0};
  std::size_t at = 0;
  if (length == sizeof(Int)) {
    Take<Order, Int, std::uint64_t>(bytes, value, at);
    if constexpr (sizeof(Int) == 16) Take<Order, Int, std::uint64_t>(bytes, value, at);
    return value;
  }
  if constexpr (sizeof(Int) == 16) {
    if (length & 8) Take<Order, Int, std::uint64_t>(bytes, value, at);
  }
  if (length & 4) Take<Order, Int, std::uint32_t>(bytes, value, at);
  if (length & 2) Take<Order, Int, std::uint16_t>(bytes, value, at);
  if (length & 1) Take<Order, Int, std::uint8_t>(bytes, value, at);
  return value;
}

template <std::endian Order, typename Int>
[[gnu::always_inline]] inline void StorePieces(Byte* bytes, std::size_t length, Int value) {
  using namespace pieces_detail;
  assert(length >= 1 && length <= sizeof(Int));
  std::size_t at = 0;
  if (length == sizeof(Int)) {
    Put<Order, Int, std::uint64_t>(bytes, length, value, at);
    if constexpr (sizeof(Int) == 16) Put<Order, Int, std::uint64_t>(bytes, length, value, at);
    return;
  }
  if constexpr (sizeof(Int) == 16) {
    if (length & 8) Put<Order, Int, std::uint64_t>(bytes, length, value, at);
  }
  if (length & 4) Put<Order, Int, std::uint32_t>(bytes, length, value, at);
  if (length & 2) Put<Order, Int, std::uint16_t>(bytes, length, value, at);
  if (length & 1) Put<Order, Int, std::uint8_t>(bytes, length, value, at);
}

}  // namespace benchmk::fields
