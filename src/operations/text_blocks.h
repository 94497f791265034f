// Scanning for a space and copying a block of characters, for pieces of at most
// a few hundred characters; both work in place without any library call.
#pragma once

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <bit>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "fields/byte_order.h"

namespace benchmk::operations {

// The position of the first space in chars[0, length), or length when there is
// none, in plain 64-bit integers: eight characters are looked at per step. Every
// build has it; nothing past `length` is read.
inline std::size_t FirstSpacePortable(const char* chars, std::size_t length) {
  constexpr std::uint64_t kSpaces = 0x2020'2020'2020'2020u;
  constexpr std::uint64_t kOnes = 0x0101'0101'0101'0101u;
  constexpr std::uint64_t kHighBits = 0x8080'8080'8080'8080u;
  std::size_t at = 0;
  for (; at + 8 <= length; at += 8) {
    const auto word = fields::LoadLittleEndian<std::uint64_t>(chars + at);
    const std::uint64_t spaces_zeroed = word ^ kSpaces;
    // Mycroft's has-zero-byte test, (x - 0x01..01) & ~x & 0x80..80. The lowest
    // flagged byte is the first zero byte; flags above it may be false.
    const std::uint64_t flags = (spaces_zeroed - kOnes) & ~spaces_zeroed & kHighBits;
    if (flags != 0) return at + static_cast<std::size_t>(std::countr_zero(flags)) / 8;
  }
  for (; at < length; ++at) {
    if (chars[at] == ' ') return at;
  }
  return length;
}

#if defined(__SSE2__)
namespace text_blocks_detail {
// The position of the lowest set bit of a 16-bit mask that is not zero. The
// count instruction of newer x86 processors is encoded as a repeated bit scan,
// which older ones run as the plain scan: for a mask that is not zero both give
// the same position, and the newer form is the quicker where it exists. Spelled
// out because not every compiler picks it for the oldest x86-64 by itself.
inline std::size_t LowestBitOf16(unsigned mask) {
  unsigned position;
  asm("rep bsf %1, %0" : "=r"(position) : "r"(mask) : "cc");
  if (position >= 16) __builtin_unreachable();  // a mask below 2^16
  return position;
}

// Bit i is set when chars[i] is a space, for the 16 characters from chars. The
// mask is taken out of the compare by hand as well, as a whole 32-bit
// register: a compiler that knows it is below 2^16 may otherwise widen it once
// more on its way into the count above.
inline unsigned SpacesIn16(const char* chars) {
  const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(chars));
  const __m128i spaces = _mm_cmpeq_epi8(block, _mm_set1_epi8(' '));
  unsigned mask;
  asm("pmovmskb %1, %0" : "=r"(mask) : "x"(spaces));
  return mask;
}
}  // namespace text_blocks_detail

// The same with SSE2 compares, sixteen characters per step; a field of fewer
// than 16 characters is scanned the portable way. Nothing past `length` is
// read: the last step looks at the field's last 16 characters, some of them
// looked at before (and known not to be spaces).
inline std::size_t FirstSpaceSse2(const char* chars, std::size_t length) {
  using text_blocks_detail::LowestBitOf16;
  using text_blocks_detail::SpacesIn16;
  if (length < 16) return FirstSpacePortable(chars, length);
  // A space in the first 16 characters needs no loop.
  if (const unsigned spaces = SpacesIn16(chars); spaces != 0) {
    return LowestBitOf16(spaces);
  }
  std::size_t at = 16;
  for (; at + 16 <= length; at += 16) {
    const unsigned spaces = SpacesIn16(chars + at);
    if (spaces != 0) return at + LowestBitOf16(spaces);
  }
  if (at == length) return length;
  const unsigned spaces = SpacesIn16(chars + length - 16);
  return spaces != 0 ? length - 16 + LowestBitOf16(spaces) : length;
}
#endif

// The position of the first space in chars[0, 16), or 16 when there is none;
// all 16 characters are read, so the field must have at least 16.
inline std::size_t FirstSpaceIn16(const char* chars) {
#if defined(__SSE2__)
  const unsigned spaces = text_blocks_detail::SpacesIn16(chars);
  return spaces != 0 ? text_blocks_detail::LowestBitOf16(spaces) : 16;
#else
  return FirstSpacePortable(chars, 16);
#endif
}

// The position of the first space in chars[0, length), or length when there is
// none; nothing past `length` is read.
inline std::size_t FirstSpace(const char* chars, std::size_t length) {
#if defined(__SSE2__)
  return FirstSpaceSse2(chars, length);
#else
  return FirstSpacePortable(chars, length);
#endif
}

namespace text_blocks_detail {
// One character, loaded into a whole register. On x86 a compiler may load it
// into the low byte of a register still in use, which then waits for that
// register's last value, or take it out of a wider load of the same bytes made
// before, by way of the stack.
inline void CopyByte(char* to, const char* from) {
#if defined(__x86_64__) || defined(__i386__)
  unsigned byte;
  asm("movzbl %1, %0" : "=r"(byte) : "m"(*from));
  *to = static_cast<char>(byte);
#else
  *to = *from;
#endif
}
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
// after them. The fields must not overlap. This one takes a count below 16;
// CopyBlock below takes any count.
inline void CopyShortBlock(char* to, const char* from, std::size_t count) {
  using namespace text_blocks_detail;
  assert(count < 16);
  // One test per size class, the shortest first; a count of 0 is in none.
  if (count - 1 < 3) {
    CopyByte(to, from);
    if (count > 1) CopyWidth<2>(to + count - 2, from + count - 2);
  } else if (count - 4 < 4) {
    CopyBetween<4>(to, from, count);
  } else if (count - 8 < 8) {
    CopyBetween<8>(to, from, count);
  }
}

inline void CopyBlock(char* to, const char* from, std::size_t count) {
  using namespace text_blocks_detail;
  if (count < 16) {
    CopyShortBlock(to, from, count);
  } else {
    std::size_t done = 0;
    for (; done + 16 < count; done += 16) CopyWidth<16>(to + done, from + done);
    CopyWidth<16>(to + count - 16, from + count - 16);
  }
}

}  // namespace benchmk::operations
