// Finding the first byte of a call from its return point, for every call form
// of every machine that can lead to a run-time error. Every machine's decoder
// is tested on every host: it reads only bytes.
#include "console/run/call_start.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace benchmk::console {
namespace {

using Set = InstructionSet;

struct Case {
  Set set;
  const char* form;
  std::vector<std::uint8_t> call;  // the instruction that ends at the return point
  std::size_t length;              // 0: no call ends there
};

// The bytes laid out as code: filler before the instruction, which ends at the
// end of the area, so a decoder reading too far would leave it. One byte
// more lies behind the area, for a Thumb return point (the end with bit 0 set).
struct Code {
  explicit Code(const std::vector<std::uint8_t>& call, std::size_t filler = 16)
      : bytes(filler + call.size() + 1, 0x90) {
    for (std::size_t i = 0; i < call.size(); ++i) bytes[filler + i] = call[i];
    bytes.back() = 0;
  }
  const std::uint8_t* begin() const { return bytes.data(); }
  const std::uint8_t* end() const { return bytes.data() + bytes.size() - 1; }
  platform::CodeRange range() const {
    return {reinterpret_cast<std::uintptr_t>(begin()), reinterpret_cast<std::uintptr_t>(end())};
  }
  std::vector<std::uint8_t> bytes;
};

// The encodings are the assemblers' (GNU as for each machine).
TEST(CallStart, CallsOfEveryFormOnEveryMachine) {
  const Case cases[] = {
      // x86-64. A direct call 8 bytes back into the code; one far outside it is no call.
      {Set::kX86_64, "call rel32", {0xE8, 0xF8, 0xFF, 0xFF, 0xFF}, 5},
      {Set::kX86_64, "call rel32 outside the code", {0xE8, 0x00, 0x00, 0x00, 0x40}, 0},
      {Set::kX86_64, "call *%rbp", {0xFF, 0xD5}, 2},
      {Set::kX86_64, "call *%r12", {0x41, 0xFF, 0xD4}, 3},
      {Set::kX86_64, "push %rbp; call *%rax (push is no REX)", {0x55, 0xFF, 0xD0}, 2},
      {Set::kX86_64, "call *(%rax)", {0xFF, 0x10}, 2},
      {Set::kX86_64, "call *0x8(%rax)", {0xFF, 0x50, 0x08}, 3},
      {Set::kX86_64, "call *0x8(%rsp)", {0xFF, 0x54, 0x24, 0x08}, 4},
      {Set::kX86_64, "call *0x8(%r12)", {0x41, 0xFF, 0x54, 0x24, 0x08}, 5},
      {Set::kX86_64, "call *0x100(%rax)", {0xFF, 0x90, 0x00, 0x01, 0x00, 0x00}, 6},
      {Set::kX86_64, "call *disp(%rip)", {0xFF, 0x15, 0x10, 0x20, 0x00, 0x00}, 6},
      {Set::kX86_64, "call *disp(,%rax,8)", {0xFF, 0x14, 0xC5, 0x00, 0x10, 0x00, 0x00}, 7},
      {Set::kX86_64, "call *0x100(%rsp)", {0xFF, 0x94, 0x24, 0x00, 0x01, 0x00, 0x00}, 7},
      {Set::kX86_64,
       "call *0x100(%r12), the longest form",
       {0x41, 0xFF, 0x94, 0x24, 0x00, 0x01, 0x00, 0x00},
       8},
      {Set::kX86_64, "call *0x100(,%r12,8)", {0x42, 0xFF, 0x14, 0xE5, 0x00, 0x01, 0x00, 0x00}, 8},
      {Set::kX86_64, "jmp *%rax (not a call)", {0xFF, 0xE0}, 0},
      {Set::kX86_64, "mov %rax,%rdi", {0x48, 0x89, 0xC7}, 0},
      // i386: the same forms, and no REX prefix (41 is inc %ecx).
      {Set::kI386, "call rel32", {0xE8, 0xF8, 0xFF, 0xFF, 0xFF}, 5},
      {Set::kI386, "call rel32 outside the code", {0xE8, 0x00, 0x00, 0x00, 0x40}, 0},
      {Set::kI386, "call *%ebp", {0xFF, 0xD5}, 2},
      {Set::kI386, "inc %ecx; call *%eax", {0x41, 0xFF, 0xD0}, 2},
      {Set::kI386, "call *(%eax)", {0xFF, 0x10}, 2},
      {Set::kI386, "call *0x0(%ebp)", {0xFF, 0x55, 0x00}, 3},
      {Set::kI386, "call *(%esp)", {0xFF, 0x14, 0x24}, 3},
      {Set::kI386, "call *0x8(%eax)", {0xFF, 0x50, 0x08}, 3},
      {Set::kI386, "call *0x8(%esp)", {0xFF, 0x54, 0x24, 0x08}, 4},
      {Set::kI386, "call *0x100(%eax)", {0xFF, 0x90, 0x00, 0x01, 0x00, 0x00}, 6},
      {Set::kI386, "call *0x1000", {0xFF, 0x15, 0x00, 0x10, 0x00, 0x00}, 6},
      {Set::kI386, "call *0x1000(,%eax,4)", {0xFF, 0x14, 0x85, 0x00, 0x10, 0x00, 0x00}, 7},
      {Set::kI386, "call *0x100(%esp)", {0xFF, 0x94, 0x24, 0x00, 0x01, 0x00, 0x00}, 7},
      {Set::kI386, "call *0x100(%ebp,%esi,2)", {0xFF, 0x94, 0x75, 0x00, 0x01, 0x00, 0x00}, 7},
      {Set::kI386, "jmp *%eax (not a call)", {0xFF, 0xE0}, 0},
      // s390x.
      {Set::kS390x, "brasl", {0xC0, 0xE5, 0x00, 0x00, 0x01, 0x00}, 6},
      {Set::kS390x, "bras", {0xA7, 0xE5, 0x00, 0x10}, 4},
      {Set::kS390x, "bas", {0x4D, 0xE0, 0xF0, 0x00}, 4},
      {Set::kS390x, "basr", {0x0D, 0xE1}, 2},
      {Set::kS390x, "lgr (not a call)", {0xB9, 0x04, 0x00, 0x12}, 0},
      // RISC-V, 64-bit.
      {Set::kRiscV64, "jal ra", {0xEF, 0xF0, 0xFF, 0xFF}, 4},
      {Set::kRiscV64, "jalr ra,16(a5)", {0xE7, 0x80, 0x07, 0x01}, 4},
      {Set::kRiscV64, "jalr t0,a0", {0xE7, 0x02, 0x05, 0x00}, 4},
      {Set::kRiscV64, "c.jalr a5", {0x82, 0x97}, 2},
      {Set::kRiscV64, "j (jal zero, not a call)", {0x6F, 0xF0, 0x1F, 0xFF}, 0},
      {Set::kRiscV64, "ret (jalr zero)", {0x67, 0x80, 0x00, 0x00}, 0},
      {Set::kRiscV64, "c.jr a5", {0x82, 0x87}, 0},
      {Set::kRiscV64, "c.ebreak", {0x02, 0x90}, 0},
      {Set::kRiscV64, "c.addiw, where RV32 has c.jal", {0xFD, 0x3F}, 0},
      // RISC-V, 32-bit.
      {Set::kRiscV32, "jal ra", {0xEF, 0xF0, 0xFF, 0xFF}, 4},
      {Set::kRiscV32, "c.jal", {0xFD, 0x3F}, 2},
      {Set::kRiscV32, "c.jalr a5", {0x82, 0x97}, 2},
      {Set::kRiscV32, "c.j (not a call)", {0xF5, 0xBF}, 0},
      // POWER, big-endian words.
      {Set::kPowerBigEndian, "bl", {0x4B, 0xFF, 0xFF, 0xFD}, 4},
      {Set::kPowerBigEndian, "bla", {0x48, 0x00, 0x01, 0x03}, 4},
      {Set::kPowerBigEndian, "bctrl", {0x4E, 0x80, 0x04, 0x21}, 4},
      {Set::kPowerBigEndian, "blrl", {0x4E, 0x80, 0x00, 0x21}, 4},
      {Set::kPowerBigEndian, "b (not a call)", {0x4B, 0xFF, 0xFF, 0xEC}, 0},
      {Set::kPowerBigEndian, "blr", {0x4E, 0x80, 0x00, 0x20}, 0},
      {Set::kPowerBigEndian, "bctr", {0x4E, 0x80, 0x04, 0x20}, 0},
      {Set::kPowerBigEndian, "bl in little-endian order", {0xFD, 0xFF, 0xFF, 0x4B}, 0},
      // POWER, little-endian words.
      {Set::kPowerLittleEndian, "bl", {0xFD, 0xFF, 0xFF, 0x4B}, 4},
      {Set::kPowerLittleEndian, "bctrl", {0x21, 0x04, 0x80, 0x4E}, 4},
      {Set::kPowerLittleEndian, "blr", {0x20, 0x00, 0x80, 0x4E}, 0},
      {Set::kPowerLittleEndian, "bl in big-endian order", {0x4B, 0xFF, 0xFF, 0xFD}, 0},
      // Thumb-2.
      {Set::kArm, "bl", {0xFF, 0xF7, 0xFD, 0xFF}, 4},
      {Set::kArm, "blx to a label", {0xFF, 0xF7, 0xFC, 0xEF}, 4},
      // The same with bit 0 of its second halfword set: undefined, not a call.
      {Set::kArm, "blx to a label, bit 0 set (undefined)", {0xFF, 0xF7, 0xFD, 0xEF}, 0},
      {Set::kArm, "blx r3", {0x98, 0x47}, 2},
      {Set::kArm, "bx lr", {0x70, 0x47}, 0},
      {Set::kArm, "b.w (not a call)", {0xFF, 0xF7, 0xF7, 0xBF}, 0},
      {Set::kArm, "mov r0,r1", {0x08, 0x46}, 0},
      // AArch64: every instruction has 4 bytes, nothing is decoded.
      {Set::kAArch64, "bl", {0xFF, 0xFF, 0xFF, 0x97}, 0},
  };
  for (const Case& c : cases) {
    const Code code(c.call);
    EXPECT_EQ(CallLength(c.set, code.begin(), code.end(), code.range()), c.length) << c.form;
    if (c.length > 0) {
      const std::uint8_t* return_point = c.set == Set::kArm ? code.end() + 1 : code.end();
      EXPECT_EQ(CallStart(c.set, return_point, code.range()),
                reinterpret_cast<std::uintptr_t>(code.end() - c.length))
          << c.form;
    }
    // Never a call longer than the bytes the decoder may read.
    if (c.length > 1) {
      const Code cut({c.call.end() - static_cast<std::ptrdiff_t>(c.length), c.call.end()}, 0);
      EXPECT_LE(CallLength(c.set, cut.begin() + 1, cut.end(), cut.range()), c.length - 1) << c.form;
    }
  }
}

// When nothing can be decoded, the usual call of each machine.
TEST(CallStart, TakesTheMachinesUsualCallWhenNothingIsDecoded) {
  const struct {
    Set set;
    std::size_t length;
  } usual[] = {
      {Set::kX86_64, 5},
      {Set::kI386, 5},
      {Set::kS390x, 6},
      {Set::kAArch64, 4},
      {Set::kRiscV64, 4},
      {Set::kRiscV32, 4},
      {Set::kPowerBigEndian, 4},
      {Set::kPowerLittleEndian, 4},
      {Set::kArm, 4},
      {Set::kOther, 1},
  };
  const Code code({0x00, 0x00, 0x00, 0x00});
  const platform::CodeRange nothing{0, 0};
  const auto end = reinterpret_cast<std::uintptr_t>(code.end());
  for (const auto& [set, length] : usual) {
    EXPECT_EQ(UsualCallLength(set), length) << static_cast<int>(set);
    // Outside the code, or no call there.
    EXPECT_EQ(end - CallStart(set, code.end(), nothing), length) << static_cast<int>(set);
    EXPECT_EQ(end - CallStart(set, code.end(), code.range()), length) << static_cast<int>(set);
  }
  // The program's own machine.
  EXPECT_EQ(end - CallStart(code.end(), nothing), UsualCallLength(HostInstructionSet()));
}

// Only the program's code is read: a REX byte before its start is not taken.
TEST(CallStart, ReadsNothingOutsideTheProgramsCode) {
  const Code code({0x41, 0xFF, 0xD5});
  const auto end = reinterpret_cast<std::uintptr_t>(code.end());
  EXPECT_EQ(CallStart(Set::kX86_64, code.end(), code.range()), end - 3);
  EXPECT_EQ(CallStart(Set::kX86_64, code.end(), {end - 2, end}), end - 2);
  EXPECT_EQ(CallStart(Set::kX86_64, code.end(), {end, end + 1}), end - 5);
}

// A Thumb return point has bit 0 set; one with bit 0 clear returns to A32
// code, whose calls all have 4 bytes.
TEST(CallStart, TakesBitZeroOfAnArmReturnPointForTheState) {
  const Code code({0x98, 0x47});  // blx r3
  const auto end = reinterpret_cast<std::uintptr_t>(code.end());
  EXPECT_EQ(CallStart(Set::kArm, code.end() + 1, code.range()), end - 2);
  EXPECT_EQ(CallStart(Set::kArm, code.end(), code.range()), end - 4);
}

}  // namespace
}  // namespace benchmk::console
