#include "console/run/call_start.h"

#include <algorithm>

namespace benchmk::console {

namespace {

// The longest call any of these machines has, with its prefix.
constexpr std::uintptr_t kLongestCall = 8;

// Instruction words as the machine reads them from memory.
std::uint32_t LittleEndianHalf(const std::uint8_t* at) {
  return std::uint32_t{at[0]} | std::uint32_t{at[1]} << 8;
}
std::uint32_t LittleEndianWord(const std::uint8_t* at) {
  return LittleEndianHalf(at) | LittleEndianHalf(at + 2) << 16;
}
std::uint32_t BigEndianWord(const std::uint8_t* at) {
  return std::uint32_t{at[0]} << 24 | std::uint32_t{at[1]} << 16 | std::uint32_t{at[2]} << 8 |
         std::uint32_t{at[3]};
}

// --- x86-64 and i386 ---

constexpr std::uint8_t kDirectCall = 0xE8;     // call rel32
constexpr std::uint8_t kIndirectGroup = 0xFF;  // call r/m is its member /2
constexpr unsigned kIndirectCall = 2;
constexpr std::size_t kLongestIndirectCall = 7;  // without a REX prefix

constexpr bool IsRex(std::uint8_t byte) { return (byte & 0xF0) == 0x40; }

// The length of an instruction FF /r from its ModRM byte on: opcode, ModRM,
// then the SIB byte and the displacement that the ModRM byte asks for.
// `sib` is read only when there is one. The lengths are the same in 32-bit
// and 64-bit code (mod 0, r/m 5 is an absolute address in the one and
// relative to the next instruction in the other, 4 bytes in both).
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
    length += 4;  // a 32-bit displacement alone
  }
  if (mod == 1) length += 1;
  if (mod == 2) length += 4;
  return length;
}

std::size_t X86CallLength(const std::uint8_t* begin, const std::uint8_t* end,
                          platform::CodeRange code, bool has_rex) {
  const auto available = static_cast<std::size_t>(end - begin);
  // 1. A direct call, when the target it names lies in the program.
  if (available >= 5 && end[-5] == kDirectCall) {
    const auto relative = static_cast<std::int32_t>(LittleEndianWord(end - 4));
    const std::uintptr_t target = reinterpret_cast<std::uintptr_t>(end) +
                                  static_cast<std::uintptr_t>(std::intptr_t{relative});
    if (target >= code.begin && target < code.end) return 5;
  }
  // 2. An indirect call, shortest first, then, in 64-bit code, the same with
  // the REX prefix before it. Read backwards, x86 code is ambiguous: the tail
  // of a longer call's displacement can read as a shorter call, and a byte
  // 40 to 4F before one as a prefix. The shortest form is taken because calls
  // through a register are what compilers emit most; a wrong guess names a
  // place inside the call, never one outside the program's code.
  for (std::size_t length = 2; length <= kLongestIndirectCall && length <= available; ++length) {
    const std::uint8_t* at = end - length;
    if (at[0] != kIndirectGroup || ((at[1] >> 3) & 7) != kIndirectCall) continue;
    if (IndirectLength(at[1], at + 2, end) != length) continue;
    return length + (has_rex && at > begin && IsRex(at[-1]) ? 1 : 0);
  }
  return 0;
}

// --- s390x ---

std::size_t S390CallLength(const std::uint8_t* begin, const std::uint8_t* end) {
  const auto available = static_cast<std::size_t>(end - begin);
  if (available >= 6 && end[-6] == 0xC0 && (end[-5] & 0x0F) == 5) return 6;  // BRASL
  if (available >= 4 && (end[-4] == 0x4D || (end[-4] == 0xA7 && (end[-3] & 0x0F) == 5))) {
    return 4;  // BAS, BRAS
  }
  if (available >= 2 && end[-2] == 0x0D) return 2;  // BASR
  return 0;
}

// --- RISC-V (little-endian parcels of 16 bits; the base instructions are two) ---

// A call links in ra (x1) or, by the calling convention's alternative, t0 (x5).
constexpr bool IsLinkRegister(std::uint32_t number) { return number == 1 || number == 5; }

std::size_t RiscVCallLength(const std::uint8_t* begin, const std::uint8_t* end, bool rv32) {
  const auto available = static_cast<std::size_t>(end - begin);
  // 1. JAL (opcode 1101111) and JALR (opcode 1100111, funct3 000), rd a link register.
  if (available >= 4) {
    const std::uint32_t word = LittleEndianWord(end - 4);
    const std::uint32_t rd = (word >> 7) & 0x1F;
    const bool jal = (word & 0x7F) == 0x6F;
    const bool jalr = (word & 0x707F) == 0x67;
    if ((jal || jalr) && IsLinkRegister(rd)) return 4;
  }
  // 2. The compressed forms, which link in ra: C.JALR (1001, rs1 not 0,
  // rs2 0, quadrant 10) and, on RV32 only, C.JAL (001, quadrant 01).
  if (available >= 2) {
    const std::uint32_t half = LittleEndianHalf(end - 2);
    if ((half & 0xF07F) == 0x9002 && ((half >> 7) & 0x1F) != 0) return 2;
    if (rv32 && (half & 0xE003) == 0x2001) return 2;
  }
  return 0;
}

