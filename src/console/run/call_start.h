// Where the call lies that a return point belongs to.
//
// An error report names the first byte of the call that led to the error,
// but the stack holds only the return point just after that call. The call
// is found by decoding the instruction that ends at the return point,
// backwards, reading only bytes inside the program's code. Each machine's
// decoder is a function of the bytes alone, whatever machine runs it, so
// every one is built and tested everywhere; the program asks the one of the
// machine it is built for.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/platform.h"

namespace benchmk::console {

// The instruction sets whose calls are known.
enum class InstructionSet {
  kX86_64,
  kI386,
  kAArch64,
  kS390x,
  kRiscV64,
  kRiscV32,
  kPowerBigEndian,
  kPowerLittleEndian,
  kArm,  // 32-bit ARM: Thumb-2 code, or A32 code (return points with bit 0 clear)
  kOther,
};

// The instruction set the program is built for.
constexpr InstructionSet HostInstructionSet() {
#if defined(__x86_64__)
  return InstructionSet::kX86_64;
#elif defined(__i386__)
  return InstructionSet::kI386;
#elif defined(__aarch64__)
  return InstructionSet::kAArch64;
#elif defined(__s390x__)
  return InstructionSet::kS390x;
#elif defined(__riscv) && __riscv_xlen == 64
  return InstructionSet::kRiscV64;
#elif defined(__riscv) && __riscv_xlen == 32
  return InstructionSet::kRiscV32;
#elif defined(__powerpc__) && __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
  return InstructionSet::kPowerBigEndian;
#elif defined(__powerpc__)
  return InstructionSet::kPowerLittleEndian;
#elif defined(__arm__)
  return InstructionSet::kArm;
#else
  return InstructionSet::kOther;
#endif
}

// The length of the call of `set` that ends at `end`, decoded from the bytes
// [begin, end), or 0 when none does (AArch64 and A32 code decode nothing:
// every instruction there is 4 bytes long). The forms:
//   x86-64  call rel32 whose target lies in `code`; call through a register
//           or memory operand (FF /2), with its REX prefix, SIB byte and
//           displacement where it has them: 2 to 8 bytes
//   i386    the same without REX prefixes (bytes 40 to 4F are instructions
//           there): 2 to 7 bytes
//   s390x   BRASL (6 bytes), BAS and BRAS (4), BASR (2)
//   RISC-V  JAL and JALR that link in ra or t0 (4), C.JALR (2), and on
//           RV32 C.JAL (2; RV64 has C.ADDIW in its place)
//   POWER   a branch that links: BL, BLA (4), BCCTRL, BCLRL (4), in the
//           byte order of `set`
//   Thumb-2 BL and BLX to a label (4), BLX through a register (2)
std::size_t CallLength(InstructionSet set, const std::uint8_t* begin, const std::uint8_t* end,
                       platform::CodeRange code);

// The length taken when no call can be decoded: the machine's usual call
// (x86 call rel32: 5; s390x BRASL: 6; every other known machine: 4), or 1,
// a place inside the call, on an unknown machine.
std::size_t UsualCallLength(InstructionSet set);

// The address of the first byte of the call that returns to `return_point`,
// in code of `set`. When the bytes before it cannot be read (outside `code`)
// or hold no call that `set` knows, the usual call length is taken instead.
// On ARM, bit 0 of a return point is set for Thumb code and is no part of
// the address.
std::uintptr_t CallStart(InstructionSet set, const void* return_point, platform::CodeRange code);

// The same for the machine the program is built for.
inline std::uintptr_t CallStart(const void* return_point, platform::CodeRange code) {
  return CallStart(HostInstructionSet(), return_point, code);
}

}  // namespace benchmk::console
