// Where the call lies that a return point belongs to.
//
// An error report names the first byte of the call that led to the error,
// but the stack holds only the return point just after that call. The call
// is found by decoding the instruction that ends at the return point,
// backwards, reading only bytes inside the program's code.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/platform.h"

namespace benchmk::platform {

// The address of the first byte of the call that returns to `return_point`.
// When the bytes before it cannot be read (outside `code`) or hold no call
// this machine knows, the most likely call length is taken instead: on x86-64
// a direct call's 5 bytes, on AArch64 the 4 bytes of every instruction, and
// elsewhere 1 byte, a place inside the call.
std::uintptr_t CallStart(const void* return_point, CodeRange code);

// The length of the x86-64 call that ends at `end`, decoded from the bytes
// [begin, end), or 0 when none does: a direct `call rel32` whose target lies
// in `code`, or an indirect `call` through a register or memory operand
// (with a REX prefix, a SIB byte and a displacement where it has them).
std::size_t X86CallLength(const std::uint8_t* begin, const std::uint8_t* end, CodeRange code);

// The same for s390x: BRASL (6 bytes), BAS and BRAS (4), BASR (2).
std::size_t S390CallLength(const std::uint8_t* begin, const std::uint8_t* end);

}  // namespace benchmk::platform
