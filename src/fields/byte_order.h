// Unsigned integers of 1 to 8 bytes loaded from and stored to memory in a
// stated byte order, whatever the machine's own.
//
// Each load or store is one plain move of the integer's bytes; where the
// stated order is not the machine's, the integer's bytes are reversed in a
// register besides (a single instruction, or folded into the move, on the
// machines the program is built for). On a little-endian machine a
// little-endian load or store is therefore exactly the plain move.
#pragma once

#include <bit>
#include <concepts>
#include <cstdint>
#include <cstring>

namespace benchmk::fields {

static_assert(std::endian::native == std::endian::little || std::endian::native == std::endian::big,
              "the loads and stores of fields handle little- and big-endian machines only");

// The unsigned integers of 1, 2, 4 and 8 bytes.
template <typename Unsigned>
concept FixedUnsigned =
    std::same_as<Unsigned, std::uint8_t> || std::same_as<Unsigned, std::uint16_t> ||
    std::same_as<Unsigned, std::uint32_t> || std::same_as<Unsigned, std::uint64_t>;

// The value with its bytes in the reverse order.
template <FixedUnsigned Unsigned>
constexpr Unsigned ReverseBytes(Unsigned value) {
  if constexpr (sizeof(Unsigned) == 1) {
    return value;
  } else if constexpr (sizeof(Unsigned) == 2) {
    return __builtin_bswap16(value);
  } else if constexpr (sizeof(Unsigned) == 4) {
    return __builtin_bswap32(value);
  } else {
    return __builtin_bswap64(value);
  }
}

// The value in `order` as the machine holds it, and back.
template <std::endian Order, FixedUnsigned Unsigned>
constexpr Unsigned InMachineOrder(Unsigned value) {
  if constexpr (Order == std::endian::native) {
    return value;
  } else {
    return ReverseBytes(value);
  }
}

// The sizeof(Unsigned) bytes at `bytes` as a number, its least significant byte first.
template <FixedUnsigned Unsigned>
inline Unsigned LoadLittleEndian(const void* bytes) {
  Unsigned value;
  std::memcpy(&value, bytes, sizeof value);
  return InMachineOrder<std::endian::little>(value);
}

// The sizeof(Unsigned) bytes at `bytes` as a number, its most significant byte first.
template <FixedUnsigned Unsigned>
inline Unsigned LoadBigEndian(const void* bytes) {
  Unsigned value;
  std::memcpy(&value, bytes, sizeof value);
  return InMachineOrder<std::endian::big>(value);
}

// Stores the value's sizeof(Unsigned) bytes, least significant first.
template <FixedUnsigned Unsigned>
inline void StoreLittleEndian(void* bytes, Unsigned value) {
  const Unsigned stored = InMachineOrder<std::endian::little>(value);
  std::memcpy(bytes, &stored, sizeof stored);
}

// Stores the value's sizeof(Unsigned) bytes, most significant first.
template <FixedUnsigned Unsigned>
inline void StoreBigEndian(void* bytes, Unsigned value) {
  const Unsigned stored = InMachineOrder<std::endian::big>(value);
  std::memcpy(bytes, &stored, sizeof stored);
}

}  // namespace benchmk::fields
