#include "platform/call_start.h"

#include <algorithm>

namespace benchmk::platform {

namespace {

constexpr std::uint8_t kDirectCall = 0xE8;     // call rel32
constexpr std::uint8_t kIndirectGroup = 0xFF;  // call r/m64 is its member /2
constexpr unsigned kIndirectCall = 2;

constexpr bool IsRex(std::uint8_t byte) { return (byte & 0xF0) == 0x40; }

// The length of an instruction FF /r from its ModRM byte on: opcode, ModRM,
// then the SIB byte and the displacement that the ModRM byte asks for.
// `sib` is read only when there is one.
std::size_t IndirectLength(std::uint8_t modrm, const std::uint8_t* sib, const std::uint8_t* end) {
  const unsigned mod = modrm >> 6;
  const unsigned rm = modrm & 7;
  if (mod == 3) return 2;  // a register
  std::size_t length = 2;
  if (rm == 4) {  // a SIB byte follows
    if (sib >= end) return 0;
    ++length;
    if (mod == 0 && (*sib & 7) == 5) length += 4;  // no base: a 32-bit displacement
  } else if (mod == 0 && rm == 5) {
    length += 4;  // relative to the next instruction
  }
  if (mod == 1) length += 1;
  if (mod == 2) length += 4;
  return length;
}

// The fallback when no call can be decoded.
#if defined(__x86_64__)
constexpr std::uintptr_t kUsualCallLength = 5;
#elif defined(__aarch64__)
constexpr std::uintptr_t kUsualCallLength = 4;
#else
constexpr std::uintptr_t kUsualCallLength = 1;
#endif

// The longest call any of these machines has, with its prefix.
constexpr std::uintptr_t kLongestCall = 8;

}  // namespace

std::size_t X86CallLength(const std::uint8_t* begin, const std::uint8_t* end, CodeRange code) {
  const auto available = static_cast<std::size_t>(end - begin);
  // 1. A direct call, when the target it names lies in the program.
  if (available >= 5 && end[-5] == kDirectCall) {
    // The displacement is little-endian, as x86-64 code is, whatever machine reads it.
    std::uint32_t displacement = 0;
    for (int i = 1; i <= 4; ++i) displacement = displacement << 8 | end[-i];
    const auto relative = static_cast<std::int32_t>(displacement);
    const std::uintptr_t target = reinterpret_cast<std::uintptr_t>(end) +
                                  static_cast<std::uintptr_t>(std::intptr_t{relative});
    if (target >= code.begin && target < code.end) return 5;
  }
  // 2. An indirect call, shortest first, then the same with a REX prefix.
  for (std::size_t length = 2; length <= 7 && length <= available; ++length) {
    const std::uint8_t* at = end - length;
    if (at[0] != kIndirectGroup || ((at[1] >> 3) & 7) != kIndirectCall) continue;
    if (IndirectLength(at[1], at + 2, end) != length) continue;
    return length + (at > begin && IsRex(at[-1]) ? 1 : 0);
  }
  return 0;
}

std::size_t S390CallLength(const std::uint8_t* begin, const std::uint8_t* end) {
  const auto available = static_cast<std::size_t>(end - begin);
  if (available >= 6 && end[-6] == 0xC0 && (end[-5] & 0x0F) == 5) return 6;  // BRASL
  if (available >= 4 && (end[-4] == 0x4D || (end[-4] == 0xA7 && (end[-3] & 0x0F) == 5))) {
    return 4;  // BAS, BRAS
  }
  if (available >= 2 && end[-2] == 0x0D) return 2;  // BASR
  return 0;
}

std::uintptr_t CallStart(const void* return_point, CodeRange code) {
  const auto returns_to = reinterpret_cast<std::uintptr_t>(return_point);
  std::size_t length = 0;
  if (returns_to > code.begin && returns_to <= code.end) {
    // Only bytes inside the program's code are read.
    [[maybe_unused]] const auto* end = static_cast<const std::uint8_t*>(return_point);
    [[maybe_unused]] const auto* begin = end - std::min(returns_to - code.begin, kLongestCall);
#if defined(__x86_64__)
    length = X86CallLength(begin, end, code);
#elif defined(__s390x__)
    length = S390CallLength(begin, end);
#endif
  }
  if (length == 0) length = kUsualCallLength;
  return returns_to >= length ? returns_to - length : 0;
}

}  // namespace benchmk::platform
