// Scanning for a space and copying a block of characters, for pieces of at most
// a few hundred characters; both work in place without any library call.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "fields/byte_order.h"

namespace benchmk::operations {

// The position of the first space in chars[0, length), or length when there is
// none. Eight characters are looked at per step; nothing past `length` is read.
inline std::size_t FirstSpace(const char* chars, std::size_t length) {
  constexpr std::uint64_t kSpaces = 0x2020'2020'2020'2020u;
  constexpr std::uint64_t kOnes = 0x0101'0101'0101'0101u;
  constexpr std::uint64_t kHighBits = 0x8080'8080'8080'8080u;
  std::size_t at = 0;
  for (; at + 8 <= length; at += 8) {
    const auto word = fields::LoadLittleEndian<std::uint64_t>(chars + at);
    const std::uint64_t spaces_zeroed = word ^ kSpaces;
    // The lowest flagged byte is the first zero byte; flags above it may be false.
    const std::uint64_t flags = (spaces_zeroed - kOnes) & ~spaces_zeroed & kHighBits;
    if (flags != 0) return at + static_cast<std::size_t>(std::countr_zero(flags)) / 8;
  }
  for (; at < length; ++at) {
    if (chars[at] == ' ') return at;
  }
  return length;
}

namespace text_blocks_detail {
template <std::size_t Width>
inline void CopyWidth(char* to, const char* from) {
  char chunk[Width];
  std::memcpy(chunk, from, Width);
  std::memcpy(to, chunk, Width);
}
// Copies count bytes, Width <= count <= 2 * Width, with two overlapping chunks.
template <std::size_t Width>
inline void CopyBetween(char* to, const char* from, std::size_t count) {
  CopyWidth<Width>(to, from);
  CopyWidth<Width>(to + count - Width, from + count - Width);
}
}  // namespace text_blocks_detail

// Copies chars[0, count) of one field into another field as one block: a few
// wide moves that overlap where the count needs it, not a loop over the bytes
// and not a library call. Exactly those bytes of the target are written, none
// after them. The fields must not overlap.
inline void CopyBlock(char* to, const char* from, std::size_t count) {
  using namespace text_blocks_detail;
  if (count < 4) {
    if (count == 0) return;
    to[0] = from[0];
    if (count > 1) CopyWidth<2>(to + count - 2, from + count - 2);
  } else if (count < 8) {
    CopyBetween<4>(to, from, count);
  } else if (count < 16) {
    CopyBetween<8>(to, from, count);
  } else {
    std::size_t done = 0;
    for (; done + 16 < count; done += 16) CopyWidth<16>(to + done, from + done);
    CopyWidth<16>(to + count - 16, from + count - 16);
  }
}

}  // namespace benchmk::operations
