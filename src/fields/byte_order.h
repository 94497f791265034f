// Words loaded from and stored to memory in a stated byte order, whatever the
// machine's own.
//
// Each load or store is one plain move of the word's bytes; where the stated
// order is not the machine's, the word's bytes are reversed in a register
// besides (a single instruction, or folded into the move, on the machines
// the program is built for). On a little-endian machine a little-endian load
// or store is therefore exactly the plain move.
#pragma once

#include <bit>
#include <concepts>
#include <cstdint>
#include <cstring>

namespace benchmk::fields {

static_assert(std::endian::native == std::endian::little || std::endian::native == std::endian::big,
              "the loads and stores of fields handle little- and big-endian machines only");

// The unsigned words of 1, 2, 4 and 8 bytes.
template <typename Word>
concept MachineWord = std::same_as<Word, std::uint8_t> || std::same_as<Word, std::uint16_t> ||
    std::same_as<Word, std::uint32_t> || std::same_as<Word, std::uint64_t>;

// The word with its bytes in the reverse order.
template <MachineWord Word>
constexpr Word ReverseBytes(Word word) {
  if constexpr (sizeof(Word) == 1) {
    return word;
  } else if constexpr (sizeof(Word) == 2) {
    return __builtin_bswap16(word);
  } else if constexpr (sizeof(Word) == 4) {
    return __builtin_bswap32(word);
  } else {
    return __builtin_bswap64(word);
  }
}

// The word in `order` as the machine holds it, and back.
template <std::endian Order, MachineWord Word>
constexpr Word InMachineOrder(Word word) {
  if constexpr (Order == std::endian::native) {
    return word;
  } else {
    return ReverseBytes(word);
  }
}

// The sizeof(Word) bytes at `bytes` as a number, its least significant byte first.
template <MachineWord Word>
inline Word LoadLittleEndian(const void* bytes) {
  Word word;
  std::memcpy(&word, bytes, sizeof word);
  return InMachineOrder<std::endian::little>(word);
}

// The sizeof(Word) bytes at `bytes` as a number, its most significant byte first.
template <MachineWord Word>
inline Word LoadBigEndian(const void* bytes) {
  Word word;
  std::memcpy(&word, bytes, sizeof word);
  return InMachineOrder<std::endian::big>(word);
}

// Stores the word's sizeof(Word) bytes, least significant first.
template <MachineWord Word>
inline void StoreLittleEndian(void* bytes, Word word) {
  const Word stored = InMachineOrder<std::endian::little>(word);
  std::memcpy(bytes, &stored, sizeof stored);
}

// Stores the word's sizeof(Word) bytes, most significant first.
template <MachineWord Word>
inline void StoreBigEndian(void* bytes, Word word) {
  const Word stored = InMachineOrder<std::endian::big>(word);
  std::memcpy(bytes, &stored, sizeof stored);
}

}  // namespace benchmk::fields
