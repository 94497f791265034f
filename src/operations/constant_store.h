// Storing a constant into a whole work field.
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

namespace benchmk::operations {

namespace constant_store_detail {

// The unsigned integer of 1, 2, 4 or 8 bytes.
template <std::size_t Width>
using UnsignedOfWidth = std::conditional_t<
    Width == 8, std::uint64_t,
    std::conditional_t<Width == 4, std::uint32_t,
                       std::conditional_t<Width == 2, std::uint16_t, std::uint8_t>>>;

// The widest store of at most 8 bytes that fits what is left of the field.
constexpr std::size_t PieceWidth(std::size_t left) {
  return left >= 8 ? 8 : left >= 4 ? 4 : left >= 2 ? 2 : 1;
}

// The constant's bytes from `offset` on, as an integer whose representation
// in this machine's storage is those bytes.
template <std::size_t Width, std::size_t Length>
constexpr auto PieceOf(const std::array<unsigned char, Length>& bytes, std::size_t offset) {
  std::array<unsigned char, Width> piece{};
  for (std::size_t i = 0; i < Width; ++i) piece[i] = bytes[offset + i];
  return std::bit_cast<UnsignedOfWidth<Width>>(piece);
}

template <const auto& kValue, std::size_t Offset>
[[gnu::always_inline]] inline void StorePieces(unsigned char* to) {
  constexpr std::size_t kLength = sizeof kValue;
  if constexpr (Offset < kLength) {
    constexpr auto kBytes = std::bit_cast<std::array<unsigned char, kLength>>(kValue);
    constexpr std::size_t kWidth = PieceWidth(kLength - Offset);
    constexpr auto kPiece = PieceOf<kWidth>(kBytes, Offset);
    std::memcpy(to + Offset, &kPiece, kWidth);
    StorePieces<kValue, Offset + kWidth>(to);
  }
}

}  // namespace constant_store_detail

// field := kValue, a constant of the field's own type, written as a few
// integers known at compile time (the widest that fit, 8 bytes at most), so
// that every build stores immediate values. A copy of the whole field is a
// block copy, which a build may do by loading the constant from its storage
// first: a load that the timed step does not describe and that differs
// between compilers.
template <const auto& kValue, typename Field>
[[gnu::always_inline]] inline void StoreConstant(Field& field) {
  static_assert(std::is_same_v<std::remove_cvref_t<decltype(kValue)>, Field>);
  static_assert(std::is_trivially_copyable_v<Field>);
  constant_store_detail::StorePieces<kValue, 0>(reinterpret_cast<unsigned char*>(&field));
}

}  // namespace benchmk::operations