// --- POWER (words of 32 bits in the machine's byte order) ---

std::size_t PowerCallLength(const std::uint8_t* begin, const std::uint8_t* end, bool big_endian) {
  if (end - begin < 4) return 0;
  const std::uint32_t word = big_endian ? BigEndianWord(end - 4) : LittleEndianWord(end - 4);
  if ((word & 1) == 0) return 0;  // LK clear: the branch does not link
  const std::uint32_t primary = word >> 26;
  const std::uint32_t extended = (word >> 1) & 0x3FF;
  // B-form 18 is BL and BLA; XL-form 19 with 528 is BCCTRL, with 16 BCLRL.
  if (primary == 18 || (primary == 19 && (extended == 528 || extended == 16))) return 4;
  return 0;
}

// --- Thumb-2 (little-endian halfwords) ---

std::size_t ThumbCallLength(const std::uint8_t* begin, const std::uint8_t* end) {
  const auto available = static_cast<std::size_t>(end - begin);
  // 1. BL and BLX to a label: 11110 S imm10, then 11 J1 1 J2 (BL) or
  // 11 J1 0 J2 with bit 0 clear (BLX).
  if (available >= 4) {
    const std::uint32_t first = LittleEndianHalf(end - 4);
    const std::uint32_t second = LittleEndianHalf(end - 2);
    const bool bl = (second & 0xD000) == 0xD000;
    const bool blx = (second & 0xD001) == 0xC000;
    if ((first & 0xF800) == 0xF000 && (bl || blx)) return 4;
  }
  // 2. BLX through a register: 010001111 Rm 000.
  if (available >= 2 && (LittleEndianHalf(end - 2) & 0xFF87) == 0x4780) return 2;
  return 0;
}

}  // namespace

std::size_t CallLength(InstructionSet set, const std::uint8_t* begin, const std::uint8_t* end,
                       platform::CodeRange code) {
  switch (set) {
    case InstructionSet::kX86_64:
      return X86CallLength(begin, end, code, true);
    case InstructionSet::kI386:
      return X86CallLength(begin, end, code, false);
    case InstructionSet::kS390x:
      return S390CallLength(begin, end);
    case InstructionSet::kRiscV64:
      return RiscVCallLength(begin, end, false);
    case InstructionSet::kRiscV32:
      return RiscVCallLength(begin, end, true);
    case InstructionSet::kPowerBigEndian:
      return PowerCallLength(begin, end, true);
    case InstructionSet::kPowerLittleEndian:
      return PowerCallLength(begin, end, false);
    case InstructionSet::kArm:
      return ThumbCallLength(begin, end);
    case InstructionSet::kAArch64:
    case InstructionSet::kOther:
      return 0;
  }
  return 0;
}

std::size_t UsualCallLength(InstructionSet set) {
  switch (set) {
    case InstructionSet::kX86_64:
    case InstructionSet::kI386:
      return 5;
    case InstructionSet::kS390x:
      return 6;
    case InstructionSet::kAArch64:
    case InstructionSet::kRiscV64:
    case InstructionSet::kRiscV32:
    case InstructionSet::kPowerBigEndian:
    case InstructionSet::kPowerLittleEndian:
    case InstructionSet::kArm:
      return 4;
    case InstructionSet::kOther:
      return 1;
  }
  return 1;
}

std::uintptr_t CallStart(InstructionSet set, const void* return_point, platform::CodeRange code) {
  const auto* end = static_cast<const std::uint8_t*>(return_point);
  auto returns_to = reinterpret_cast<std::uintptr_t>(return_point);
  // 1. A Thumb return point has bit 0 set, for the state to return in; the
  // code lies at the even address. A32 code (bit 0 clear) has 4-byte
  // instructions only, which the usual length gives.
  bool decode = set != InstructionSet::kArm;
  if (set == InstructionSet::kArm && (returns_to & 1) != 0) {
    --end;
    --returns_to;
    decode = true;
  }
  // 2. Only bytes inside the program's code are read.
  std::size_t length = 0;
  if (decode && returns_to > code.begin && returns_to <= code.end) {
    const std::uint8_t* begin = end - std::min(returns_to - code.begin, kLongestCall);
    length = CallLength(set, begin, end, code);
  }
  // 3. Nothing decoded: the usual call.
  if (length == 0) length = UsualCallLength(set);
  return returns_to >= length ? returns_to - length : 0;
}

}  // namespace benchmk::console
